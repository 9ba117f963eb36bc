/*
 * Derives the angles to compute from the range and step, and checks the conditions in a fixed
 * order, returning the French reason of the first one that fails.
 */
#include "XfoilConditions.h"

#include <cmath>

QList<double> XfoilConditions::alphas() const
{
    QList<double> out;
    // Negated comparisons make a NaN step or bound fail too.
    if (!(alphaStep > 0) || !(alphaTo >= alphaFrom) || !std::isfinite(alphaFrom) || !std::isfinite(alphaTo))
        return out;
    // A range that is not a whole number of steps stops at the last angle inside it; the
    // allowance keeps -6..16 by 0.1 from losing 16 to rounding.
    const double steps = std::floor((alphaTo - alphaFrom) / alphaStep + 1e-9);
    // More than 10000 steps is refused, which also keeps int(steps) in range.
    if (steps > 10000)
        return out;
    for (int k = 0; k <= int(steps); ++k) {
        const double a = alphaFrom + k * alphaStep;
        // Each angle is from + k × step, so error does not pile up; one within a billionth of a
        // step of 0 becomes exactly 0.
        out.append(std::abs(a) < alphaStep * 1e-9 ? 0.0 : a);
    }
    return out;
}

QString XfoilConditions::invalidReason() const
{
    if (!(reynolds > 0) || !std::isfinite(reynolds))
        return QStringLiteral("le nombre de Reynolds doit être positif");
    if (!(ncrit > 0) || !std::isfinite(ncrit))
        return QStringLiteral("le critère de transition Ncrit doit être positif");
    if (!(mach >= 0 && mach < 1))
        return QStringLiteral("le nombre de Mach doit être compris entre 0 et 1");
    if (alphas().isEmpty())
        return QStringLiteral("la plage d'incidences ou son pas n'est pas utilisable");
    if (iterations < 1)
        return QStringLiteral("le nombre d'itérations doit être d'au moins 1");
    if (timeLimitSeconds < 1)
        return QStringLiteral("la durée limite doit être d'au moins 1 s");
    return {};
}
