// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/DrillAnimation.h"

#include "drill/Polyline.h"

#include <QLineF>

#include <algorithm>

namespace {

// A symbol stands at a move's start this close, as the drawing decides it.
constexpr double SameSpot = 0.35;
// A ball this close to where a pass, shot or dribble starts is the one played.
constexpr double BallReach = 1.2;

bool carriesPlayer(MoveKind kind)
{
    return kind == MoveKind::Run || kind == MoveKind::Dribble || kind == MoveKind::BackwardRun ||
           kind == MoveKind::Turn || kind == MoveKind::Screen;
}

bool carriesBall(MoveKind kind)
{
    return kind == MoveKind::Pass || kind == MoveKind::Shot || kind == MoveKind::Dribble ||
           kind == MoveKind::AirPass;
}

bool isPlayer(Shape shape)
{
    return shape == Shape::Attacker || shape == Shape::Defender || shape == Shape::Goalkeeper ||
           shape == Shape::Coach;
}

Polyline pathOf(const Move &move)
{
    return followsCurve(move.kind) ? Polyline::smooth(move.points)
                                   : Polyline::straight(move.points);
}

// The move drawn to the given share of its length.
Move partOf(const Move &move, double share)
{
    if (share >= 1)
        return move;
    const Polyline path = pathOf(move);
    Move part = move;
    part.points = path.section(0, path.length() * share).points();
    if (part.points.size() < 2)
        part.points = {move.points.first(), move.points.first()};
    part.order = 0;
    return part;
}

} // namespace

DrillAnimation::DrillAnimation(const Drill &drill)
    : m_drill(drill)
{
    for (const Panel &panel : drill.panels) {
        for (const Move &move : panel.moves) {
            if (move.order > 0 && !m_orders.contains(move.order))
                m_orders.append(move.order);
        }
    }
    std::sort(m_orders.begin(), m_orders.end());
}

Drill DrillAnimation::at(double time) const
{
    Drill frame = m_drill;
    for (qsizetype p = 0; p < frame.panels.size(); ++p) {
        const Panel &source = m_drill.panels[p];
        Panel &panel = frame.panels[p];
        panel.moves.clear();
        for (const Move &move : source.moves) {
            if (move.order == 0)
                panel.moves.append(move);
        }
        for (qsizetype step = 0; step < m_orders.size(); ++step) {
            const double share = std::clamp(time - double(step), 0.0, 1.0);
            if (share <= 0)
                break;
            // Where the symbols stand as the step begins.
            const QList<Marker> before = panel.markers;
            for (const Move &move : source.moves) {
                if (move.order != m_orders[step])
                    continue;
                const Move part = partOf(move, share);
                panel.moves.append(part);
                const QPointF start = move.points.first();
                const QPointF now = part.points.last();
                for (qsizetype m = 0; m < before.size(); ++m) {
                    const Marker &marker = before[m];
                    if (marker.isQueue())
                        continue;
                    const double distance = QLineF(marker.at, start).length();
                    if (isPlayer(marker.shape) && carriesPlayer(move.kind) && distance < SameSpot)
                        panel.markers[m].at = now;
                    else if (marker.shape == Shape::Ball && carriesBall(move.kind) &&
                             distance < BallReach)
                        // A dribbled ball keeps its place beside the stick; a passed one flies
                        // from there onto the line.
                        panel.markers[m].at =
                            now + (marker.at - start) *
                                      (move.kind == MoveKind::Dribble ? 1.0 : 1.0 - share);
                }
            }
        }
    }
    return frame;
}
