#include "Characteristics.h"

#include <cmath>

namespace {

// Worked-out values are kept to the precision of what they are worked out of, as XFoil prints
// its polar (alpha to 0.001°, CM to 0.0001, CD to 0.00001), so that the collection's grid and
// lists do not show the tail of a division.
double rounded(double value, double step)
{
    return std::round(value / step) * step;
}

Characteristics rounded(Characteristics c)
{
    const auto round = [](std::optional<double>& v, double step) {
        if (v)
            v = rounded(*v, step);
    };
    round(c.fmax, 0.01);
    round(c.cxAtFmax, 0.1);
    round(c.cxmin, 0.1);
    round(c.alpha, 0.001);
    round(c.cm0, 0.0001);
    return c;
}

Characteristics drawn(const QList<PolarPoint>& points);

} // namespace

Characteristics characteristics(const QList<PolarPoint>& points)
{
    return rounded(drawn(points));
}

namespace {

Characteristics drawn(const QList<PolarPoint>& points)
{
    Characteristics c;
    if (points.isEmpty())
        return c;

    qsizetype top = 0;
    qsizetype leastDrag = -1;
    qsizetype finest = -1;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PolarPoint& p = points[i];
        if (p.cz > points[top].cz)
            top = i;
        // A drag of 0 or below is no drag XFoil gives; it would make the finesse meaningless.
        if (p.cx <= 0)
            continue;
        if (leastDrag < 0 || p.cx < points[leastDrag].cx)
            leastDrag = i;
        if (finest < 0 || p.cz / p.cx > points[finest].cz / points[finest].cx)
            finest = i;
    }
    c.czmax = points[top].cz;
    // The sweep stopped before the lift did: the true maximum lies beyond the last angle.
    c.czmaxAtSweepEnd = top == points.size() - 1;
    if (finest >= 0) {
        const PolarPoint& p = points[finest];
        c.fmax = p.cz / p.cx;
        c.czAtFmax = p.cz;
        c.cxAtFmax = 10000 * p.cx;
    }
    if (leastDrag >= 0) {
        c.cxmin = 10000 * points[leastDrag].cx;
        c.czAtCxmin = points[leastDrag].cz;
    }

    // The zero-lift angle is read on the rising part of the curve; a Cz that falls back through 0
    // after a stall says nothing of it.
    if (points.first().cz == 0) {
        c.alpha = points.first().alpha;
        c.cm0 = points.first().cm;
        return c;
    }
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const PolarPoint& a = points[i];
        const PolarPoint& b = points[i + 1];
        if (a.cz < 0 && b.cz >= 0) {
            const double t = -a.cz / (b.cz - a.cz);
            c.alpha = a.alpha + t * (b.alpha - a.alpha);
            c.cm0 = a.cm + t * (b.cm - a.cm);
            break;
        }
    }
    return c;
}

} // namespace
