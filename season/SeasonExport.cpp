// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/SeasonExport.h"

#include "plan/RadkyPlanu.h"
#include "platform/Errors.h"
#include "platform/WholeFile.h"
#include "season/SeasonChart.h"
#include "season/SeasonModel.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <functional>

namespace {

// Turns a season report into CSV or a one-page PDF and saves either through writeWholeFile, which
// gives failures one wording. Both formats take the table from the model's shown units through
// headers and cells, and the summary from totalsRows, so they show the same texts in the same
// order. The CSV is built in memory before the file is opened, while the PDF is drawn straight
// into the open device. The report's model pointer is followed unchecked, so it must be set and
// outlive the call.
QString minutesText(qint64 minutes)
{
    return QString::number(minutes);
}

// The section's caption from RadkyPlanu without its closing colon, if it has one; section must be
// a valid index there.
QString sectionTitle(int section)
{
    QString title = RadkyPlanu[section].nazev.toString();
    if (title.endsWith(u':'))
        title.chop(1);
    return title;
}

// Quotes a field only if it holds the separator, a quote or a line break; a comma alone needs
// none.
QByteArray csvField(const QString &text)
{
    QByteArray field = text.toUtf8();
    if (field.contains(SeasonExport::Separator) || field.contains('"') || field.contains('\n') ||
        field.contains('\r')) {
        // Inner quotes are doubled before the outer ones are added, or the outer ones would be
        // doubled too: a"b;c becomes "a""b;c".
        field.replace("\"", "\"\"");
        field = '"' + field + '"';
    }
    return field;
}

QByteArray csvLine(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The separator goes between fields, so a line does not end with one, and an empty field
        // still keeps its place: a;;b.
        if (i > 0)
            line += SeasonExport::Separator;
        line += csvField(fields[i]);
    }
    return line + "\r\n";
}

// Runs over the same columns as cells, so each title stands above its values.
QStringList headers(const SeasonModel &model)
{
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column)
        headers.append(model.headerData(column, Qt::Horizontal).toString());
    return headers;
}

QStringList cells(const SeasonModel &model, const SeasonUnit &unit)
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells.append(model.text(unit, column));
    return cells;
}

EFCreateError writeError(const QString &path, const QString &reason)
{
    // Both values go into one arg call, so a "%2" inside the path is not taken for the place of
    // the reason.
    return EFCreateError(QStringLiteral("Přehled sezóny se nepodařilo uložit do souboru „%1“: %2")
                             .arg(QDir::toNativeSeparators(path), reason));
}

// The file is written beside its place and takes it only once complete, through the one
// whole-or-nothing writer; a short write on a full disk fails the save rather than leaving a
// shorter file.
void writeWholeFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    try {
        WholeFile file(path);
        const bool written = write(file);
        // The file's own error is asked for first, as it names the cause; the general message
        // below serves a write that returned false without one.
        if (file.failed())
            throw writeError(path, file.errorString());
        if (!written)
            throw writeError(path, QStringLiteral("zápis se nezdařil"));
        // Comes last, after both checks, so an incomplete file does not take the place of the old
        // one.
        file.commit();
    } catch (const EFileWriteError &error) {
        // Callers get the same type of error, with the path in it, as from the checks above.
        throw writeError(path, error.reason());
    }
}

// Rows of text in columns of given shares of the width, the letters as big as lets every row
// fit, down to a smallest size; the rows that do not fit then are left out and counted in a last
// line. Returns the height used.
qreal drawRows(QPainter &painter, const QRectF &area, const QList<QStringList> &rows,
               const QList<qreal> &shares, qreal largest, qreal smallest, bool header)
{
    // Shrinks by half a pixel at a time, counting 1.25 of the size for each row. With 30 rows in a
    // height of 1000, a size of 40 would need 1500, so it goes down to 26.5, if smallest allows.
    qreal size = largest;
    while (size > smallest && rows.size() * size * 1.25 > area.height())
        size -= 0.5;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, qRound(size)));
    const qreal line = QFontMetricsF(font).height();
    // Counted from the font's real line height, as the 1.25 above is an estimate. At least 1, so
    // that the subtraction below cannot go negative.
    const qsizetype fitting = std::max<qsizetype>(1, qsizetype(area.height() / line));
    const bool cut = rows.size() > fitting;
    // When rows are cut, one line is given up for the notice: of 25 rows where 20 fit, 19 are
    // drawn and the notice counts 6.
    const qsizetype drawn = cut ? fitting - 1 : rows.size();

    qreal y = area.top();
    for (qsizetype r = 0; r < drawn; ++r) {
        QFont rowFont = font;
        rowFont.setBold(header && r == 0);
        painter.setFont(rowFont);
        // Measured with the row's own font, since bold letters are wider and would be shortened at
        // the wrong place.
        const QFontMetricsF metrics(rowFont);
        qreal x = area.left();
        // Cells beyond the given shares are not drawn, so a new column needs a share as well.
        for (qsizetype c = 0; c < rows[r].size() && c < shares.size(); ++c) {
            const qreal width = area.width() * shares[c];
            // Text too long for its column ends in an ellipsis; the 4 pixels keep neighbouring
            // columns apart.
            const QString text = metrics.elidedText(rows[r][c], Qt::ElideRight, width - 4);
            painter.drawText(QRectF(x, y, width - 4, line), Qt::AlignLeft | Qt::AlignVCenter, text);
            x += width;
        }
        y += line;
    }
    if (cut) {
        painter.setFont(font);
        painter.drawText(
            QRectF(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("… a dalších %1 řádků (celé v CSV)").arg(rows.size() - drawn));
        y += line;
    }
    return y - area.top();
}

