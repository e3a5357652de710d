// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/DrillPicture.h"

#include "drill/Palette.h"
#include "drill/Polyline.h"
#include "drill/RinkView.h"

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Sizes in pixels of the 240 x 450 picture. The plan shows it at about four fifths of that,
// where a symbol still needs to be some ten pixels across.
constexpr double PlayerRadius = 6.0;
// The distance from the centre to a corner of the triangle. It is larger than PlayerRadius, yet
// the triangle covers less area than the attacker's disc.
constexpr double DefenderRadius = 7.8;
// Half the side of the square, which is thus 11.2 pixels across.
constexpr double GoalkeeperHalf = 5.6;
constexpr double CoachRadius = 6.2;
constexpr double ConeRadius = 3.4;
constexpr double BallRadius = 2.3;
constexpr double SymbolPen = 1.0;

constexpr double MovePen = 1.7;
constexpr double HeadLength = 7.0;
constexpr double HeadHalfWidth = 3.6;
constexpr double ShotGap = 1.8;
constexpr double ShotHeadLength = 9.0;
constexpr double ShotHeadHalfWidth = 5.6;
constexpr double WaveAmplitude = 2.4;
constexpr double WaveLength = 7.5;
constexpr double Clearance = 1.5; // between a symbol and a move that starts or ends at it
// A step badge is 16 pixels across with digits 9 pixels high, readable at the catalogue's size;
// two digits are narrower.
constexpr double BadgeRadius = 8.0;
// Digits are designed 6 units high, so this makes them 9 pixels high. It is also the width scale
// of a single digit.
constexpr double DigitScale = 1.5;
// Replaces DigitScale across, but not down, when the badge holds two digits.
constexpr double TwoDigitWidth = 1.05;
constexpr double DigitGap = 1.2;
constexpr double TickSpacing = 6.0;
constexpr double TickHalf = 3.0;
constexpr double ScreenBarHalf = 5.0;
constexpr double TurnLoopRadius = 3.4;
constexpr double LobHeight = 9.0;
// Text sizes in pixels of the picture: small, medium, large, and a player's label.
constexpr double CaptionPixels[] = {9.0, 12.0, 16.0};
constexpr double LabelPixels = 8.0;
constexpr double TwoLetterLabelPixels = 7.0;
// Compared with the length in pixels that is left after the move is trimmed at its symbols.
constexpr double ShortMove = 42;

// A symbol stands at a move's end when it is this close, in metres.
constexpr double SameSpot = 0.35;

// How far a symbol reaches from its centre, in pixels. movePath() uses it to stop a line at the
// symbol's edge, so a changed symbol size must show here too.
double symbolRadius(Shape shape)
{
    switch (shape) {
    case Shape::Attacker:
        return PlayerRadius;
    case Shape::Defender:
        return DefenderRadius;
    case Shape::Goalkeeper:
        return GoalkeeperHalf;
    case Shape::Coach:
        return CoachRadius;
    case Shape::Cone:
        return ConeRadius;
    case Shape::Ball:
        return BallRadius;
    case Shape::Balls:
        return 3 * BallRadius;
    }
    // The switch has no default, so a compiler can warn when a new shape lacks a case.
    return 0;
}

