#include "PolarReading.h"

#include "Decimal.h"

#include <algorithm>
#include <cmath>

namespace PolarReading {

namespace {

// Two angles within XFoil's printed precision are one.
constexpr double SameAngle = 0.0005;

double rounded(double value, double step)
{
    // std::round in plain arithmetic (a ranking rounds every point of every polar).
    const double v = value / step;
    return double(qint64(v < 0 ? v - 0.5 : v + 0.5)) * step;
}

void round(std::optional<double>& v, double step)
{
    if (v)
        v = rounded(*v, step);
}

using Decimal::grouped;

QString degrees(double alpha)
{
    return Decimal::brief(alpha, 2) + QStringLiteral("°");
}

// A gap between two points wider than the step is at least one angle that failed.
bool gap(const Curve& c, qsizetype i, qsizetype j)
{
    return c.alphaStep > 0 && std::fabs(c.points[j].alpha - c.points[i].alpha) > c.alphaStep * 1.001;
}

QString failedText(const Point& p)
{
    if (p.failedReynolds > 0)
        return QStringLiteral("incidence %1 non convergée dans la polaire à Re %2")
            .arg(degrees(p.alpha), grouped(p.failedReynolds));
    return QStringLiteral("incidence %1 non convergée").arg(degrees(p.alpha));
}

// Why a figure read at point i may be wrong; empty when it is sure.
QString doubtAt(const Curve& c, qsizetype i)
{
    if (!c.thin.isEmpty())
        return c.thin;
    const QList<Point>& pts = c.points;
    if (i == 0 || i == pts.size() - 1)
        return QStringLiteral("lu en bord de polaire (%1) : la vraie valeur peut être au-delà").arg(degrees(pts[i].alpha));
    if (!pts[i].solid)
        return QStringLiteral("lu à une %1").arg(failedText(pts[i]));
    for (const qsizetype k : {i - 1, i + 1})
        if (!pts[k].solid)
            return QStringLiteral("lu à côté d'une %1").arg(failedText(pts[k]));
    if (gap(c, i - 1, i))
        return QStringLiteral("lu à côté d'une incidence non convergée (%1)").arg(degrees(pts[i].alpha - c.alphaStep));
    if (gap(c, i, i + 1))
        return QStringLiteral("lu à côté d'une incidence non convergée (%1)").arg(degrees(pts[i].alpha + c.alphaStep));
    return {};
}

// The zero-lift angle is read between points j and j + 1.
QString doubtBetween(const Curve& c, qsizetype j)
{
    if (!c.thin.isEmpty())
        return c.thin;
    const QList<Point>& pts = c.points;
    for (const qsizetype k : {j, j + 1})
        if (!pts[k].solid)
            return QStringLiteral("lu à côté d'une %1").arg(failedText(pts[k]));
    if (gap(c, j, j + 1))
        return QStringLiteral("lu entre %1 et %2, où une incidence n'a pas convergé")
            .arg(degrees(pts[j].alpha), degrees(pts[j + 1].alpha));
    return {};
}

// A polar's value at an angle: its point there, or linear between its neighbours (sure when
// they are one step apart: no angle failed between them). Empty outside its angles.
std::optional<Point> valueAt(const Source& s, double alpha)
{
    const QList<Point>& pts = s.points;
    if (pts.isEmpty() || alpha < pts.first().alpha - SameAngle || alpha > pts.last().alpha + SameAngle)
        return std::nullopt;
    const auto after = std::lower_bound(pts.cbegin(), pts.cend(), alpha - SameAngle,
                                        [](const Point& p, double a) { return p.alpha < a; });
    if (after != pts.cend() && std::fabs(after->alpha - alpha) <= SameAngle)
        return *after;
    const Point& b = *after;
    const Point& a = *(after - 1);
    const double t = (alpha - a.alpha) / (b.alpha - a.alpha);
    Point p;
    p.alpha = alpha;
    p.cz = a.cz + t * (b.cz - a.cz);
    p.cx = a.cx + t * (b.cx - a.cx);
    p.cm = a.cm + t * (b.cm - a.cm);
    p.solid = a.solid && b.solid && !(s.alphaStep > 0 && b.alpha - a.alpha > s.alphaStep * 1.001);
    if (!p.solid)
        p.failedReynolds = s.reynolds;
    return p;
}

// a and b mixed by t in log Re, rounded as XFoil prints a polar.
Point mixed(const Point& a, const Point& b, double t, double alpha, double reynolds)
{
    Point p;
    p.alpha = rounded(alpha, 0.001);
    p.cz = rounded(a.cz + t * (b.cz - a.cz), 0.0001);
    p.cx = rounded(a.cx + t * (b.cx - a.cx), 0.00001);
    p.cm = rounded(a.cm + t * (b.cm - a.cm), 0.0001);
    p.solid = a.solid && b.solid;
    p.failedReynolds = !a.solid ? a.failedReynolds : !b.solid ? b.failedReynolds : 0;
    p.reynolds = reynolds;
    return p;
}

// Every angle of the sources, once, in increasing order (each source's are in increasing order).
QList<double> angles(const QList<const Source*>& sources)
{
    QList<double> out;
    for (const Source* s : sources) {
        QList<double> merged;
        merged.reserve(out.size() + s->points.size());
        qsizetype i = 0;
        for (const Point& p : s->points) {
            while (i < out.size() && out[i] < p.alpha)
                merged.append(out[i++]);
            merged.append(p.alpha);
        }
        while (i < out.size())
            merged.append(out[i++]);
        out.clear();
        for (const double a : std::as_const(merged))
            if (out.isEmpty() || a - out.last() > SameAngle)
                out.append(a);
    }
    return out;
}

// The polar made of two has the angles of both: a gap wider than the finer step is an angle one
// of them did not converge at (an angle only the coarser lacks is the finer one's, not a gap).
double finerStep(double a, double b)
{
    if (a <= 0)
        return b;
    if (b <= 0)
        return a;
    return std::min(a, b);
}

QList<Source> sortedSources(const QList<Source>& sources)
{
    QList<Source> out;
    for (const Source& s : sources)
        if (!s.points.isEmpty() && s.reynolds > 0)
            out.append(s);
    std::stable_sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.reynolds < b.reynolds; });
    return out;
}

