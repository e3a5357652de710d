// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/SeasonChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Colours that tell apart next to each other and in print; after the last they come round again.
const QColor &topicColour(qsizetype index)
{
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                     QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
                                     QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                     QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
                                     QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf)};
    // The eleventh topic, index 10, takes the first colour again. The index must not be negative.
    return colours[index % std::size(colours)];
}

QFont chartFont(qreal pixelSize)
{
    // The font the program ships, so that the letters measure alike everywhere.
    QFont font(QStringLiteral("Liberation Sans"));
    // Pixels rather than points, so the size follows the caller's area and not the device's
    // resolution. Qt refuses a pixel size of 0 or less, hence the floor of 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

// Gathers the topics of all the weeks, then sorts them and drops repeats. A topic's place in this
// list picks its colour, so bars and legend must use the same list.
QStringList topicsOf(const QList<WeekMinutes> &weeks)
{
    QStringList topics;
    for (const WeekMinutes &week : weeks) {
        for (const auto &[topic, minutes] : week.topicMinutes)
            topics.append(topic);
    }
    topics.sort();
    topics.removeDuplicates();
    return topics;
}

// The height of a week's whole stack in minutes; a week without entries gives 0.
qint64 weekTotal(const WeekMinutes &week)
{
    qint64 total = 0;
    for (const auto &entry : week.topicMinutes)
        total += entry.second;
    return total;
}

// A step for the scale's lines: 1, 2 or 5 times a power of ten, for about five lines.
qint64 scaleStep(qint64 most)
{
    // For 340 minutes rough is 68 and power 10; the candidates 10, 20 and 50 fall short, so the
    // step is 100. The floor of 1 keeps power at 1 or more, and so the step a whole number of
    // minutes.
    const double rough = std::max<double>(1, most / 5.0);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough)
            return std::max<qint64>(1, qint64(factor * power));
    }
    return qint64(10 * power);
}

} // namespace

SeasonChart::SeasonChart(QWidget *parent)
    : QWidget(parent)
{
    // The chart is only painted, so this name is what a screen reader has to announce.
    setAccessibleName(QStringLiteral("Minuty podle témat po týdnech"));
    setMinimumSize(300, 200);
}

void SeasonChart::setWeeks(QList<WeekMinutes> weeks)
{
    m_weeks = std::move(weeks);
    // Asks for a repaint; paintEvent draws the new weeks later, from the event loop.
    update();
}

void SeasonChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paint(painter, QRectF(rect()).adjusted(8, 8, -8, -8), m_weeks, 12);
}

void SeasonChart::paint(QPainter &painter, const QRectF &area, const QList<WeekMinutes> &weeks,
                        qreal pixelSize)
{
    // The caller's pen, font and hints come back with restore, so every way out of this method
    // needs one.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFont font = chartFont(pixelSize);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal line = metrics.height();
    painter.setPen(Qt::black);

    if (weeks.isEmpty()) {
        painter.drawText(area, Qt::AlignCenter,
                         QStringLiteral("Žádná jednotka s datem a cvičeními"));
        painter.restore();
        return;
    }

    const QStringList topics = topicsOf(weeks);
    // Starts at 1 so that weeks without minutes still give a scale that can be divided by.
    qint64 most = 1;
    for (const WeekMinutes &week : weeks)
        most = std::max(most, weekTotal(week));
    const qint64 step = scaleStep(most);
    // Rounded up to a whole step, so the tallest bar stays inside the plot: 340 with a step of 100
    // gives 400.
    const qint64 top = (most + step - 1) / step * step;

    // The legend on the right, the scale on the left, the weeks' dates below.
    qreal legendWidth = 0;
    for (const QString &topic : topics)
        legendWidth = std::max(legendWidth, metrics.horizontalAdvance(topic));
    // Room for the colour square before the name, and half a line to spare after it.
    legendWidth += line * 1.5;
    const qreal scaleWidth = metrics.horizontalAdvance(QString::number(top)) + line * 0.5;
    // The height leaves half a line above for the top number and two lines below for the dates and
    // the caption.
    const QRectF plot(area.left() + scaleWidth, area.top() + line * 0.5,
                      area.width() - scaleWidth - legendWidth - line, area.height() - line * 2.5);

    // top is a multiple of step, so the last line falls exactly on the plot's upper edge. y grows
    // downwards, so values are subtracted from the bottom.
    for (qint64 value = 0; value <= top; value += step) {
        const qreal y = plot.bottom() - plot.height() * value / top;
        painter.setPen(QColor(0xdd, 0xdd, 0xdd));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - line / 2, scaleWidth - line * 0.3, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }

    // The empty list has returned above, so this never divides by zero. Twelve weeks on 600 pixels
    // give slots of 50 and bars of 35, centred with 7.5 on either side.
    const qreal slot = plot.width() / weeks.size();
    const qreal bar = std::max<qreal>(1, slot * 0.7);
    // As many dates below the bars as fit side by side.
    const qreal labelWidth = metrics.horizontalAdvance(QStringLiteral("00. 00.")) + line * 0.5;
    // With labels 45 wide and slots 15 wide, every third week gets its date.
    const int labelEvery = std::max(1, int(std::ceil(labelWidth / slot)));
    for (qsizetype w = 0; w < weeks.size(); ++w) {
        const qreal x = plot.left() + slot * w + (slot - bar) / 2;
        qreal y = plot.bottom();
        // Each topic's piece stands on the one before it: y starts at the base line and rises by
        // the height just drawn.
        for (const auto &[topic, minutes] : weeks[w].topicMinutes) {
            const qreal height = plot.height() * minutes / top;
            painter.fillRect(QRectF(x, y - height, bar, height),
                             topicColour(topics.indexOf(topic)));
            y -= height;
        }
        if (w % labelEvery == 0)
            painter.drawText(
                QRectF(x + bar / 2 - labelWidth / 2, plot.bottom() + line * 0.3, labelWidth, line),
                Qt::AlignHCenter | Qt::AlignTop, weeks[w].monday.toString(QStringLiteral("d. M.")));
    }
    // Drawn after the bars, so that they do not cover the base line.
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawText(QRectF(plot.left(), plot.bottom() + line * 1.3, plot.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("týden od pondělí; minuty cvičení"));

    qreal y = plot.top();
    const qreal legendX = plot.right() + line;
    for (qsizetype t = 0; t < topics.size(); ++t) {
        // t is the same index that indexOf gave the bars, which keeps the colours matching.
        painter.fillRect(QRectF(legendX, y + line * 0.2, line * 0.8, line * 0.6), topicColour(t));
        painter.drawText(QRectF(legendX + line, y, legendWidth, line),
                         Qt::AlignLeft | Qt::AlignVCenter, topics[t]);
        y += line * 1.2;
    }
    painter.restore();
}
