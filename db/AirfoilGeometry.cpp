#include "AirfoilGeometry.h"

#include "SectionGeometry.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace AirfoilGeometry {

int leadingEdge(const QVector<QPointF>& loop)
{
    int best = 0;
    for (int i = 1; i < loop.size(); ++i) {
        if (loop[i].x() < loop[best].x())
            best = i;
    }
    return best;
}

QVector<QPointF> normalised(const QVector<QPointF>& loop)
{
    if (loop.isEmpty())
        return loop;
    const QPointF le = loop[leadingEdge(loop)];
    double xmax = le.x();
    for (const QPointF& p : loop)
        xmax = std::max(xmax, p.x());
    const double chord = xmax - le.x();
    // Coordinates that already run from 0 to 1 are kept as they are: on a cambered section the
    // point of smallest x lies a little off the chord line, and moving it would shift the camber.
    constexpr double Tolerance = 0.005;
    if (chord <= 0 || (std::abs(le.x()) <= Tolerance && std::abs(xmax - 1) <= Tolerance))
        return loop;
    QVector<QPointF> out;
    out.reserve(loop.size());
    for (const QPointF& p : loop)
        out.append((p - le) / chord);
    return out;
}

Measures measure(const QVector<QPointF>& loop)
{
    // Measured from y = 0, a section whose leading or trailing edge lies off that line gets a
    // camber that is not its own; the chord line is the only reference the two agree on.
    try {
        const Geom::Measures g = Geom::measure(loop);
        return {g.thickness, g.camber};
    } catch (const Geom::GeometryError&) {
        return {};
    }
}

namespace {

struct CamberLine
{
    double y = 0;
    double slope = 0;
};

QVector<QPointF> fromThicknessAndCamber(double t, const std::function<CamberLine(double)>& camber, int n)
{
    QVector<QPointF> upper, lower;
    for (int i = 0; i < n; ++i) {
        const double x = (1 - std::cos(std::numbers::pi * i / (n - 1))) / 2;
        const double yt = 5 * t *
                          (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                           0.1015 * x * x * x * x);
        const CamberLine c = camber(x);
        const double theta = std::atan(c.slope);
        upper.append({x - yt * std::sin(theta), c.y + yt * std::cos(theta)});
        lower.append({x + yt * std::sin(theta), c.y - yt * std::cos(theta)});
    }
    QVector<QPointF> loop;
    for (int i = n - 1; i >= 0; --i)
        loop.append(upper[i]);
    for (int i = 1; i < n; ++i)
        loop.append(lower[i]);
    return loop;
}

} // namespace

QVector<QPointF> naca(const QString& digits, int pointsPerSurface)
{
    bool ok = false;
    digits.toInt(&ok);
    if (!ok || pointsPerSurface < 3)
        throw std::invalid_argument("NACA digits");
    if (digits.size() == 4) {
        const double m = digits.mid(0, 1).toInt() / 100.0;
        const double p = digits.mid(1, 1).toInt() / 10.0;
        const double t = digits.mid(2, 2).toInt() / 100.0;
        auto camber = [m, p](double x) -> CamberLine {
            if (m == 0 || p == 0)
                return {};
            if (x < p)
                return {m / (p * p) * (2 * p * x - x * x), 2 * m / (p * p) * (p - x)};
            return {m / ((1 - p) * (1 - p)) * ((1 - 2 * p) + 2 * p * x - x * x), 2 * m / ((1 - p) * (1 - p)) * (p - x)};
        };
        return fromThicknessAndCamber(t, camber, pointsPerSurface);
    }
    if (digits.size() == 5 && digits.startsWith(QLatin1String("230"))) {
        // Mean line 230: design lift 0.3, maximum camber at 15 % of the chord.
        const double r = 0.2025, k1 = 15.957;
        const double t = digits.mid(3, 2).toInt() / 100.0;
        auto camber = [r, k1](double x) -> CamberLine {
            if (x < r)
                return {k1 / 6 * (x * x * x - 3 * r * x * x + r * r * (3 - r) * x),
                        k1 / 6 * (3 * x * x - 6 * r * x + r * r * (3 - r))};
            return {k1 * r * r * r / 6 * (1 - x), -k1 * r * r * r / 6};
        };
        return fromThicknessAndCamber(t, camber, pointsPerSurface);
    }
    throw std::invalid_argument("NACA digits");
}

} // namespace AirfoilGeometry
