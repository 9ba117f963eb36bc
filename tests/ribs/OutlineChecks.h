#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <numbers>

// Measures of closed outlines for the rib tests: distances, crossings, turns.
namespace OutlineChecks {

// Distances are checked to this, mm.
constexpr double Tolerance = 0.02;

inline QVector<QPointF> scaled(QVector<QPointF> loop, double factor)
{
    for (QPointF& p : loop)
        p *= factor;
    return loop;
}

// p turned by `degrees` counterclockwise about pivot.
inline QPointF turned(QPointF p, QPointF pivot, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    const QPointF d = p - pivot;
    return pivot +
           QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
}

inline QVector<QPointF> turned(QVector<QPointF> loop, QPointF pivot, double degrees)
{
    for (QPointF& p : loop)
        p = turned(p, pivot, degrees);
    return loop;
}

inline double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// Distance from p to the closed outline through the points.
inline double distanceToOutline(QPointF p, const QVector<QPointF>& outline)
{
    double nearest = INFINITY;
    for (int i = 0; i < outline.size(); ++i)
        nearest = std::min(nearest, distanceToSegment(p, outline[i], outline[(i + 1) % outline.size()]));
    return nearest;
}

// Distance between two closed outlines that do not cross: from each one's points to the other's
// edges.
inline double distanceBetween(const QVector<QPointF>& a, const QVector<QPointF>& b)
{
    double nearest = INFINITY;
    for (const QPointF& p : a)
        nearest = std::min(nearest, distanceToOutline(p, b));
    for (const QPointF& p : b)
        nearest = std::min(nearest, distanceToOutline(p, a));
    return nearest;
}

inline double signedArea(const QVector<QPointF>& outline)
{
    double sum = 0;
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2;
}

// Where the vertical line at x crosses the closed outline, lowest first.
inline QVector<double> crossings(const QVector<QPointF>& outline, double x)
{
    QVector<double> ys;
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
        if ((a.x() <= x) != (b.x() <= x))
            ys.append(a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    }
    std::sort(ys.begin(), ys.end());
    return ys;
}

inline bool inside(QPointF p, const QVector<QPointF>& outline)
{
    const QVector<double> ys = crossings(outline, p.x());
    return std::count_if(ys.begin(), ys.end(), [&](double y) { return y > p.y(); }) % 2 == 1;
}

inline bool crosses(QPointF a, QPointF b, QPointF c, QPointF d)
{
    const auto side = [](QPointF o, QPointF p, QPointF q) {
        return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Crossings between edges of the closed outline that share no point.
inline int selfCrossings(const QVector<QPointF>& outline)
{
    const int n = int(outline.size());
    int count = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (crosses(outline[i], outline[i + 1], outline[j], outline[(j + 1) % n]))
                ++count;
        }
    }
    return count;
}

// Points of `cut` that are not on `whole`: the inner corners of what was cut away.
inline QVector<QPointF> newCorners(const QVector<QPointF>& cut, const QVector<QPointF>& whole)
{
    QVector<QPointF> corners;
    for (const QPointF& p : cut) {
        if (distanceToOutline(p, whole) > 0.005)
            corners.append(p);
    }
    return corners;
}

// Whether one of the points is within the tolerance of `expected`.
inline bool hasPointNear(const QVector<QPointF>& points, QPointF expected)
{
    return std::any_of(points.begin(), points.end(), [&](QPointF p) {
        return std::hypot(p.x() - expected.x(), p.y() - expected.y()) <= Tolerance;
    });
}

inline QString describe(const QVector<QPointF>& points)
{
    QStringList parts;
    for (const QPointF& p : points)
        parts << QString("(%1, %2)").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
    return parts.join(' ');
}

} // namespace OutlineChecks
