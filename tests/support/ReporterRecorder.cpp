#include "ReporterRecorder.h"

#include "platform/Reporter.h"

ReporterRecorder::ReporterRecorder()
{
    Reporter::setErrorSink([this](const QString &text) { errors.append(text); });
    Reporter::setMessageSink([this](const QString &text) { messages.append(text); });
}

ReporterRecorder::~ReporterRecorder()
{
    Reporter::setErrorSink({});
    Reporter::setMessageSink({});
}
