#include "SectionGeometry.h"

#include "Contour.h"
#include "Decimal.h"
#include "GeomDetail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Geom {

namespace {

// Stations, blends and repanelling stay within what a drawing or a cutter can use.
constexpr int MaximumPoints = 1000;

// Share of the cosine in the repanelling spacing; the rest is uniform, so that a few points still
// reach the middle of the surfaces.
constexpr double CosineShare = 0.9;
// Passes that slide the repanelled points onto their share of the length of their own curve.
constexpr int RepanelPasses = 8;

void checkCount(const char* what, int count)
{
    if (count < MinimumPoints || count > MaximumPoints) {
        throw GeometryError(QString("%1 %2 : doit être compris entre %3 et %4")
                                .arg(QString::fromUtf8(what))
                                .arg(count)
                                .arg(MinimumPoints)
                                .arg(MaximumPoints));
    }
}

// The point on the origin of a loop already in its chord frame, as repanel leaves it: its leading
// edge. A spline through few points need not put its own nose exactly there, and finding it again
// would turn the section a little each time it is repanelled. -1 for any other loop.
int leadingEdgePoint(const QVector<QPointF>& loop)
{
    constexpr double Tolerance = 1e-12;
    const QPointF te = (loop.first() + loop.last()) / 2;
    if (std::abs(te.x() - 1) > Tolerance || std::abs(te.y()) > Tolerance || detail::signedArea(loop) <= 0)
        return -1;
    for (int i = 1; i + 1 < loop.size(); ++i) {
        if (std::abs(loop[i].x()) <= Tolerance && std::abs(loop[i].y()) <= Tolerance)
            return i;
    }
    return -1;
}

} // namespace

QVector<QPointF> normalised(const QVector<QPointF>& loop)
{
    return detail::normalise(loop).points;
}

Measures measure(const QVector<QPointF>& loop)
{
    detail::check(loop, detail::SplinePoints);
    const detail::Frame frame = detail::normalise(loop);
    Measures m = detail::measureNormalised(Contour(frame.points));
    m.chord = frame.chord;
    return m;
}

Surfaces resample(const QVector<QPointF>& loop, int stations)
{
    checkCount("Nombre de stations", stations);
    const Contour contour(detail::prepare(loop));
    Surfaces s;
    s.x = detail::cosineStations(stations);
    for (double x : s.x) {
        s.upper.append(contour.yAt(x, Side::Upper));
        s.lower.append(contour.yAt(x, Side::Lower));
    }
    return s;
}

QVector<QPointF> toLoop(const Surfaces& surfaces)
{
    const int n = int(surfaces.x.size());
    if (n < 2 || surfaces.upper.size() != n || surfaces.lower.size() != n)
        throw GeometryError(QString("Surfaces de %1 stations : incomplètes").arg(n));
    QVector<QPointF> loop;
    loop.reserve(2 * n - 1);
    for (int k = n - 1; k >= 0; --k)
        loop.append({surfaces.x[k], surfaces.upper[k]});
    for (int k = 1; k < n; ++k)
        loop.append({surfaces.x[k], surfaces.lower[k]});
    return loop;
}

QVector<QPointF> blend(const QVector<QPointF>& a, const QVector<QPointF>& b, double fraction, int stations)
{
    if (!(fraction >= 0 && fraction <= 1)) {
        throw GeometryError(QString("Proportion du mélange %1 % : doit être comprise entre 0 et 100 %")
                                .arg(Decimal::brief(fraction * 100)));
    }
    const Surfaces sa = resample(a, stations);
    const Surfaces sb = resample(b, stations);
    Surfaces mix = sa;
    for (int k = 0; k < stations; ++k) {
        mix.upper[k] = sa.upper[k] + fraction * (sb.upper[k] - sa.upper[k]);
        mix.lower[k] = sa.lower[k] + fraction * (sb.lower[k] - sa.lower[k]);
    }
    return toLoop(mix);
}

QVector<QPointF> repanel(const QVector<QPointF>& loop, int points)
{
    checkCount("Nombre de points", points);
    detail::check(loop, MinimumPoints);
    const int nose = leadingEdgePoint(loop);
    const Contour contour(nose < 0 ? detail::normalise(loop).points : loop);
    const double le = nose < 0 ? contour.leadingEdge() : contour.knot(nose);
    // Spacing by true length along the curve, not by the spline's parameter (the polygon length
    // through the original points), each surface on its own from the leading edge.
    const double upperLength = contour.arcLength(le);
    const double lowerLength = contour.totalArcLength() - upperLength;
    const auto spacing = [](double t) {
        return (1 - CosineShare) * t + CosineShare * (1 - std::cos(std::numbers::pi * t)) / 2;
    };
    const int upperSteps = (points - 1) / 2;
    const int lowerSteps = points - 1 - upperSteps;
    QVector<double> goal(points), along(points);
    for (int k = 0; k < points; ++k) {
        goal[k] =
            k <= upperSteps ? spacing(double(k) / upperSteps) : spacing(double(k - upperSteps) / lowerSteps);
        along[k] = k <= upperSteps ? upperLength * goal[k] : upperLength + lowerLength * goal[k];
    }
    // The spline through the new points is not quite the original curve, and lengths along it
    // differ a little: the points are slid until they sit at their share of the length of their own
    // curve, so that repanelling the result finds them where they are.
    QVector<QPointF> out(points);
    for (int pass = 0; pass < RepanelPasses; ++pass) {
        for (int k = 0; k < points; ++k)
            out[k] = k == upperSteps ? QPointF(0, 0) : contour.at(contour.paramAtArcLength(along[k]));
        const Contour own(out);
        const double ownUpper = own.arcLength(own.knot(upperSteps));
        const double ownLower = own.totalArcLength() - ownUpper;
        double worst = 0;
        for (int k = 1; k < points - 1; ++k) {
            if (k == upperSteps)
                continue;
            const double a = own.arcLength(own.knot(k));
            const double error =
                k < upperSteps ? a / ownUpper - goal[k] : (a - ownUpper) / ownLower - goal[k];
            along[k] -= error * (k < upperSteps ? upperLength : lowerLength);
            worst = std::max(worst, std::abs(error));
        }
        if (worst < 1e-12)
            break;
    }
    return out;
}

} // namespace Geom
