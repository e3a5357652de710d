// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/SeasonModel.h"

#include "plan/RadkyPlanu.h"

#include <algorithm>

namespace {

// Keeps the season's units for a table view and for the exports, in three lists: all readable
// ones, the shown ones and the damaged ones. add sorts new units into the first or the last list,
// and refilter then copies those that pass the squad and period into the shown list, which rows
// index. Each change to the lists stands between beginResetModel and endResetModel, so views drop
// their old indexes. text makes every cell, for data as well as for the exports.
QStringList distinct(const SeasonUnits &units, QString PlanFile::Plan::*field)
{
    QStringList values;
    for (const SeasonUnit &unit : units)
        values.append(unit.plan.*field);
    // Removes empty texts too, as Qt holds them equal to a null string; in setFilter an empty text
    // means no filter.
    values.removeAll(QString());
    values.sort(Qt::CaseInsensitive);
    // Case counts here, unlike in the sort: "A" and "a" both stay, next to each other.
    values.removeDuplicates();
    return values;
}

// The drawn sections, in plan order: the four drills.
std::array<int, 4> drillSections()
{
    std::array<int, 4> sections{};
    int next = 0;
    for (int i = 0; i < PlanFile::SectionCount; ++i) {
        // The bound keeps a fifth drawn section from being written past the array.
        if (RadkyPlanu[i].maNakres() && next < 4)
            sections[next++] = i;
    }
    return sections;
}

} // namespace

SeasonModel::SeasonModel(QStringList topicNames, QObject *parent)
    : QAbstractTableModel(parent)
    , m_topicNames(std::move(topicNames))
{
}

int SeasonModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent must give 0 rows.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int SeasonModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SeasonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles = {QStringLiteral("Datum"),     QStringLiteral("Družstvo"),
                                       QStringLiteral("Období"),    QStringLiteral("Číslo"),
                                       QStringLiteral("Délka"),     QStringLiteral("Zaměření"),
                                       QStringLiteral("Cvičení 1"), QStringLiteral("Cvičení 2"),
                                       QStringLiteral("Cvičení 3"), QStringLiteral("Cvičení 4")};
    // value gives an empty text for a section outside the list, where indexing would not be
    // allowed.
    return titles.value(section);
}

QString SeasonModel::text(const SeasonUnit &unit, int column) const
{
    const PlanFile::Plan &plan = unit.plan;
    switch (column) {
    case DateColumn:
        // A unit without a parsed date shows the text from the plan as it was written.
        return unit.date ? unit.date->toString(QStringLiteral("d. M. yyyy")) : plan.date;
    case SquadColumn:
        return plan.team;
    case PeriodColumn:
        return plan.period;
    case NumberColumn:
        return plan.number;
    case LengthColumn:
        return QString::number(plan.length);
    case TopicsColumn: {
        QStringList topics;
        for (int i = 0; i < PlanFile::TopicCount; ++i) {
            if (plan.topics[i])
                topics.append(m_topicNames.value(i));
        }
        return topics.join(QStringLiteral("; "));
    }
    default:
        break;
    }
    // Column 7, for example, is drill 1 counted from 0, and so the second drawn section of the
    // plan.
    if (column >= FirstDrillColumn && column < ColumnCount) {
        const PlanFile::Section &section =
            plan.sections[drillSections()[column - FirstDrillColumn]];
        // A section that was not chosen leaves its cell empty, even if it has a name.
        return section.chosen ? section.name : QString();
    }
    return QString();
}

QVariant SeasonModel::data(const QModelIndex &index, int role) const
{
    // An index from before a reset may point past the rows now shown.
    if (!index.isValid() || index.row() >= m_shown.size())
        return QVariant();
    const SeasonUnit &unit = m_shown.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return text(unit, index.column());
    case Qt::ToolTipRole:
        return unit.shownPath;
    case Qt::TextAlignmentRole:
        if (index.column() == NumberColumn || index.column() == LengthColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

void SeasonModel::clear()
{
    // The squad and period stay set, so units added after a clear are still filtered by them.
    beginResetModel();
    m_all.clear();
    m_shown.clear();
    m_damaged.clear();
    endResetModel();
}

void SeasonModel::add(const SeasonUnits &units)
{
    beginResetModel();
    for (const SeasonUnit &unit : units)
        (unit.damaged() ? m_damaged : m_all).append(unit);
    // Units may come in several batches, so the whole list is sorted again and not just the new
    // part. The order must be settled before refilter, which copies it.
    std::sort(m_all.begin(), m_all.end(), SeasonUnit::earlier);
    // Damaged units go by path; the filter does not touch them.
    std::sort(m_damaged.begin(), m_damaged.end(),
              [](const SeasonUnit &a, const SeasonUnit &b) { return a.shownPath < b.shownPath; });
    refilter();
    endResetModel();
}

void SeasonModel::setFilter(const QString &squad, const QString &period)
{
    // The units stay as they are; only the choice of shown ones is made anew, so a filter can be
    // widened again without reading files.
    beginResetModel();
    m_squad = squad;
    m_period = period;
    refilter();
    endResetModel();
}

bool SeasonModel::passes(const SeasonUnit &unit) const
{
    // Both conditions must hold, and the comparison is exact, including case.
    return (m_squad.isEmpty() || unit.plan.team == m_squad) &&
           (m_period.isEmpty() || unit.plan.period == m_period);
}

void SeasonModel::refilter()
{
    m_shown.clear();
    std::copy_if(m_all.begin(), m_all.end(), std::back_inserter(m_shown),
                 [this](const SeasonUnit &unit) { return passes(unit); });
}

QStringList SeasonModel::squads() const
{
    // Taken from all units and not from the shown ones, so the choices do not shrink once a filter
    // is set.
    return distinct(m_all, &PlanFile::Plan::team);
}

QStringList SeasonModel::periods() const
{
    return distinct(m_all, &PlanFile::Plan::period);
}
