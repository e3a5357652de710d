// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillMetadata.h"
#include "season/SeasonUnit.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <utility>

// What the catalogue says of a drill: its topic and difficulty.
struct DrillInfo {
    QString topic;
    QString difficulty;
};

// A drill's information by its drawing's file name in the catalogue.
using DrillInfoLookup = std::function<DrillInfo(const QString &drawing)>;

// What a drill without information counts as.
inline const QString &Unclassified = UnclassifiedText;

// A lookup that knows no drill: every one unclassified.
DrillInfo noDrillInfo(const QString &drawing);
// What the working directory's catalogue says of the drawing's drill: its description, else its
// text's focus line, else unclassified. Reads files: the season window asks once per drill.
DrillInfo catalogueDrillInfo(const QString &drawing);

// How often a drill of the catalogue was chosen, and the last day it was.
struct DrillUse {
    QString name;
    QString drawing;
    int count = 0;
    QDate last;
};

// Minutes by a name (a topic, a difficulty), in the order of the names.
using MinutesByName = QList<std::pair<QString, qint64>>;

// The sums over a set of units; damaged files count for nothing.
struct SeasonTotals {
    int units = 0;
    qint64 minutes = 0;
    // In plan order; the game has what the other sections leave of the unit.
    std::array<qint64, PlanFile::SectionCount> sectionMinutes{};
    // The minutes of the chosen drills, by their topic and by their difficulty.
    MinutesByName topicMinutes;
    MinutesByName difficultyMinutes;
    // The least recently used first: what has not been trained for longest leads.
    QList<DrillUse> drills;

    static SeasonTotals of(const SeasonUnits &units, const DrillInfoLookup &info);
};

// The minutes of the unit's section, as the plan shares them out.
qint64 sectionMinutes(const PlanFile::Plan &plan, int section);

// The chosen drills' minutes per topic in one week (from Monday).
struct WeekMinutes {
    QDate monday;
    MinutesByName topicMinutes;
};

// The weeks from the first dated unit's to the last one's, each with its drills' minutes by topic;
// a week without units is there with none, so that a gap shows (within three years).
QList<WeekMinutes> weeklyTopicMinutes(const SeasonUnits &units, const DrillInfoLookup &info);
