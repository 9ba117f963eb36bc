#include "Characteristics.h"

#include "PolarReading.h"

PolarReading::Curve curveOf(const QList<PolarPoint>& points)
{
    PolarReading::Curve curve;
    curve.points.reserve(points.size());
    for (const PolarPoint& p : points)
        curve.points.append(PolarReading::Point{p.alpha, p.cz, p.cx, p.cm});
    return curve;
}

Characteristics characteristics(const QList<PolarPoint>& points)
{
    // The figures of a computed polar are read by the same code as those of a polar made at
    // another Reynolds number, so that both are read alike.
    const PolarReading::Figures f = PolarReading::read(curveOf(points));
    Characteristics c;
    c.czmax = f.czmax;
    c.czmaxAtSweepEnd = f.czmaxAtSweepEnd;
    c.fmax = f.fmax;
    c.czAtFmax = f.czAtFmax;
    c.cxAtFmax = f.cxAtFmax;
    c.cxmin = f.cxmin;
    c.czAtCxmin = f.czAtCxmin;
    c.alpha = f.alpha;
    c.cm0 = f.cm0;
    return c;
}
