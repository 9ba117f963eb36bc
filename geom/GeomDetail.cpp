/*
 * Checks a point loop and brings it into the chord frame, then measures and rebuilds contours in
 * that frame: check refuses short or non-finite loops, and normalise turns the loop
 * counterclockwise, finds the leading edge on a spline, then rotates and scales so the leading
 * edge lands at (0, 0) and the trailing-edge midpoint at (1, 0). prepare runs the two in that
 * order; measureNormalised, unstretch and rebuild work on x from 0 to 1.
 */
#include "GeomDetail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Geom::detail {

double signedArea(const QVector<QPointF>& loop)
{
    double sum = 0;
    for (int i = 0; i < loop.size(); ++i) {
        const QPointF a = loop[i], b = loop[(i + 1) % loop.size()];
        // Shoelace sum; the modulo closes the loop from the last point back to the first.
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2;
}

Frame normalise(const QVector<QPointF>& loop)
{
    if (loop.size() < SplinePoints) {
        throw GeometryError(
            QString("Contour de %1 points : il en faut au moins %2").arg(loop.size()).arg(SplinePoints));
    }
    Frame frame{loop};
    QVector<QPointF>& points = frame.points;
    // A clockwise loop is reversed before the spline is built, so the leading edge and sides are
    // found on a counterclockwise order whatever the input order.
    if (signedArea(points) < 0)
        std::reverse(points.begin(), points.end());
    const Contour contour(points);
    const QPointF le = contour.at(contour.leadingEdge());
    const QPointF te = contour.trailingEdge();
    frame.chord = std::hypot(te.x() - le.x(), te.y() - le.y());
    double extent = 0;
    for (const QPointF& p : points)
        extent = std::max(extent, std::hypot(p.x() - te.x(), p.y() - te.y()));
    // Comparing with the farthest point from the trailing edge makes the test independent of the
    // loop's units; the negated form also refuses a NaN chord.
    if (!(frame.chord > 1e-9 * extent))
        throw GeometryError("Corde nulle : le bord d'attaque et le bord de fuite sont confondus");
    // Cosine and sine of the chord's angle; the loop turns by minus that angle and scales by the
    // chord, e.g. leading edge (0, 0), trailing edge (2, 2): c = s = 0.707, chord 2.83, and (2, 2)
    // maps to (1, 0).
    const double c = (te.x() - le.x()) / frame.chord, s = (te.y() - le.y()) / frame.chord;
    for (QPointF& p : points) {
        const QPointF d = p - le;
        p = QPointF(d.x() * c + d.y() * s, d.y() * c - d.x() * s) / frame.chord;
    }
    return frame;
}

void check(const QVector<QPointF>& loop, int minimumPoints)
{
    if (loop.size() < minimumPoints) {
        throw GeometryError(
            QString("Contour de %1 points : il en faut au moins %2").arg(loop.size()).arg(minimumPoints));
    }
    for (int i = 0; i < loop.size(); ++i) {
        if (!std::isfinite(loop[i].x()) || !std::isfinite(loop[i].y()))
            throw GeometryError(QString("Point %1 du contour : coordonnées non définies").arg(i + 1));
    }
}

QVector<QPointF> prepare(const QVector<QPointF>& loop, int minimumPoints)
{
    check(loop, minimumPoints);
    return normalise(loop).points;
}

Measures measureNormalised(const Contour& contour)
{
    Measures m;
    double camberSize = 0;
    for (int i = 0; i < contour.size(); ++i) {
        const QPointF p = contour.points()[i];
        const Side other = contour.side(i) == Side::Upper ? Side::Lower : Side::Upper;
        // The opposite surface at the same x gives the local thickness and the mean-line point;
        // camber is kept by size but keeps its sign.
        const double opposite = contour.yAt(p.x(), other);
        const double t = std::abs(p.y() - opposite);
        const double c = (p.y() + opposite) / 2;
        if (t > m.thickness) {
            m.thickness = t;
            m.thicknessX = p.x();
        }
        if (std::abs(c) > camberSize) {
            camberSize = std::abs(c);
            m.camber = c;
            m.camberX = p.x();
        }
    }
    return m;
}

QVector<double> cosineStations(int count)
{
    QVector<double> x(count);
    for (int k = 0; k < count; ++k)
        x[k] = (1 - std::cos(std::numbers::pi * k / (count - 1))) / 2;
    x[0] = 0;
    x[count - 1] = 1;
    return x;
}

double unstretch(double x, double from, double to)
{
    if (from == to)
        return x;
    // Below `to`, x scales back onto 0..from; above it, to..1 maps onto from..1, e.g. from 0.3, to
    // 0.4: 0.2 gives 0.15 and 0.7 gives 0.65.
    if (x <= to)
        return to > 0 ? x * from / to : x;
    return from + (x - to) * (1 - from) / (1 - to);
}

QVector<QPointF> rebuild(const Contour& contour, const std::function<double(double)>& camber,
                         const std::function<double(double)>& halfThickness)
{
    QVector<QPointF> out;
    out.reserve(contour.size());
    for (int i = 0; i < contour.size(); ++i) {
        const double x = contour.points()[i].x();
        const double t = halfThickness(x);
        // Each point keeps its x and its side; upper adds the half-thickness, lower subtracts it.
        out.append({x, camber(x) + (contour.side(i) == Side::Upper ? t : -t)});
    }
    return out;
}

} // namespace Geom::detail
