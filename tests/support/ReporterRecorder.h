#pragma once

#include <QStringList>

// While it lives, the error box and the message box are not shown: their texts are kept here.
class ReporterRecorder {
public:
    ReporterRecorder();
    ~ReporterRecorder();
    ReporterRecorder(const ReporterRecorder &) = delete;
    ReporterRecorder &operator=(const ReporterRecorder &) = delete;

    QStringList errors;
    QStringList messages;
};
