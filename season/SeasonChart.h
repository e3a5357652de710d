// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "season/SeasonTotals.h"

#include <QWidget>

class QPainter;

// Minutes per topic per week as stacked bars, one bar a week, with a legend of the topics. Drawn
// by hand with the program's fonts and colours, so that it looks alike on every system, on
// screen and in the PDF.
class SeasonChart : public QWidget {
    Q_OBJECT

public:
    explicit SeasonChart(QWidget *parent = nullptr);

    void setWeeks(QList<WeekMinutes> weeks);
    const QList<WeekMinutes> &weeks() const { return m_weeks; }

    // Draws the chart into the rectangle; pixelSize is the height of its letters.
    static void paint(QPainter &painter, const QRectF &area, const QList<WeekMinutes> &weeks,
                      qreal pixelSize);

    QSize sizeHint() const override { return QSize(600, 300); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<WeekMinutes> m_weeks;
};
