// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plan/PlanFile.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// One plan file of the season's folder as the season window knows it.
struct SeasonUnit {
    // The file, as a full path, and as the window shows it: relative to the season's folder.
    QString path;
    QString shownPath;
    // When the file was last changed: the order of units whose date is no date.
    QDateTime fileTime;
    // Empty when the file was read; otherwise why it is damaged, in Czech, and the plan is empty.
    QString damage;
    // The plan without its drills' files (readPlan gives them).
    PlanFile::Plan plan;
    // The header's date when it reads as one.
    std::optional<QDate> date;

    bool damaged() const { return !damage.isEmpty(); }
    // The day the unit counts for: its date, else the day its file was changed.
    QDate day() const { return date ? *date : fileTime.date(); }
    // The season's order: by date, a unit without one at its file's time, then by file.
    static bool earlier(const SeasonUnit &a, const SeasonUnit &b);
};

using SeasonUnits = QList<SeasonUnit>;

// The plan file at path, whole, through the plan-file reader.
Result<PlanFile::Plan> readPlan(const QString &path);

// Reads one plan file through the plan-file reader: never more than a plan's largest size, never
// waiting on a file that is no regular file. A file that cannot be read or is no plan comes back
// damaged.
// The file's time is the one its information holds.
SeasonUnit readSeasonUnit(const QFileInfo &file, const QString &shownPath);

// The unit a coach starts the next one from: the number one higher, no date, everything else
// kept. An empty number counts as 0, as a box left empty does.
PlanFile::Plan nextUnit(const PlanFile::Plan &plan);

Q_DECLARE_METATYPE(SeasonUnits)
