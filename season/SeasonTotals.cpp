// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/SeasonTotals.h"

#include "plan/RadkyPlanu.h"

#include <QHash>
#include <QMap>
#include <algorithm>

namespace {

// Sums the minutes of a set of units, once over the whole set and once week by week. Both walks
// skip damaged units and use forEachDrill, which takes a section's minutes from sectionMinutes,
// and both collect in maps before handing out lists. The lookup is called anew for each chosen
// drill, so a caller with a slow one keeps the answers itself. The constant is the longest span,
// 1098 days, in which weeks without units are filled in.
constexpr qint64 MaxGapFilledDays = 3 * 366;

MinutesByName sorted(const QMap<QString, qint64> &minutes)
{
    // QMap walks its keys in order, so the list needs no sort of its own.
    MinutesByName list;
    for (auto it = minutes.begin(); it != minutes.end(); ++it)
        list.append({it.key(), it.value()});
    return list;
}

QString orUnclassified(const QString &text)
{
    // Only the test trims: a text with spaces around it is kept as it is and forms a topic of its
    // own.
    return text.trimmed().isEmpty() ? Unclassified : text;
}

// Calls f(section, minutes) for each chosen drill of the unit.
template <typename F> void forEachDrill(const PlanFile::Plan &plan, F &&f)
{
    for (int i = 0; i < PlanFile::SectionCount; ++i) {
        const PlanFile::Section &section = plan.sections[i];
        if (RadkyPlanu[i].maNakres() && section.chosen)
            f(section, sectionMinutes(plan, i));
    }
}

} // namespace

DrillInfo noDrillInfo(const QString &)
{
    return {Unclassified, Unclassified};
}

DrillInfo catalogueDrillInfo(const QString &drawing)
{
    const DrillMetadata metadata = DrillMetadata::ofCatalogueDrawing(drawing);
    return {shownTopic(metadata), shownLevel(metadata)};
}

qint64 sectionMinutes(const PlanFile::Plan &plan, int section)
{
    // The game's own minutes are not used: with a length of 90 and 75 in the other sections it
    // gets 15, with 100 in them 0.
    if (!RadkyPlanu[section].hra)
        return plan.sections[section].minutes;
    qint64 others = 0;
    for (int i = 0; i < PlanFile::SectionCount; ++i) {
        if (!RadkyPlanu[i].hra)
            others += plan.sections[i].minutes;
    }
    return std::max<qint64>(0, plan.length - others);
}

SeasonTotals SeasonTotals::of(const SeasonUnits &units, const DrillInfoLookup &info)
{
    SeasonTotals totals;
    QMap<QString, qint64> topics;
    QMap<QString, qint64> difficulties;
    // Drills are one drill by their drawing, whatever the case of its name's letters.
    QHash<QString, DrillUse> drills;
    for (const SeasonUnit &unit : units) {
        if (unit.damaged())
            continue;
        ++totals.units;
        totals.minutes += unit.plan.length;
        // The :: picks the free function; the plain name would be the member array.
        for (int i = 0; i < PlanFile::SectionCount; ++i)
            totals.sectionMinutes[i] += ::sectionMinutes(unit.plan, i);
        forEachDrill(unit.plan, [&](const PlanFile::Section &section, qint64 minutes) {
            const DrillInfo drill = info(section.drawing);
            topics[orUnclassified(drill.topic)] += minutes;
            difficulties[orUnclassified(drill.difficulty)] += minutes;
            DrillUse &use = drills[section.drawing.toLower()];
            ++use.count;
            // A day equal to the last one also wins, so the later unit in the list gives the name.
            if (use.name.isEmpty() || unit.day() >= use.last) {
                use.name = section.name;
                use.drawing = section.drawing;
                use.last = unit.day();
            }
        });
    }
    totals.topicMinutes = sorted(topics);
    totals.difficultyMinutes = sorted(difficulties);
    totals.drills = drills.values();
    // The hash has no order; the drawing settles equal days.
    std::sort(totals.drills.begin(), totals.drills.end(), [](const DrillUse &a, const DrillUse &b) {
        if (a.last != b.last)
            return a.last < b.last;
        return a.drawing < b.drawing;
    });
    return totals;
}

QList<WeekMinutes> weeklyTopicMinutes(const SeasonUnits &units, const DrillInfoLookup &info)
{
    QMap<QDate, QMap<QString, qint64>> weeks;
    for (const SeasonUnit &unit : units) {
        // A unit without a date has only its file's time, which says when it was written, not
        // when it was trained: it has no week.
        if (unit.damaged() || !unit.date)
            continue;
        // Tuesday 4. 3. 2025 is day 2, so one day back gives Monday 3. 3.; a Sunday goes back six.
        const QDate monday = unit.date->addDays(1 - unit.date->dayOfWeek());
        // Made before the drills are seen, so a unit without any still has its week.
        QMap<QString, qint64> &week = weeks[monday];
        forEachDrill(unit.plan, [&](const PlanFile::Section &section, qint64 minutes) {
            week[orUnclassified(info(section.drawing).topic)] += minutes;
        });
    }
    QList<WeekMinutes> list;
    if (weeks.isEmpty())
        return list;
    // A date typed far off would make the gaps endless: beyond a few seasons only weeks with
    // units are there.
    if (weeks.firstKey().daysTo(weeks.lastKey()) > MaxGapFilledDays) {
        for (auto it = weeks.begin(); it != weeks.end(); ++it)
            list.append({it.key(), sorted(it.value())});
        return list;
    }
    // Each key is a Monday, so steps of seven days meet them all; value() gives an empty map for a
    // gap.
    for (QDate monday = weeks.firstKey(); monday <= weeks.lastKey(); monday = monday.addDays(7))
        list.append({monday, sorted(weeks.value(monday))});
    return list;
}