QString thinText(const Source& s)
{
    const int converged = int(s.points.size());
    if (s.requested > 0 && converged * 2 < s.requested)
        return QStringLiteral("polaire à Re %1 de %2 incidences convergées sur %3")
            .arg(grouped(s.reynolds))
            .arg(converged)
            .arg(s.requested);
    return {};
}

} // namespace

QList<const char*> fieldsOf(Figure figure)
{
    switch (figure) {
    case Czmax:
        return {"Czmax"};
    case Fmax:
        return {"Fmax", "Cz_a_fmax", "Cx_a_fmax"};
    case Cxmin:
        return {"Cxmin", "Cz_a_Cxmin"};
    case ZeroLift:
        return {"alpha", "Cm0"};
    case Sink:
    case FigureCount:
        break;
    }
    return {};
}

int Figures::doubtful() const
{
    int bits = 0;
    for (int f = 0; f < FigureCount; ++f)
        if (!doubt[f].isEmpty())
            bits |= 1 << f;
    return bits;
}

Curve curveOf(const Source& source)
{
    return Curve{source.points, source.alphaStep, thinText(source)};
}

Figures read(const Curve& curve)
{
    Figures f;
    const QList<Point>& pts = curve.points;
    if (pts.isEmpty())
        return f;

    qsizetype top = 0;
    qsizetype leastDrag = -1;
    qsizetype finest = -1;
    qsizetype sinkBest = -1;
    const auto sinkOf = [](const Point& p) { return p.cz * std::sqrt(p.cz) / p.cx; };
    for (qsizetype i = 0; i < pts.size(); ++i) {
        const Point& p = pts[i];
        if (p.cz > pts[top].cz)
            top = i;
        // A drag of 0 or below is no drag XFoil gives; it would make the finesse meaningless.
        if (p.cx <= 0)
            continue;
        if (leastDrag < 0 || p.cx < pts[leastDrag].cx)
            leastDrag = i;
        if (finest < 0 || p.cz / p.cx > pts[finest].cz / pts[finest].cx)
            finest = i;
        if (p.cz > 0 && (sinkBest < 0 || sinkOf(p) > sinkOf(pts[sinkBest])))
            sinkBest = i;
    }
    f.czmax = pts[top].cz;
    // The sweep stopped before the lift did: the true maximum lies beyond the last angle.
    f.czmaxAtSweepEnd = top == pts.size() - 1;
    f.doubt[Czmax] = doubtAt(curve, top);
    if (finest >= 0) {
        const Point& p = pts[finest];
        f.fmax = p.cz / p.cx;
        f.czAtFmax = p.cz;
        f.cxAtFmax = 10000 * p.cx;
        f.doubt[Fmax] = doubtAt(curve, finest);
    }
    if (leastDrag >= 0) {
        f.cxmin = 10000 * pts[leastDrag].cx;
        f.czAtCxmin = pts[leastDrag].cz;
        f.doubt[Cxmin] = doubtAt(curve, leastDrag);
    }
    if (sinkBest >= 0) {
        f.sink = sinkOf(pts[sinkBest]);
        f.czAtSink = pts[sinkBest].cz;
        f.doubt[Sink] = doubtAt(curve, sinkBest);
    }

    // The zero-lift angle is read on the rising part of the curve; a Cz that falls back through 0
    // after a stall says nothing of it.
    if (pts.first().cz == 0) {
        f.alpha = pts.first().alpha;
        f.cm0 = pts.first().cm;
        f.doubt[ZeroLift] = doubtAt(curve, 0);
    } else {
        for (qsizetype i = 0; i + 1 < pts.size(); ++i) {
            const Point& a = pts[i];
            const Point& b = pts[i + 1];
            if (a.cz < 0 && b.cz >= 0) {
                const double t = -a.cz / (b.cz - a.cz);
                f.alpha = a.alpha + t * (b.alpha - a.alpha);
                f.cm0 = a.cm + t * (b.cm - a.cm);
                f.doubt[ZeroLift] = doubtBetween(curve, i);
                break;
            }
        }
    }

    round(f.fmax, 0.01);
    round(f.sink, 0.01);
    round(f.cxAtFmax, 0.1);
    round(f.cxmin, 0.1);
    round(f.alpha, 0.001);
    round(f.cm0, 0.0001);
    return f;
}