// Digits drawn as strokes on a 4 x 6 grid, for the step numbers on the moves.
// clang-format off
QList<QPolygonF> digitStrokes(int digit)
{
    // Here y grows downwards: 0 is the top of the digit and 6 its foot. Each polygon is one stroke
    // without lifting the pen, which is why 1 and 3 need two. The polygons are drawn open, so a
    // closed loop repeats its first point.
    switch (digit) {
    case 0: return {QPolygonF(QList<QPointF>{{2, 0}, {3.2, 0.4}, {3.9, 1.8}, {3.9, 4.2}, {3.2, 5.6}, {2, 6}, {0.8, 5.6},
                               {0.1, 4.2}, {0.1, 1.8}, {0.8, 0.4}, {2, 0}})};
    case 1: return {QPolygonF(QList<QPointF>{{0.8, 1.4}, {2.4, 0}, {2.4, 6}}), QPolygonF(QList<QPointF>{{1.2, 6}, {3.6, 6}})};
    case 2: return {QPolygonF(QList<QPointF>{{0.2, 1.2}, {1.2, 0}, {2.9, 0}, {3.9, 1.1}, {3.9, 2.2}, {0.2, 6},
                               {4, 6}})};
    case 3: return {QPolygonF(QList<QPointF>{{0.2, 0.9}, {1.1, 0}, {2.9, 0}, {3.8, 0.9}, {3.8, 1.9}, {2.8, 2.8},
                               {1.6, 2.8}}),
                    QPolygonF(QList<QPointF>{{2.8, 2.8}, {3.9, 3.8}, {3.9, 5.0}, {2.9, 6}, {1.1, 6}, {0.1, 5.1}})};
    case 4: return {QPolygonF(QList<QPointF>{{3, 6}, {3, 0}, {0, 4.2}, {4.2, 4.2}})};
    case 5: return {QPolygonF(QList<QPointF>{{3.8, 0}, {0.6, 0}, {0.2, 2.8}, {2.8, 2.5}, {4, 3.6}, {4, 4.9},
                               {2.9, 6}, {1.1, 6}, {0, 5.1}})};
    case 6: return {QPolygonF(QList<QPointF>{{3.4, 0}, {1.4, 1.1}, {0.1, 3.4}, {0.1, 4.9}, {1.1, 6}, {2.9, 6},
                               {3.9, 4.9}, {3.9, 3.8}, {2.9, 2.8}, {1.1, 2.8}, {0.1, 3.8}})};
    case 7: return {QPolygonF(QList<QPointF>{{0, 0}, {4, 0}, {1.6, 6}})};
    case 8: return {QPolygonF(QList<QPointF>{{2, 2.8}, {0.6, 2.1}, {0.6, 0.8}, {1.4, 0}, {2.6, 0}, {3.4, 0.8},
                               {3.4, 2.1}, {2, 2.8}, {0.2, 3.8}, {0.2, 5.2}, {1.1, 6}, {2.9, 6},
                               {3.8, 5.2}, {3.8, 3.8}, {2, 2.8}})};
    case 9: return {QPolygonF(QList<QPointF>{{0.6, 6}, {2.6, 4.9}, {3.9, 2.6}, {3.9, 1.1}, {2.9, 0}, {1.1, 0},
                               {0.1, 1.1}, {0.1, 2.2}, {1.1, 3.2}, {2.9, 3.2}, {3.9, 2.2}})};
    // Anything but 0 to 9 has no strokes and draws nothing.
    default: return {};
    }
}
// clang-format on

// Texts and labels are set in the font the program installs beside itself.
QFont drillFont(double pixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // If the font is not found, the hint asks for another sans serif one.
    font.setStyleHint(QFont::SansSerif);
    // setPixelSize() takes whole pixels and the cast cuts off the fraction. The sizes passed in
    // are all whole, so nothing is lost; a size such as 8.5 would become 8.
    font.setPixelSize(int(pixels));
    font.setBold(true);
    return font;
}

// Paints one panel into the part of the picture its view maps to. Positions come in metres and go
// through m_view.map(); sizes, gaps and lengths along a path are in pixels. The painter, view and
// panel are held by reference and must outlive the object.
class PanelPainter {
public:
    PanelPainter(QPainter &painter, const RinkView &view, const Panel &panel)
        : m_painter(painter)
        , m_view(view)
        , m_panel(panel)
        , m_symbols(panel.symbols())
    {
    }

