// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>

class QPainter;
class QPainterPath;

// One rink drawn to scale in a picture: a whole rink or the top half of one (its centre line at
// the bottom edge), with the IFF markings. Maps rink metres to picture pixels.
class RinkView {
public:
    // The panels of the layout in a drill picture, top to bottom, all at one scale.
    static QList<RinkView> forLayout(RinkLayout layout, QSize picture);

    RinkView(QPointF origin, double pixelsPerMetre, double length);

    QPointF map(const QPointF &metres) const { return m_origin + metres * m_scale; }
    QPointF unmap(const QPointF &pixels) const { return (pixels - m_origin) / m_scale; }
    // The rink's area in the picture, boards to boards.
    QRectF bounds() const { return QRectF(map({0, 0}), map({20, m_length})); }
    double pixels(double metres) const { return metres * m_scale; }
    double length() const { return m_length; }

    // The floor first, then whatever lies on it (areas of a drill), then the lines and goals.
    void paintFloor(QPainter &painter) const;
    void paintArea(QPainter &painter, const QRectF &metres, const QColor &colour) const;
    void paintMarkings(QPainter &painter) const;

private:
    QPainterPath floor() const;
    QPainterPath wholeBoards() const;
    QPainterPath halfBoards() const;
    void paintGoalEnd(QPainter &painter, bool top) const;

    QPointF m_origin;
    double m_scale;
    double m_length;
};