AtReynolds atReynolds(const QList<Source>& all, double reynolds)
{
    AtReynolds out;
    const QList<Source> sources = sortedSources(all);
    if (sources.isEmpty())
        return out;
    out.low = sources.first().reynolds;
    out.high = sources.last().reynolds;
    for (const Source& s : sources) {
        if (std::fabs(s.reynolds - reynolds) <= 1e-9 * reynolds) {
            out.kind = AtReynolds::Stored;
            out.low = out.high = s.reynolds;
            out.curve = curveOf(s);
            return out;
        }
    }
    if (reynolds < out.low || reynolds > out.high) {
        out.kind = AtReynolds::Outside;
        return out;
    }
    const auto above = std::find_if(sources.cbegin(), sources.cend(),
                                    [reynolds](const Source& s) { return s.reynolds > reynolds; });
    const Source& a = *(above - 1);
    const Source& b = *above;
    out.kind = AtReynolds::Interpolated;
    out.low = a.reynolds;
    out.high = b.reynolds;
    const double t = (std::log(reynolds) - std::log(a.reynolds)) / (std::log(b.reynolds) - std::log(a.reynolds));
    for (const double alpha : angles({&a, &b})) {
        const std::optional<Point> pa = valueAt(a, alpha);
        const std::optional<Point> pb = valueAt(b, alpha);
        if (pa && pb)
            out.curve.points.append(mixed(*pa, *pb, t, alpha, reynolds));
    }
    out.curve.alphaStep = finerStep(a.alphaStep, b.alphaStep);
    out.curve.thin = thinText(a);
    if (out.curve.thin.isEmpty())
        out.curve.thin = thinText(b);
    return out;
}

Curve alongFlight(const QList<Source>& all, double k)
{
    Curve out;
    const QList<Source> sources = sortedSources(all);
    if (sources.size() < 2 || !(k > 0))
        return out;
    const double lowest = sources.first().reynolds;
    const double highest = sources.last().reynolds;
    QList<const Source*> refs;
    for (const Source& s : sources)
        refs.append(&s);
    QList<bool> used(sources.size(), false);

    // The point at alpha and Reynolds number re, from the two polars on either side of re.
    const auto pointAt = [&](double alpha, double re, qsizetype* pair) -> std::optional<Point> {
        qsizetype b = 1;
        while (b + 1 < sources.size() && sources[b].reynolds < re)
            ++b;
        const Source& sa = sources[b - 1];
        const Source& sb = sources[b];
        const std::optional<Point> pa = valueAt(sa, alpha);
        const std::optional<Point> pb = valueAt(sb, alpha);
        if (!pa || !pb)
            return std::nullopt;
        *pair = b;
        const double t = (std::log(re) - std::log(sa.reynolds)) / (std::log(sb.reynolds) - std::log(sa.reynolds));
        return mixed(*pa, *pb, t, alpha, re);
    };

    for (const double alpha : angles(refs)) {
        // A first Reynolds number from the first polar that holds the angle.
        double re = 0;
        for (const Source& s : sources) {
            if (const std::optional<Point> p = valueAt(s, alpha); p && p->cz > 0) {
                re = std::clamp(k / std::sqrt(p->cz), lowest, highest);
                break;
            }
        }
        if (re <= 0)
            continue;
        // The lift changes little with the Reynolds number, so Re = K/sqrt(Cz(alpha, Re)) settles
        // in a few rounds.
        std::optional<Point> p;
        qsizetype pair = 0;
        bool inside = false;
        for (int round = 0; round < 30; ++round) {
            p = pointAt(alpha, re, &pair);
            if (!p || p->cz <= 0)
                break;
            const double next = k / std::sqrt(p->cz);
            inside = next >= lowest * (1 - 1e-9) && next <= highest * (1 + 1e-9);
            const double settled = std::clamp(next, lowest, highest);
            if (std::fabs(std::log(settled / re)) < 1e-7)
                break;
            re = settled;
        }
        if (!p || p->cz <= 0 || !inside)
            continue;
        used[pair - 1] = used[pair] = true;
        out.points.append(*p);
    }
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (!used[i])
            continue;
        out.alphaStep = finerStep(out.alphaStep, sources[i].alphaStep);
        if (out.thin.isEmpty())
            out.thin = thinText(sources[i]);
    }
    return out;
}

double flightConstant(double loadingGPerDm2, double chordMm, double rho, double nu)
{
    // g/dm² to N/m²: 1 g/dm² is 0.1 kg/m².
    const double wingLoading = loadingGPerDm2 * 0.1 * 9.80665;
    return chordMm / 1000 / nu * std::sqrt(2 * wingLoading / rho);
}

} // namespace PolarReading
