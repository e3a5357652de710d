// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>

// A path in pixels as a dense run of points, measured by its length: moves are trimmed at the
// symbols they start and end at, and waved or doubled along their normal.
class Polyline {
public:
    // Straight segments through the points.
    static Polyline straight(const QList<QPointF> &points);
    // A smooth curve through the points (Catmull-Rom).
    static Polyline smooth(const QList<QPointF> &points);

    double length() const { return m_lengths.isEmpty() ? 0.0 : m_lengths.last(); }
    QPointF pointAt(double distance) const;
    // The unit direction of travel at the distance.
    QPointF directionAt(double distance) const;

    // The part between the two distances.
    Polyline section(double from, double to) const;
    // The path moved sideways, at every point, by offset(distance) along the left normal.
    template <typename Offset> Polyline shifted(Offset offset) const
    {
        QList<QPointF> points;
        for (double s = 0; s < length(); s += Step)
            points.append(pointAt(s) + normalAt(s) * offset(s));
        points.append(pointAt(length()) + normalAt(length()) * offset(length()));
        return Polyline(points);
    }

    const QList<QPointF> &points() const { return m_points; }

private:
    explicit Polyline(const QList<QPointF> &points);
    QPointF normalAt(double distance) const;
    qsizetype segmentAt(double distance) const;

    static constexpr double Step = 0.5;

    QList<QPointF> m_points;
    QList<double> m_lengths; // the length up to each point
};
