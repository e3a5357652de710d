// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/RinkView.h"

#include "drill/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The IFF rink: 40 x 20 m. The goal crease (4 m long, 5 m wide) starts 2.85 m from the end
// boards; the goalkeeper area (1 x 2.5 m) lies 0.65 m in front of its back line, and its back
// line is the goal line, on which the 1.6 m wide goal stands, 0.65 m deep. Face-off dots lie on
// the centre line and on the goal lines extended, 1.5 m from the long boards.
constexpr double RinkWidth = 20.0;
constexpr double CornerRadius = 1.5;
constexpr double CreaseBack = 2.85;
constexpr double CreaseLength = 4.0;
constexpr double CreaseWidth = 5.0;
constexpr double GoalLine = 3.5;
constexpr double KeeperAreaLength = 1.0;
constexpr double KeeperAreaWidth = 2.5;
constexpr double GoalWidth = 1.6;
constexpr double FaceOffInset = 1.5;

constexpr double BoardsPen = 2.4;
constexpr double MarkingPen = 1.2;
constexpr double FaceOffArm = 2.6;

// Face-off dots are marked with crosses.
void paintFaceOffDot(QPainter &painter, const QPointF &dot)
{
    const QPointF a(FaceOffArm, FaceOffArm);
    const QPointF b(FaceOffArm, -FaceOffArm);
    painter.drawLine(dot - a, dot + a);
    painter.drawLine(dot - b, dot + b);
}

} // namespace

QList<RinkView> RinkView::forLayout(RinkLayout layout, QSize picture)
{
    constexpr double scale = 10.5;
    const double left = (picture.width() - RinkWidth * scale) / 2;
    if (layout == RinkLayout::Full)
        return {RinkView(QPointF(left, (picture.height() - 40 * scale) / 2), scale, 40)};
    const double gap = (picture.height() - 2 * 20 * scale) / 3;
    return {RinkView(QPointF(left, gap), scale, 20),
            RinkView(QPointF(left, 2 * gap + 20 * scale), scale, 20)};
}

RinkView::RinkView(QPointF origin, double pixelsPerMetre, double length)
    : m_origin(origin)
    , m_scale(pixelsPerMetre)
    , m_length(length)
{
}

QPainterPath RinkView::wholeBoards() const
{
    const double r = pixels(CornerRadius);
    QPainterPath path;
    path.addRoundedRect(QRectF(map({0, 0}), map({RinkWidth, m_length})), r, r);
    return path;
}

// The long boards and the end boards with their corners; the open side is the centre line.
QPainterPath RinkView::halfBoards() const
{
    const double d = 2 * pixels(CornerRadius);
    const QPointF topLeft = map({0, 0});
    const QPointF bottomRight = map({RinkWidth, m_length});
    QPainterPath path;
    path.moveTo(topLeft.x(), bottomRight.y());
    path.arcTo(QRectF(topLeft, QSizeF(d, d)), 180, -90);
    path.arcTo(QRectF(QPointF(bottomRight.x() - d, topLeft.y()), QSizeF(d, d)), 90, -90);
    path.lineTo(bottomRight);
    return path;
}

QPainterPath RinkView::floor() const
{
    QPainterPath path = m_length > 20 ? wholeBoards() : halfBoards();
    path.closeSubpath();
    return path;
}

void RinkView::paintFloor(QPainter &painter) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::Floor);
    painter.drawPath(floor());
}

void RinkView::paintArea(QPainter &painter, const QRectF &metres, const QColor &colour) const
{
    painter.save();
    painter.setClipPath(floor());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(QRectF(map(metres.topLeft()), map(metres.bottomRight())));
    painter.restore();
}

void RinkView::paintMarkings(QPainter &painter) const
{
    const bool whole = m_length > 20;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Palette::Marking, MarkingPen));
    const double centre = 20;
    painter.drawLine(map({0, centre}), map({RinkWidth, centre}));
    painter.setBrush(Palette::Marking);
    painter.drawEllipse(map({RinkWidth / 2, centre}), 1.8, 1.8);
    painter.setBrush(Qt::NoBrush);
    for (const double x : {FaceOffInset, RinkWidth - FaceOffInset})
        paintFaceOffDot(painter, map({x, centre}));

    paintGoalEnd(painter, true);
    if (whole)
        paintGoalEnd(painter, false);

    painter.setPen(QPen(Palette::Boards, BoardsPen, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(whole ? wholeBoards() : halfBoards());
}

// The markings at one end, measured from its end boards: at the top of the picture, or
// mirrored at the bottom.
void RinkView::paintGoalEnd(QPainter &painter, bool top) const
{
    const auto at = [&](double x, double fromEnd) {
        return map({x, top ? fromEnd : m_length - fromEnd});
    };
    const double mid = RinkWidth / 2;

    painter.setPen(QPen(Palette::Marking, MarkingPen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(at(mid - CreaseWidth / 2, CreaseBack),
                            at(mid + CreaseWidth / 2, CreaseBack + CreaseLength))
                         .normalized());
    painter.drawRect(QRectF(at(mid - KeeperAreaWidth / 2, GoalLine),
                            at(mid + KeeperAreaWidth / 2, GoalLine + KeeperAreaLength))
                         .normalized());
    for (const double x : {FaceOffInset, RinkWidth - FaceOffInset})
        paintFaceOffDot(painter, at(x, GoalLine));

    // The goal cage from above: its frame on the back and the sides, open towards the play.
    QPainterPath cage;
    cage.moveTo(at(mid - GoalWidth / 2, GoalLine));
    cage.lineTo(at(mid - GoalWidth / 2, CreaseBack));
    cage.lineTo(at(mid + GoalWidth / 2, CreaseBack));
    cage.lineTo(at(mid + GoalWidth / 2, GoalLine));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::Net);
    painter.drawPath(cage);
    painter.setPen(QPen(Palette::Goal, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cage);
}
