#pragma once

#include "Spline.h"

#include <QPointF>
#include <QVector>

#include <vector>

namespace Geom {

enum class Side { Upper, Lower };

// A section outline splined on its polygon length (x(s), y(s)), as XFoil splines its outlines, with
// the leading edge and the chordwise look-ups the operations share. The chordwise look-ups assume
// the chord already lies along x from 0 to 1 (a normalised outline).
class Contour
{
public:
    explicit Contour(const QVector<QPointF>& points);

    const QVector<QPointF>& points() const { return m_points; }
    int size() const { return int(m_points.size()); }
    double knot(int i) const { return m_s[i]; } // spline parameter at point i
    double length() const { return m_s.back(); }

    QPointF at(double s) const { return {m_x.value(s), m_y.value(s)}; }
    QPointF tangent(double s) const { return {m_x.slope(s), m_y.slope(s)}; }
    QPointF second(double s) const { return {m_x.second(s), m_y.second(s)}; }

    // Where the tangent is normal to the line to the trailing edge: the point farthest from it.
    double leadingEdge() const { return m_le; }
    QPointF trailingEdge() const { return (m_points.front() + m_points.back()) / 2; }
    Side side(int i) const { return m_s[i] <= m_le ? Side::Upper : Side::Lower; }

    // Parameter on a side where x(s) = x; the side's end when x lies beyond it.
    double paramAtX(double x, Side side) const;
    // y of a side at x; beyond the side's trailing-edge end, along its end tangent.
    double yAt(double x, Side side) const;

    // True length along the curve from the first point to s, and back.
    double arcLength(double s) const;
    double paramAtArcLength(double a) const;
    double totalArcLength() const { return m_arc.back(); }

private:
    double findLeadingEdge() const;
    double arcWithin(int interval, double from, double to) const;

    QVector<QPointF> m_points;
    std::vector<double> m_s;
    Spline m_x;
    Spline m_y;
    double m_le = 0;
    std::vector<double> m_arc; // true arc length at each knot
};

} // namespace Geom
