// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "season/SeasonUnit.h"

#include <QAbstractTableModel>
#include <QStringList>

// The season's units as a table, one row a unit in the season's order, showing those of the
// chosen squad and period. Damaged files are kept apart: they have no row.
class SeasonModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        DateColumn,
        SquadColumn,
        PeriodColumn,
        NumberColumn,
        LengthColumn,
        TopicsColumn,
        FirstDrillColumn,
        ColumnCount = FirstDrillColumn + 4
    };

    // topicNames are the captions of the header's six topics, in their order.
    explicit SeasonModel(QStringList topicNames, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void clear();
    void add(const SeasonUnits &units);

    // An empty text shows every squad or period.
    void setFilter(const QString &squad, const QString &period);

    QString shownSquad() const { return m_squad; }
    QString shownPeriod() const { return m_period; }

    // The shown units, in the season's order.
    const SeasonUnits &shown() const { return m_shown; }
    const SeasonUnit &unit(int row) const { return m_shown.at(row); }
    const SeasonUnits &damaged() const { return m_damaged; }
    // The squads and periods of all units, sorted, each once.
    QStringList squads() const;
    QStringList periods() const;

    // A cell's text as the table, the CSV and the PDF show it.
    QString text(const SeasonUnit &unit, int column) const;

private:
    bool passes(const SeasonUnit &unit) const;
    void refilter();

    QStringList m_topicNames;
    SeasonUnits m_all;
    SeasonUnits m_shown;
    SeasonUnits m_damaged;
    QString m_squad;
    QString m_period;
};
