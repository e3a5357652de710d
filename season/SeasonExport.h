// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "season/SeasonTotals.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class SeasonModel;

// One line of the totals as the window, the CSV and the PDF show them: a group ("Minuty podle
// částí"), what is counted, its value, and for drills the day of their last use.
struct TotalsRow {
    QString group;
    QString label;
    QString value;
    QString last;
};

QList<TotalsRow> totalsRows(const SeasonTotals &totals);

// What the season's exports show: the shown units of the model with their totals.
struct SeasonReport {
    QString title;
    const SeasonModel *model = nullptr;
    SeasonTotals totals;
    QList<WeekMinutes> weeks;
};

namespace SeasonExport {

// The field separator: what spreadsheet programs in Czech expect, the comma being the decimal
// point there.
inline constexpr char Separator = ';';

// The table and the totals as CSV: UTF-8 with a byte order mark, fields quoted where they need
// it, lines ended by CR LF.
QByteArray csv(const SeasonReport &report);

// Writes the CSV, or the report as one page of PDF, whole or not at all. Throws EFCreateError
// naming the file and the reason.
void writeCsv(const QString &path, const SeasonReport &report);
void writePdf(const QString &path, const SeasonReport &report);

} // namespace SeasonExport
