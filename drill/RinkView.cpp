// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/RinkView.h"

#include "drill/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The markings of a rink, in metres from its end boards and its middle.
struct Markings {
    double cornerRadius;
    double creaseBack; // the goal crease's back line
    double creaseLength;
    double creaseWidth;
    double goalLine; // the goalkeeper area's back line, on which the goal stands
    double keeperAreaLength;
    double keeperAreaWidth;
    double goalWidth;
    double faceOffInset; // the face-off dots' distance from the long boards
};

// The IFF rink, 40 x 20 m: the goal crease (4 m long, 5 m wide) starts 2.85 m from the end
// boards; the goalkeeper area (1 x 2.5 m) starts at the goal line, 3.5 m from them, 0.65 m in
// front of the crease's back line, so the 1.6 m wide goal, 0.65 m deep, stands with its back
// on that line. Face-off dots lie on the centre line and on the goal lines extended, 1.5 m from
// the long boards. The corners are rounded with a radius of about 1.5 m.
constexpr Markings Iff{1.5, 2.85, 4.0, 5.0, 3.5, 1.0, 2.5, 1.6, 1.5};
// The small rink of the youngest (20 x 10 m, 3 + 1): the same goal, a crease and a goalkeeper
// area in proportion, face-off dots 1 m from the long boards.
constexpr Markings SmallRink{1.0, 1.35, 2.5, 4.0, 2.0, 0.6, 1.8, 1.6, 1.0};

const Markings &markingsOf(RinkView::Kind kind)
{
    return kind == RinkView::Kind::Small ? SmallRink : Iff;
}

constexpr double BoardsPen = 2.4;
constexpr double MarkingPen = 1.2;
constexpr double FaceOffArm = 2.6;
// Pixels per metre: the whole rink fills the picture's height; the small one is drawn larger,
// so that its symbols keep their size against the players' space.
constexpr double Scale = 10.5;
constexpr double SmallScale = 20.0;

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
    const QSizeF rink = panelSize(layout);
    const double scale = layout == RinkLayout::Small ? SmallScale : Scale;
    const double left = (picture.width() - rink.width() * scale) / 2;
    if (layout == RinkLayout::Full || layout == RinkLayout::Small)
        return {RinkView(layout == RinkLayout::Full ? Kind::Whole : Kind::Small,
                         QPointF(left, (picture.height() - rink.height() * scale) / 2), scale)};
    const double gap = (picture.height() - 2 * rink.height() * scale) / 3;
    return {RinkView(Kind::Half, QPointF(left, gap), scale),
            RinkView(Kind::Half, QPointF(left, 2 * gap + rink.height() * scale), scale)};
}

RinkView::RinkView(Kind kind, QPointF origin, double pixelsPerMetre)
    : m_kind(kind)
    , m_origin(origin)
    , m_scale(pixelsPerMetre)
    , m_size(kind == Kind::Small ? QSizeF(10, 20)
                                 : QSizeF(RinkWidthMetres, kind == Kind::Whole ? 40 : 20))
{
}

QPainterPath RinkView::wholeBoards() const
{
    const double r = pixels(markingsOf(m_kind).cornerRadius);
    QPainterPath path;
    path.addRoundedRect(bounds(), r, r);
    return path;
}

// The long boards and the end boards with their corners; the open side is the centre line.
QPainterPath RinkView::halfBoards() const
{
    const double d = 2 * pixels(markingsOf(m_kind).cornerRadius);
    const QPointF topLeft = bounds().topLeft();
    const QPointF bottomRight = bounds().bottomRight();
    QPainterPath path;
    path.moveTo(topLeft.x(), bottomRight.y());
    path.arcTo(QRectF(topLeft, QSizeF(d, d)), 180, -90);
    path.arcTo(QRectF(QPointF(bottomRight.x() - d, topLeft.y()), QSizeF(d, d)), 90, -90);
    path.lineTo(bottomRight);
    return path;
}

QPainterPath RinkView::floor() const
{
    QPainterPath path = m_kind == Kind::Half ? halfBoards() : wholeBoards();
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
    const bool whole = m_kind != Kind::Half;
    const Markings &m = markingsOf(m_kind);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Palette::Marking, MarkingPen));
    const double centre = whole ? length() / 2 : length();
    painter.drawLine(map({0, centre}), map({width(), centre}));
    painter.setBrush(Palette::Marking);
    painter.drawEllipse(map({width() / 2, centre}), 1.8, 1.8);
    painter.setBrush(Qt::NoBrush);
    for (const double x : {m.faceOffInset, width() - m.faceOffInset})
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
        return map({x, top ? fromEnd : length() - fromEnd});
    };
    const double mid = width() / 2;
    const Markings &m = markingsOf(m_kind);

    painter.setPen(QPen(Palette::Marking, MarkingPen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(at(mid - m.creaseWidth / 2, m.creaseBack),
                            at(mid + m.creaseWidth / 2, m.creaseBack + m.creaseLength))
                         .normalized());
    painter.drawRect(QRectF(at(mid - m.keeperAreaWidth / 2, m.goalLine),
                            at(mid + m.keeperAreaWidth / 2, m.goalLine + m.keeperAreaLength))
                         .normalized());
    for (const double x : {m.faceOffInset, width() - m.faceOffInset})
        paintFaceOffDot(painter, at(x, m.goalLine));

    // The goal cage from above: its frame on the back and the sides, open towards the play.
    QPainterPath cage;
    cage.moveTo(at(mid - m.goalWidth / 2, m.goalLine));
    cage.lineTo(at(mid - m.goalWidth / 2, m.creaseBack));
    cage.lineTo(at(mid + m.goalWidth / 2, m.creaseBack));
    cage.lineTo(at(mid + m.goalWidth / 2, m.goalLine));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::Net);
    painter.drawPath(cage);
    painter.setPen(QPen(Palette::Goal, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cage);
}
