// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReporterRecorder.h"

#include "platform/Reporter.h"

// Points the reporter's four sinks at this object's lists. The sinks capture this, so the
// destructor has to clear them. Both kinds of question go into one list, and answer and choice are
// read at the moment of asking, so a test may change them midway.
ReporterRecorder::ReporterRecorder()
{
    Reporter::setErrorSink([this](const QString &text) { errors.append(text); });
    Reporter::setMessageSink([this](const QString &text) { messages.append(text); });
    Reporter::setQuestionSink([this](const QString &text) {
        questions.append(text);
        return answer;
    });
    Reporter::setChoiceSink([this](const QString &text) {
        questions.append(text);
        return choice;
    });
}

ReporterRecorder::~ReporterRecorder()
{
    Reporter::setErrorSink({});
    Reporter::setMessageSink({});
    Reporter::setQuestionSink({});
    Reporter::setChoiceSink({});
}