    // What comes later covers what came before. The markings go over the zones so that the rink's
    // lines stay visible, and the symbols go over the moves. Badges have a loop of their own after
    // the symbols, since otherwise a later move or symbol could cross a number. Captions come
    // last.
    void paint()
    {
        m_view.paintFloor(m_painter);
        for (const QRectF &zone : m_panel.zones)
            m_view.paintArea(m_painter, zone, Palette::Zone);
        m_view.paintMarkings(m_painter);
        for (const Move &move : m_panel.moves)
            paintMove(move);
        for (const Marker &marker : m_symbols)
            paintMarker(marker);
        for (const Move &move : m_panel.moves) {
            // An order of zero means that the move carries no number.
            if (move.order > 0)
                paintBadge(move);
        }
        for (const Caption &caption : m_panel.captions)
            paintCaption(caption);
    }

private:
    // The first symbol closer than SameSpot is taken, so where two stand together the order of the
    // list decides.
    std::optional<Marker> markerAt(const QPointF &metres) const
    {
        for (const Marker &marker : m_symbols) {
            if (QLineF(marker.at, metres).length() < SameSpot)
                return marker;
        }
        return std::nullopt;
    }

    // Whether some move ends where this one starts. The move itself is among those compared, so
    // one that returns to its own start counts as well. Each move must have at least one point,
    // because first() and last() are undefined on an empty list.
    bool followsMove(const Move &move) const
    {
        for (const Move &other : m_panel.moves) {
            if (QLineF(other.points.last(), move.points.first()).length() < SameSpot)
                return true;
        }
        return false;
    }

    // The colour follows the symbol standing at the move's start. A move that starts at an
    // attacker, at another symbol or at an empty spot gets the common colour.
    QColor moveColour(const Move &move) const
    {
        const std::optional<Marker> from = markerAt(move.points.first());
        if (from && from->shape == Shape::Defender)
            return Palette::DefenderMove;
        if (from && from->shape == Shape::Goalkeeper)
            return Palette::GoalkeeperMove;
        return Palette::Move;
    }

    // The move's line in pixels, trimmed so that it leaves and reaches the symbols at its ends
    // at their edge.
    Polyline movePath(const Move &move) const
    {
        // The points are mapped before the line is built, so that the trimming below can be
        // measured in pixels.
        QList<QPointF> points;
        for (const QPointF &p : move.points)
            points.append(m_view.map(p));
        const Polyline whole =
            followsCurve(move.kind) ? Polyline::smooth(points) : Polyline::straight(points);
        // An attacker at the end gives 6.0 + 1.5 = 7.5 pixels, a defender 7.8 + 1.5 = 9.3, and an
        // empty spot 0.
        const auto gap = [&](const QPointF &end) {
            const std::optional<Marker> marker = markerAt(end);
            return marker ? symbolRadius(marker->shape) + Clearance : 0.0;
        };
        // A move that goes on from where another one ends starts clear of that one's head.
        double start = gap(move.points.first());
        // A symbol at the start already keeps the line clear, so these 3 pixels are used only
        // where none stands.
        if (start == 0 && followsMove(move))
            start = 2 * Clearance;
        // With attackers at both ends, a line of 100 pixels keeps the stretch from 7.5 to 92.5.
        return whole.section(start, whole.length() - gap(move.points.last()));
    }

