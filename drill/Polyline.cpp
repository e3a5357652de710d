// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/Polyline.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

// Paths are kept as two parallel lists, the points and the length travelled up to each. The
// constructor fills both, dropping repeated points, so lengths strictly grow and lookups by
// distance can divide by a span. Queries find their segment with segmentAt and interpolate inside
// it, while smooth and section build new point runs and pass them through the same constructor.
constexpr int StepsPerSpan = 32;

QPointF catmullRom(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3,
                   double t)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    // At t = 0 this yields p1 and at t = 1 p2, so the curve passes through the given points; p0
    // and p3 only shape the tangents.
    return 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                  (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
}

} // namespace

Polyline::Polyline(const QList<QPointF> &points)
{
    for (const QPointF &p : points) {
        if (!m_points.isEmpty() && p == m_points.last())
            continue;
        m_lengths.append(
            m_points.isEmpty() ? 0.0 : m_lengths.last() + QLineF(m_points.last(), p).length());
        m_points.append(p);
    }
}

Polyline Polyline::straight(const QList<QPointF> &points)
{
    return Polyline(points);
}

Polyline Polyline::smooth(const QList<QPointF> &points)
{
    if (points.size() < 3)
        return Polyline(points);
    QList<QPointF> dense;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        // The ends are mirrored so that the curve leaves and reaches them in the line of its
        // neighbour point.
        const QPointF p0 = i > 0 ? points[i - 1] : 2 * points[0] - points[1];
        const QPointF p3 = i + 2 < points.size() ? points[i + 2] : 2 * points[i + 1] - points[i];
        for (int step = 0; step < StepsPerSpan; ++step)
            dense.append(catmullRom(p0, points[i], points[i + 1], p3, double(step) / StepsPerSpan));
    }
    // Each span stops one step short of its end, so the final point is added here: three points
    // give 2 * 32 + 1 = 65.
    dense.append(points.last());
    return Polyline(dense);
}

qsizetype Polyline::segmentAt(double distance) const
{
    // With lengths 0, 10, 25, distance 10 gives segment 1 and distance 25 is clamped back to it.
    // Callers must first ensure two points, or the clamp's range is inverted.
    const auto after = std::upper_bound(m_lengths.cbegin(), m_lengths.cend(), distance);
    const qsizetype index = std::distance(m_lengths.cbegin(), after) - 1;
    return std::clamp<qsizetype>(index, 0, m_points.size() - 2);
}

QPointF Polyline::pointAt(double distance) const
{
    if (m_points.size() < 2)
        return m_points.value(0);
    const qsizetype i = segmentAt(distance);
    const double span = m_lengths[i + 1] - m_lengths[i];
    const double t = std::clamp((distance - m_lengths[i]) / span, 0.0, 1.0);
    return m_points[i] + (m_points[i + 1] - m_points[i]) * t;
}

QPointF Polyline::directionAt(double distance) const
{
    if (m_points.size() < 2)
        return QPointF(1, 0);
    const qsizetype i = segmentAt(distance);
    const QPointF d = m_points[i + 1] - m_points[i];
    return d / std::hypot(d.x(), d.y());
}

QPointF Polyline::normalAt(double distance) const
{
    const QPointF d = directionAt(distance);
    // Since y grows downwards, travel to the right (1, 0) gives (0, -1), up in the picture.
    return QPointF(d.y(), -d.x());
}

Polyline Polyline::section(double from, double to) const
{
    QList<QPointF> points{pointAt(from)};
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        // Strict comparisons leave out points at the cuts, which pointAt supplies.
        if (m_lengths[i] > from && m_lengths[i] < to)
            points.append(m_points[i]);
    }
    points.append(pointAt(to));
    return Polyline(points);
}
