// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class QPainter;
class QPainterPath;

// One rink drawn to scale in a picture: a whole rink, the top half of one (its centre line at
// the bottom edge) or the small rink, with their markings. Maps rink metres to picture pixels.
class RinkView {
public:
    enum class Kind { Whole, Half, Small };

    // The panels of the layout in a drill picture, top to bottom, all at one scale.
    static QList<RinkView> forLayout(RinkLayout layout, QSize picture);

    RinkView(Kind kind, QPointF origin, double pixelsPerMetre);

    QPointF map(const QPointF &metres) const { return m_origin + metres * m_scale; }
    QPointF unmap(const QPointF &pixels) const { return (pixels - m_origin) / m_scale; }
    // The rink's area in the picture, boards to boards.
    QRectF bounds() const { return QRectF(map({0, 0}), map({width(), length()})); }
    double pixels(double metres) const { return metres * m_scale; }
    double width() const { return m_size.width(); }
    double length() const { return m_size.height(); }
    const QSizeF &size() const { return m_size; }
    Kind kind() const { return m_kind; }

    // The floor first, then whatever lies on it (areas of a drill), then the lines and goals.
    void paintFloor(QPainter &painter) const;
    void paintArea(QPainter &painter, const QRectF &metres, const QColor &colour) const;
    void paintMarkings(QPainter &painter) const;

private:
    QPainterPath floor() const;
    QPainterPath wholeBoards() const;
    QPainterPath halfBoards() const;
    void paintGoalEnd(QPainter &painter, bool top) const;

    Kind m_kind;
    QPointF m_origin;
    double m_scale;
    QSizeF m_size;
};
