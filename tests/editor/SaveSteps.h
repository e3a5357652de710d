// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileChange.h"

// The steps of a drill's save of three files, numbered from 0 in the order they come, as the
// tests and the child program that is stopped at one of them both count them: the record, the
// three new files, the decision, the three replacements, the record removed.
constexpr int StepCount = 9;
constexpr int DecidedStep = 4;

inline int ordinal(FileChange::Step step, int file)
{
    switch (step) {
    case FileChange::Step::Recorded:
        return 0;
    case FileChange::Step::Written:
        return 1 + file;
    case FileChange::Step::Decided:
        return DecidedStep;
    case FileChange::Step::Replaced:
        return DecidedStep + 1 + file;
    case FileChange::Step::Finished:
        return StepCount - 1;
    }
    return -1;
}
