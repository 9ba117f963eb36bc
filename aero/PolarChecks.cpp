#include "PolarChecks.h"

#include "Decimal.h"

#include <cmath>
#include <numbers>

namespace {

// Thin-aerofoil lift slope, 2 pi per radian, per degree: no section's lift rises faster.
constexpr double LiftSlope = 2 * std::numbers::pi * std::numbers::pi / 180;
// How many times that slope a change of lift between two angles may reach before it is a leap.
// Laminar bubbles at low Reynolds numbers bend the curve to about twice the slope; spurious
// solutions of XFoil jump by ten times and more.
constexpr double LeapSlopes = 3;
// Transition is printed to 0.0001 of the chord.
constexpr double ChordTolerance = 1e-4;

QString at(const PolarPoint& p)
{
    return QStringLiteral("α %1°").arg(Decimal::brief(p.alpha, 3));
}

QString pointwise(const PolarPoint& p, double reynolds)
{
    const double floor = PolarChecks::frictionFloor(reynolds);
    if (!(p.cx >= floor))
        return QStringLiteral("%1 : Cx %2 sous le frottement laminaire (%3)")
            .arg(at(p), Decimal::brief(p.cx, 5), Decimal::brief(floor, 5));
    const auto onChord = [](double x) { return x >= -ChordTolerance && x <= 1 + ChordTolerance; };
    if (!onChord(p.xtrTop) || !onChord(p.xtrBottom))
        return QStringLiteral("%1 : transition hors de la corde (extrados %2, intrados %3)")
            .arg(at(p), Decimal::brief(p.xtrTop, 4), Decimal::brief(p.xtrBottom, 4));
    return {};
}

bool leaps(const PolarPoint& from, const PolarPoint& to)
{
    return to.cz - from.cz > LeapSlopes * LiftSlope * std::abs(to.alpha - from.alpha);
}

QString liftLeap(const QList<PolarPoint>& points, qsizetype i)
{
    const PolarPoint& p = points[i];
    const QString text = QStringLiteral("%1 : Cz %2 en saut par rapport à ses voisins").arg(at(p), Decimal::brief(p.cz, 4));
    const qsizetype last = points.size() - 1;
    if (points.size() < 3)
        return {};
    if (i > 0 && i < last) {
        // A spike: away from both neighbours, the same way, by more than the slope allows.
        const PolarPoint& a = points[i - 1];
        const PolarPoint& b = points[i + 1];
        const double d1 = p.cz - a.cz;
        const double d2 = p.cz - b.cz;
        const double limit = LeapSlopes * LiftSlope * std::max(p.alpha - a.alpha, b.alpha - p.alpha);
        return d1 * d2 > 0 && std::min(std::abs(d1), std::abs(d2)) > limit ? text : QString();
    }
    // The ends have one neighbour: the lift may fall there (a stall), never rise faster than it can.
    if (i == 0)
        return leaps(p, points[1]) ? text : QString();
    return leaps(points[last - 1], p) ? text : QString();
}

} // namespace

namespace PolarChecks {

double frictionFloor(double reynolds)
{
    return 2 * 1.328 / std::sqrt(reynolds);
}

QString rejection(const QList<PolarPoint>& points, qsizetype i, double reynolds)
{
    const QString why = pointwise(points[i], reynolds);
    return why.isEmpty() ? liftLeap(points, i) : why;
}

Outcome check(const QList<PolarPoint>& points, double reynolds)
{
    Outcome out;
    QList<PolarPoint> plausible;
    for (const PolarPoint& p : points) {
        const QString why = pointwise(p, reynolds);
        if (why.isEmpty()) {
            plausible.append(p);
        } else {
            out.rejected.append(p);
            out.reasons.append(why);
        }
    }
    for (qsizetype i = 0; i < plausible.size(); ++i) {
        const QString why = liftLeap(plausible, i);
        if (why.isEmpty()) {
            out.kept.append(plausible[i]);
        } else {
            out.rejected.append(plausible[i]);
            out.reasons.append(why);
        }
    }
    return out;
}

} // namespace PolarChecks
