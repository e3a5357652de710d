// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plan/PlanFile.h"
#include "season/SeasonTotals.h"

#include <QDateTime>
#include <QString>

class WorkDir;

// Plans for the season's tests, made by hand so that their totals can be counted by hand.
namespace SeasonFixture {

// A unit: its header, the minutes of the sections in plan order (the game's is ignored: it has
// what the others leave) and the drawings of its four drills (empty: none chosen).
PlanFile::Plan plan(const QString &team, const QString &period, const QString &number,
                    const QString &date, int length, std::array<int, 9> minutes,
                    std::array<QString, 4> drills);

// Writes the plan as a plan file at path (folders made), its time set to time when valid.
bool save(const QString &path, const PlanFile::Plan &plan, const QDateTime &time = QDateTime());

// The catalogue's information of the season's drills: utok.jpg útok, střední; obrana.jpg obrana,
// lehká; any other unclassified.
DrillInfo catalogueInfo(const QString &drawing);

// The season of writeSeason's comment, in the folder.
void writeSeason(const WorkDir &dir);

} // namespace SeasonFixture