    void paintMove(const Move &move)
    {
        // The pass is bowed after trimming, so the arch begins and ends exactly at the trimmed
        // ends.
        const Polyline path =
            move.kind == MoveKind::AirPass ? arched(movePath(move)) : movePath(move);
        const QColor colour = moveColour(move);
        const bool shot = move.kind == MoveKind::Shot;
        const double headLength = shot ? ShotHeadLength : HeadLength;
        // A move with no room for its head and a bit of line is left out: up to 8 pixels, or up to
        // 10 for a shot.
        if (path.length() <= headLength + 1)
            return;
        // The line stops inside the head, so that no gap shows between them.
        const Polyline line = path.section(0, path.length() - headLength + 1);

        // The painter copies the pen in setPen(), so each case below sets its dashes and width
        // first.
        QPen pen(colour, MovePen, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        m_painter.setBrush(Qt::NoBrush);
        switch (move.kind) {
        case MoveKind::Pass:
            // Dashes are measured in pen widths: with a pen of 1.7 they are about 5.8 pixels long
            // with gaps of 3.7.
            pen.setDashPattern({3.4, 2.2});
            m_painter.setPen(pen);
            m_painter.drawPolyline(QPolygonF(line.points()));
            break;
        case MoveKind::Run:
            m_painter.setPen(pen);
            m_painter.drawPolyline(QPolygonF(line.points()));
            break;
        case MoveKind::Dribble:
            m_painter.setPen(pen);
            m_painter.drawPolyline(QPolygonF(wave(line).points()));
            break;
        case MoveKind::Shot:
            // A shot is two thin lines, 1.8 pixels to each side of the path. Its head is 5.6 to
            // each side and so covers both their ends.
            pen.setWidthF(1.2);
            m_painter.setPen(pen);
            m_painter.drawPolyline(
                QPolygonF(line.shifted([](double) { return ShotGap; }).points()));
            m_painter.drawPolyline(
                QPolygonF(line.shifted([](double) { return -ShotGap; }).points()));
            break;
        case MoveKind::BackwardRun:
            m_painter.setPen(pen);
            m_painter.drawPolyline(QPolygonF(line.points()));
            paintTicks(line);
            break;
        case MoveKind::Screen:
            // A screen ends in a bar across its end, where the screening player stands.
            m_painter.setPen(pen);
            // The whole path is drawn, not the shortened line, because the bar takes the place of
            // the head; hence also the return instead of a break.
            m_painter.drawPolyline(QPolygonF(path.points()));
            paintBar(path, colour);
            return;
        case MoveKind::Turn:
            m_painter.setPen(pen);
            m_painter.drawPolyline(QPolygonF(line.points()));
            paintLoop(line);
            break;
        case MoveKind::AirPass:
            pen.setDashPattern({4.5, 2.2});
            pen.setWidthF(1.6);
            m_painter.setPen(pen);
            m_painter.drawPolyline(QPolygonF(line.points()));
            break;
        }
        // The head gets the full path, since its tip belongs at the path's end and not at the end
        // of the shortened line.
        paintHead(path, colour, headLength, shot ? ShotHeadHalfWidth : HeadHalfWidth);
    }

    // The ball's flight, bowed to the left of the way it goes.
    static Polyline arched(const Polyline &line)
    {
        const double length = line.length();
        // From 50 pixels on the bow is 9 high; a shorter pass gets a flatter one, 5.4 for 30
        // pixels.
        const double height = std::min(LobHeight, length * 0.18);
        // The sine is zero at both ends, so the flight still starts and lands on the path. The
        // clamp keeps a distance slightly past the length from bending it to the other side.
        return line.shifted([=](double s) {
            return height * std::sin(std::numbers::pi * std::clamp(s / length, 0.0, 1.0));
        });
    }

    // Short bars across the line: a player running backwards.
    void paintTicks(const Polyline &line)
    {
        // On a line of 30 pixels the bars stand at 6, 12, 18 and 24. The last 2 pixels stay free
        // because the head covers the end of the line.
        for (double s = TickSpacing; s < line.length() - 2; s += TickSpacing) {
            const QPointF p = line.pointAt(s);
            const QPointF d = line.directionAt(s);
            // The direction turned by a quarter: for a line going right it points up on the
            // screen, which is to the left of the way. The other methods build their normals the
            // same way.
            const QPointF n(d.y(), -d.x());
            m_painter.drawLine(p - n * TickHalf, p + n * TickHalf);
        }
    }

    void paintBar(const Polyline &path, const QColor &colour)
    {
        const QPointF end = path.pointAt(path.length());
        // Asked just before the end, so that the last stretch of the path gives the direction.
        const QPointF d = path.directionAt(path.length() - 0.01);
        const QPointF n(d.y(), -d.x());
        m_painter.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::FlatCap));
        m_painter.drawLine(end - n * ScreenBarHalf, end + n * ScreenBarHalf);
    }

    // A small loop before the head: the player turns about.
    void paintLoop(const Polyline &line)
    {
        // paintMove() lets through lines of little more than 2 pixels, shorter than the radius, so
        // the position is held at the line's start.
        const double at = std::max(0.0, line.length() - TurnLoopRadius);
        const QPointF p = line.pointAt(at);
        const QPointF d = line.directionAt(at);
        const QPointF n(d.y(), -d.x());
        m_painter.setBrush(Qt::NoBrush);
        // The centre lies one radius off the line, so the circle touches the line at p instead of
        // sitting on top of it.
        m_painter.drawEllipse(p + n * TurnLoopRadius, TurnLoopRadius, TurnLoopRadius);
    }

    // Whole waves that calm down to a straight end before the head.
    static Polyline wave(const Polyline &line)
    {
        // The lines paintMove() passes in are longer than 2 pixels, so this is above zero and the
        // divisions below are sound.
        const double end = line.length() - 2;
        // The wave length is stretched to fit a whole number of waves. A line of 40 pixels has 38
        // to fill: 38 / 7.5 rounds to 5 waves of 7.6 pixels each. The sine is then back at zero
        // where the straight end begins, and the line makes no jump.
        const double waves = std::max(1.0, std::round(end / WaveLength));
        const double length = end / waves;
        return line.shifted([=](double s) {
            return s >= end ? 0.0 : WaveAmplitude * std::sin(2 * std::numbers::pi * s / length);
        });
    }

    // A filled triangle with its tip at the path's end. It lies straight along the direction
    // there, even when the path itself curves.
    void paintHead(const Polyline &path, const QColor &colour, double length, double halfWidth)
    {
        const QPointF tip = path.pointAt(path.length());
        const QPointF direction = path.directionAt(path.length() - 0.01);
        const QPointF normal(direction.y(), -direction.x());
        const QPointF base = tip - direction * length;
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(colour);
        m_painter.drawPolygon(
            QPolygonF(QList<QPointF>{tip, base + normal * halfWidth, base - normal * halfWidth}));
    }

    void paintMarker(const Marker &marker)
    {
        paintSymbol(marker);
        // A label on a shape that takes none is passed over without an error.
        if (!marker.label.isEmpty() && Marker::takesLabel(marker.shape))
            paintLabel(marker);
    }

    // A player's letter or number, in the middle of the symbol, light on the dark players and
    // dark on the yellow goalkeeper.
    void paintLabel(const Marker &marker)
    {
        // Pixel rows grow downwards, so a defender facing up has the label moved down by 7.8 *
        // 0.22, about 1.7 pixels, and one facing down has it moved up by as much.
        QPointF c = m_view.map(marker.at);
        // A triangle's middle is nearer its base.
        if (marker.shape == Shape::Defender)
            c.ry() += (marker.facingUp ? 1.0 : -1.0) * DefenderRadius * 0.22;
        const double pixels = marker.label.size() > 1 ? TwoLetterLabelPixels : LabelPixels;
        const QColor colour =
            marker.shape == Shape::Goalkeeper ? Palette::GoalkeeperEdge : Palette::Paper;
        paintText(marker.label, c, pixels, colour, std::nullopt);
    }

    void paintCaption(const Caption &caption)
    {
        // The size is used as an index, so the enum's values must run from 0 to 2 in the order of
        // CaptionPixels. The caption's position is the middle of its text.
        paintText(caption.text, m_view.map(caption.at), CaptionPixels[int(caption.size)],
                  Palette::Move, Palette::Paper);
    }

    // Text is filled as outlines, so that it scales with the editor's zoom just as the lines do.
    void paintText(const QString &text, const QPointF &centre, double pixels, const QColor &colour,
                   const std::optional<QColor> &halo)
    {
        QPainterPath path;
        // The text is laid out at the origin first, because its box is known only afterwards.
        // Centring that box puts the visible shape of the letters on the point, not their
        // baseline.
        path.addText(QPointF(0, 0), drillFont(pixels), text);
        const QRectF box = path.boundingRect();
        path.translate(centre - box.center());
        if (halo) {
            // The halo goes first. Its pen runs along the middle of the outline, so 1.3 pixels
            // show outside the letters and the fill below covers the inner half.
            m_painter.setPen(QPen(*halo, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawPath(path);
        }
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(colour);
        m_painter.drawPath(path);
    }

    void paintSymbol(const Marker &marker)
    {
        const QPointF c = m_view.map(marker.at);
        switch (marker.shape) {
        case Shape::Attacker:
            paintDisc(c, PlayerRadius, Palette::Attacker, Palette::AttackerEdge);
            break;
        case Shape::Defender:
            // The flag is turned round here: the marker says facing up, the method asks for facing
            // down.
            paintDefender(c, !marker.facingUp);
            break;
        case Shape::Goalkeeper:
            m_painter.setPen(QPen(Palette::GoalkeeperEdge, SymbolPen));
            m_painter.setBrush(Palette::Goalkeeper);
            m_painter.drawRoundedRect(QRectF(c - QPointF(GoalkeeperHalf, GoalkeeperHalf),
                                             QSizeF(2 * GoalkeeperHalf, 2 * GoalkeeperHalf)),
                                      1.5, 1.5);
            break;
        case Shape::Coach:
            paintCoach(c);
            break;
        case Shape::Cone:
            paintDisc(c, ConeRadius, Palette::Cone, Palette::ConeEdge);
            paintDisc(c, 1.1, Palette::Paper, Palette::Paper);
            break;
        case Shape::Ball:
            paintBall(c);
            break;
        case Shape::Balls:
            // Rows of three, two and one ball, from the bottom up. Neighbours in a row are 4.6
            // pixels apart, one ball's diameter, and the light rim of each later ball keeps it
            // distinct from those already painted.
            for (const QPointF &offset :
                 {QPointF(-4.6, 2.6), QPointF(0, 2.6), QPointF(4.6, 2.6), QPointF(-2.3, -1.3),
                  QPointF(2.3, -1.3), QPointF(0, -5.2)})
                paintBall(c + offset);
            break;
        }
    }

    void paintDisc(const QPointF &centre, double radius, const QColor &fill, const QColor &edge)
    {
        // The edge is drawn along the middle of the circle's line, so the disc reaches half a
        // pixel beyond its radius.
        m_painter.setPen(QPen(edge, SymbolPen));
        m_painter.setBrush(fill);
        m_painter.drawEllipse(centre, radius, radius);
    }

    void paintDefender(const QPointF &centre, bool facingDown)
    {
        QPolygonF triangle;
        for (int corner = 0; corner < 3; ++corner) {
            // With y growing downwards, 90 degrees points down and -90 up. The first corner is
            // therefore the one that shows which way the defender faces.
            const double angle = (facingDown ? 90.0 : -90.0) + corner * 120.0;
            const double a = angle * std::numbers::pi / 180;
            triangle.append(centre + QPointF(std::cos(a), std::sin(a)) * DefenderRadius);
        }
        // The mitre join keeps the corners of the triangle sharp.
        m_painter.setPen(
            QPen(Palette::DefenderEdge, SymbolPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        m_painter.setBrush(Palette::Defender);
        m_painter.drawPolygon(triangle);
    }

    void paintCoach(const QPointF &centre)
    {
        paintDisc(centre, CoachRadius, Palette::Coach, Palette::Coach);
        m_painter.setPen(QPen(Palette::Paper, 1.6, Qt::SolidLine, Qt::FlatCap));
        // Two strokes make a light T on the disc: a bar 6 pixels wide and a stem down from its
        // middle.
        m_painter.drawLine(centre + QPointF(-3, -3), centre + QPointF(3, -3));
        m_painter.drawLine(centre + QPointF(0, -3), centre + QPointF(0, 3.6));
    }

    void paintBall(const QPointF &centre)
    {
        // A light disc below the ball gives it a rim, which sets it off from lines and other
        // balls.
        paintDisc(centre, BallRadius + 0.8, Palette::Paper, Palette::Paper);
        paintDisc(centre, BallRadius, Palette::Ball, Palette::Ball);
    }

    void paintBadge(const Move &move)
    {
        // The same trimmed path as in paintMove(), so the badge is placed by the visible part of
        // the move.
        const Polyline path = movePath(move);
        const double middle = path.length() * 0.45;
        QPointF centre = path.pointAt(middle);
        // On a short move the number would hide the line, so it goes beside it.
        if (path.length() < ShortMove) {
            const QPointF d = path.directionAt(middle);
            // The badge moves to the left of the way by 8 + 2.5 = 10.5 pixels, which leaves a
            // narrow gap between the line and its circle.
            centre += QPointF(d.y(), -d.x()) * (BadgeRadius + 2.5);
        }
        const QColor colour = moveColour(move);
        paintDisc(centre, BadgeRadius, Palette::Paper, colour);
        m_painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_painter.setBrush(Qt::NoBrush);
        // Splits orders up to 99: 12 becomes 1 and 2.
        const QList<int> digits =
            move.order > 9 ? QList<int>{move.order / 10, move.order % 10} : QList<int>{move.order};
        const double xScale = digits.size() > 1 ? TwoDigitWidth : DigitScale;
        // One digit is 4 * 1.5 = 6 pixels wide; two take 2 * 4 * 1.05 + 1.2 = 9.6, which still
        // fits the badge of 16.
        const double width = digits.size() * 4 * xScale + (digits.size() - 1) * DigitGap;
        // The top left corner of the number: half its width to the left and half its height, 4.5
        // pixels, up.
        QPointF corner = centre - QPointF(width / 2, 3.0 * DigitScale);
        for (const int digit : digits) {
            for (const QPolygonF &stroke : digitStrokes(digit)) {
                QPolygonF placed;
                for (const QPointF &p : stroke)
                    placed.append(corner + QPointF(p.x() * xScale, p.y() * DigitScale));
                m_painter.drawPolyline(placed);
            }
            corner.rx() += 4 * xScale + DigitGap;
        }
    }

    QPainter &m_painter;
    const RinkView &m_view;
    const Panel &m_panel;
    // Taken once in the constructor, because markerAt() searches the list for the ends of each
    // move.
    const QList<Marker> m_symbols;
};

QImage blankPicture()
{
    QImage image(DrillPicture::Size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it must be filled before anything is painted. The
    // fill also gives the colour of what the panels leave uncovered.
    image.fill(Palette::Paper);
    return image;
}

} // namespace

QImage DrillPicture::render(const Drill &drill)
{
    QImage image = blankPicture();
    QPainter painter(&image);
    paint(painter, drill);
    return image;
}

// Draws in the coordinates of a picture of Size, so another scale has to come from the painter's
// transform. The painter's render hint, pen and brush are not put back; a caller that needs them
// must save them.
void DrillPicture::paint(QPainter &painter, const Drill &drill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<RinkView> views = RinkView::forLayout(drill.layout, Size);
    // Panels and views are paired by index. Panels beyond the layout's views are not drawn, and a
    // view without a panel does not even get its floor.
    for (qsizetype i = 0; i < drill.panels.size() && i < views.size(); ++i)
        PanelPainter(painter, views[i], drill.panels[i]).paint();
}

// These are the views paint() uses, so positions mapped through them agree with the picture.
QList<RinkView> DrillPicture::views(RinkLayout layout)
{
    return RinkView::forLayout(layout, Size);
}

QImage DrillPicture::renderEmpty()
{
    QImage image = blankPicture();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The view is copied out, because the list it comes from is a temporary that ends with this
    // statement.
    const RinkView view = RinkView::forLayout(RinkLayout::Full, Size).first();
    view.paintFloor(painter);
    view.paintMarkings(painter);
    return image;
}
