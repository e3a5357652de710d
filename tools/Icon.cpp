// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icon.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor Ground(0x1f, 0x5f, 0xd6);
const QColor Edge(0x0b, 0x23, 0x55);
const QColor Stick(0xf4, 0xc4, 0x1a);
const QColor Ball(0xff, 0xff, 0xff);

// Drawn on a 64 x 64 grid and scaled to the icon's size.
constexpr double Grid = 64;

void drawStick(QPainter &painter, double pen)
{
    QPainterPath stick;
    stick.moveTo(9, 7);
    stick.lineTo(15, 4);
    stick.lineTo(33, 43);
    // The blade, hooked up at its toe.
    stick.cubicTo(40, 46, 48, 46, 54, 41);
    stick.cubicTo(58, 39, 61, 44, 57, 48);
    stick.cubicTo(49, 56, 36, 57, 28, 53);
    stick.cubicTo(25, 51, 25, 48, 26, 46);
    stick.closeSubpath();
    painter.setPen(QPen(Edge, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Stick);
    painter.drawPath(stick);
}

void drawBall(QPainter &painter, double pen, bool detailed)
{
    const QPointF centre(45, 22);
    const double radius = 12;
    painter.setPen(QPen(Edge, pen));
    painter.setBrush(Ball);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Edge);
    // A few big holes where a small icon has room for no more, a ring of them otherwise.
    const QList<QPointF> holes =
        detailed ? QList<QPointF>{{0, 0}, {-6, -5}, {6, -5}, {-7, 4}, {7, 4}, {0, 8}, {0, -9}}
                 : QList<QPointF>{{-4, -4}, {4, -4}, {-4, 4}, {4, 4}};
    const double hole = detailed ? 2.0 : 2.6;
    for (const QPointF &offset : holes)
        painter.drawEllipse(centre + offset, hole, hole);
}

// The icon's rounded ground, then what draw puts on it with the pen width for the size.
QImage paintIcon(int size, const std::function<void(QPainter &, double pen, bool small)> &draw)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / Grid, size / Grid);

    const bool small = size <= 32;
    const double pen = small ? 2.6 : 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ground);
    painter.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);
    draw(painter, pen, small);
    return image;
}

// The editor's sign on the ground: a rink with an attacker's run towards the goal.
void drawEditorIcon(QPainter &painter, double pen)
{
    // The rink, with its centre line and the goal at the top.
    const QRectF rink(15, 6, 34, 52);
    painter.setPen(QPen(Edge, pen));
    painter.setBrush(Ball);
    painter.drawRoundedRect(rink, 5, 5);
    painter.setPen(QPen(Edge, pen / 2));
    painter.drawLine(QPointF(rink.left(), 32), QPointF(rink.right(), 32));
    painter.setPen(QPen(QColor(0xc6, 0x28, 0x28), pen));
    painter.drawLine(QPointF(29, 11), QPointF(35, 11));

    // An attacker and the run he makes towards the goal.
    QPainterPath run;
    run.moveTo(26, 44);
    run.cubicTo(24, 34, 38, 30, 38, 22);
    painter.setPen(QPen(Edge, pen, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(run);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Edge);
    painter.drawPolygon(QPolygonF(QList<QPointF>{{38, 15}, {42.5, 24}, {33.5, 24}}));
    painter.setPen(QPen(QColor(0x7a, 0x12, 0x12), pen / 2));
    painter.setBrush(QColor(0xd6, 0x2b, 0x2b));
    painter.drawEllipse(QPointF(24, 47), 6, 6);
}

} // namespace

QImage Icon::render(int size)
{
    return paintIcon(size, [](QPainter &painter, double pen, bool small) {
        drawStick(painter, pen);
        drawBall(painter, pen, !small);
    });
}

QImage Icon::renderEditor(int size)
{
    return paintIcon(size,
                     [](QPainter &painter, double pen, bool) { drawEditorIcon(painter, pen); });
}
