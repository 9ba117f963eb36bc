#include "SectionGeometry.h"

#include "Contour.h"
#include "Decimal.h"
#include "GeomDetail.h"

#include <algorithm>
#include <cmath>

namespace Geom {

namespace {

// The measures are taken on the points, and the spline through the new points differs a little
// from the old one: a few passes bring the measured value onto the one asked for.
constexpr int CorrectionPasses = 4;
constexpr double CorrectionTolerance = 1e-10;

// Below this camber (fraction of chord) a section counts as symmetric: there is no mean line to scale.
constexpr double SymmetricCamber = 1e-5;

// Mean line and half-thickness of a normalised contour, as functions of the chordwise station.
struct Distribution
{
    const Contour& contour;
    double camber(double x) const { return (contour.yAt(x, Side::Upper) + contour.yAt(x, Side::Lower)) / 2; }
    double half(double x) const { return (contour.yAt(x, Side::Upper) - contour.yAt(x, Side::Lower)) / 2; }
};

void checkPosition(const char* what, std::optional<double> x)
{
    if (x && !(*x >= 0.05 && *x <= 0.95)) {
        throw GeometryError(QString("%1 %2 % : doit être comprise entre 5 et 95 % de la corde")
                                .arg(QString::fromUtf8(what), Decimal::brief(*x * 100)));
    }
}

// NACA four-digit mean line: largest camber m at p.
double nacaMeanLine(double x, double m, double p)
{
    if (x < p)
        return m / (p * p) * (2 * p * x - x * x);
    return m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
}

} // namespace

QVector<QPointF> setThickness(const QVector<QPointF>& loop, double percent, std::optional<double> newX)
{
    if (!(percent > 0 && percent <= 50))
        throw GeometryError(
            QString("Épaisseur %1 % : doit être comprise entre 0 et 50 %").arg(Decimal::brief(percent)));
    checkPosition("Position de l'épaisseur maximale", newX);
    const double target = percent / 100;
    QVector<QPointF> current = detail::prepare(loop);
    {
        const Contour contour(current);
        const Distribution d{contour};
        const Measures m = detail::measureNormalised(contour);
        if (m.thickness <= 0)
            throw GeometryError("Épaisseur nulle : le contour n'a pas d'épaisseur à modifier");
        const double from = m.thicknessX, to = newX.value_or(from), factor = target / m.thickness;
        current = detail::rebuild(
            contour, [&](double x) { return d.camber(x); },
            [&](double x) { return factor * d.half(detail::unstretch(x, from, to)); });
    }
    // The leading edge may move a little when the nose changes: each pass measures in the new frame.
    for (int pass = 0;; ++pass) {
        current = normalised(current);
        const Contour contour(current);
        const double ratio = target / detail::measureNormalised(contour).thickness;
        if (std::abs(ratio - 1) < CorrectionTolerance || pass == CorrectionPasses)
            return current;
        const Distribution d{contour};
        current = detail::rebuild(
            contour, [&](double x) { return d.camber(x); }, [&](double x) { return ratio * d.half(x); });
    }
}

QVector<QPointF> setCamber(const QVector<QPointF>& loop, double percent, std::optional<double> newX)
{
    if (!(percent >= -20 && percent <= 20))
        throw GeometryError(
            QString("Cambrure %1 % : doit être comprise entre -20 et 20 %").arg(Decimal::brief(percent)));
    checkPosition("Position de la cambrure maximale", newX);
    const double target = percent / 100;
    QVector<QPointF> current = detail::prepare(loop);
    {
        const Contour contour(current);
        const Distribution d{contour};
        const Measures m = detail::measureNormalised(contour);
        std::function<double(double)> camber;
        if (target == 0) {
            camber = [](double) { return 0.0; };
        } else if (std::abs(m.camber) < SymmetricCamber) {
            const double p = newX.value_or(0.4);
            camber = [=](double x) { return nacaMeanLine(x, target, p); };
        } else {
            const double from = m.camberX, to = newX.value_or(from), factor = target / m.camber;
            camber = [=, &d](double x) { return factor * d.camber(detail::unstretch(x, from, to)); };
        }
        current = detail::rebuild(contour, camber, [&](double x) { return d.half(x); });
    }
    for (int pass = 0;; ++pass) {
        current = normalised(current);
        if (target == 0)
            return current;
        const Contour contour(current);
        const double ratio = target / detail::measureNormalised(contour).camber;
        if (std::abs(ratio - 1) < CorrectionTolerance || pass == CorrectionPasses)
            return current;
        const Distribution d{contour};
        current = detail::rebuild(
            contour, [&](double x) { return ratio * d.camber(x); }, [&](double x) { return d.half(x); });
    }
}

QVector<QPointF> trailingEdgeGap(const QVector<QPointF>& loop, double gapPercent, double blendFraction)
{
    if (!(gapPercent >= 0)) {
        throw GeometryError(
            QString("Épaisseur de bord de fuite %1 % : doit être positive ou nulle").arg(Decimal::brief(gapPercent)));
    }
    if (!(blendFraction > 0 && blendFraction <= 1)) {
        throw GeometryError(
            QString("Longueur de raccord %1 % : doit être comprise entre 0 (exclu) et 100 % de la corde")
                .arg(Decimal::brief(blendFraction * 100)));
    }
    const QVector<QPointF> points = detail::prepare(loop);
    const Contour contour(points);
    const double gap = gapPercent / 100;

    // A gap wider than the section over the blended length would flare the trailing edge out.
    double thickest = 0;
    constexpr int Probes = 50;
    for (int k = 0; k <= Probes; ++k) {
        const double x = 1 - blendFraction * k / Probes;
        thickest = std::max(thickest, contour.yAt(x, Side::Upper) - contour.yAt(x, Side::Lower));
    }
    if (gap > thickest) {
        throw GeometryError(
            QString("Épaisseur de bord de fuite %1 % : dépasse l'épaisseur du profil sur la longueur de "
                    "raccord (%2 %)")
                .arg(Decimal::brief(gapPercent), Decimal::fixed(thickest * 100, 2)));
    }

    // Each trailing-edge point moves half the change along the gap; with the gap closed, along the
    // normal to the bisector of the two end tangents. Forward of it the share falls with x, each
    // surface's x taken relative to its own trailing-edge point so that the gap comes out exact.
    const QPointF across = points.front() - points.back();
    const double oldGap = std::hypot(across.x(), across.y());
    QPointF unit;
    if (oldGap > 1e-12) {
        unit = across / oldGap;
    } else {
        const QPointF a = contour.tangent(contour.knot(0)), b = contour.tangent(contour.length());
        unit = QPointF(-(b.y() - a.y()), b.x() - a.x());
        unit /= std::hypot(unit.x(), unit.y());
    }
    const double change = gap - oldGap;
    QVector<QPointF> out = points;
    for (int i = 0; i < out.size(); ++i) {
        const bool upper = contour.side(i) == Side::Upper;
        const double x = points[i].x() / (upper ? points.front().x() : points.back().x());
        const double fade = std::exp(-std::min((1 - x) * (1 / blendFraction - 1), 15.0));
        const QPointF shift = unit * (0.5 * change * x * fade);
        out[i] += upper ? shift : -shift;
    }
    return out;
}

} // namespace Geom
