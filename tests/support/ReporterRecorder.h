// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Reporter.h"

#include <QStringList>

// While it lives, the error box, the message box and the question box are not shown: their texts
// are kept here, and every question gets the answer set in answer (a question about unsaved
// changes the one in choice).
class ReporterRecorder {
public:
    ReporterRecorder();
    ~ReporterRecorder();
    ReporterRecorder(const ReporterRecorder &) = delete;
    ReporterRecorder &operator=(const ReporterRecorder &) = delete;

    QStringList errors;
    QStringList messages;
    QStringList questions;
    bool answer = true;
    Reporter::Choice choice = Reporter::Choice::Cancel;
};