void drawReport(QPainter &painter, const QRectF &page, const SeasonReport &report)
{
    const SeasonModel &model = *report.model;
    // All sizes are hundredths of the page height, so the layout does not depend on the
    // resolution.
    const qreal unit = page.height() / 100;
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(qRound(unit * 3));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::black);
    const QRectF titleArea(page.left(), page.top(), page.width(), unit * 4);
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter, report.title);

    // The headers are the first row of the list, which is why drawRows is told to make row 0 bold.
    QList<QStringList> units{headers(model)};
    for (const SeasonUnit &unit : model.shown())
        units.append(cells(model, unit));
    const QRectF tableArea(page.left(), titleArea.bottom() + unit, page.width(), unit * 50);
    // Ten shares for the model's ten columns, adding up to 1.
    drawRows(painter, tableArea, units,
             {0.08, 0.1, 0.1, 0.05, 0.05, 0.2, 0.105, 0.105, 0.105, 0.105}, unit * 1.8, unit * 0.9,
             true);

    // Title, gap, table and gap take 4 + 1 + 50 + 2 units, which leaves 43 of the 100 for the
    // totals and the chart.
    const qreal lowerTop = tableArea.bottom() + unit * 2;
    const QRectF totalsArea(page.left(), lowerTop, page.width() * 0.45, page.bottom() - lowerTop);
    QList<QStringList> totals;
    for (const TotalsRow &row : totalsRows(report.totals))
        totals.append({row.group, row.label, row.value, row.last});
    drawRows(painter, totalsArea, totals, {0.3, 0.4, 0.12, 0.18}, unit * 1.6, unit * 0.9, false);

    // The totals take 45 hundredths of the width and the chart 52, with 3 left between them.
    const QRectF chartArea(page.left() + page.width() * 0.48, lowerTop, page.width() * 0.52,
                           page.bottom() - lowerTop);
    SeasonChart::paint(painter, chartArea, report.weeks, unit * 1.5);
}

} // namespace

// Flattens the totals into rows, group after group. Each row repeats its group's name, so it can
// be read by itself; only drills fill the last field.
QList<TotalsRow> totalsRows(const SeasonTotals &totals)
{
    QList<TotalsRow> rows;
    const QString all = QStringLiteral("Celkem");
    rows.append({all, QStringLiteral("Jednotek"), QString::number(totals.units), {}});
    rows.append({all, QStringLiteral("Minut"), minutesText(totals.minutes), {}});
    const QString sections = QStringLiteral("Minuty podle částí");
    // Every section gets a row, even one with 0 minutes.
    for (int i = 0; i < PlanFile::SectionCount; ++i)
        rows.append({sections, sectionTitle(i), minutesText(totals.sectionMinutes[i]), {}});
    const QString topics = QStringLiteral("Minuty podle témat cvičení");
    for (const auto &[topic, minutes] : totals.topicMinutes)
        rows.append({topics, topic, minutesText(minutes), {}});
    const QString difficulties = QStringLiteral("Minuty podle obtížnosti");
    for (const auto &[difficulty, minutes] : totals.difficultyMinutes)
        rows.append({difficulties, difficulty, minutesText(minutes), {}});
    const QString drills = QStringLiteral("Cvičení: použito, naposledy");
    for (const DrillUse &use : totals.drills)
        rows.append({drills, use.name, QString::number(use.count),
                     use.last.toString(QStringLiteral("d. M. yyyy"))});
    return rows;
}

namespace SeasonExport {

QByteArray csv(const SeasonReport &report)
{
    const SeasonModel &model = *report.model;
    // The byte order mark has to come before anything else in the file.
    QByteArray bytes = "\xEF\xBB\xBF";
    bytes += csvLine(headers(model));
    for (const SeasonUnit &unit : model.shown())
        bytes += csvLine(cells(model, unit));
    // An empty line parts the table from the summary, which has its own four headers.
    bytes += "\r\n";
    bytes += csvLine({QStringLiteral("Souhrn"), QStringLiteral("Položka"),
                      QStringLiteral("Hodnota"), QStringLiteral("Naposledy")});
    for (const TotalsRow &row : totalsRows(report.totals))
        bytes += csvLine({row.group, row.label, row.value, row.last});
    return bytes;
}

void writeCsv(const QString &path, const SeasonReport &report)
{
    const QByteArray bytes = csv(report);
    // A short write counts as a failure. Capturing bytes by reference works because writeWholeFile
    // calls the function before it returns.
    writeWholeFile(path,
                   [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}

void writePdf(const QString &path, const SeasonReport &report)
{
    writeWholeFile(path, [&report](QIODevice &device) {
        QPdfWriter writer(&device);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        // Set before the painter begins, as width and height below are counted in these dots: 273
        // mm between the margins make about 3224.
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Kalimor"));
        writer.setTitle(report.title);
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        drawReport(painter, QRectF(0, 0, writer.width(), writer.height()), report);
        // Ending the painter finishes the PDF, so it must happen here, while the device is open
        // and before writeWholeFile commits it.
        return painter.end();
    });
}

} // namespace SeasonExport
