#pragma once

#include <QList>
#include <QString>

// What an XFoil polar is computed for, and the limits of one run.
struct XfoilConditions
{
    double reynolds = 200000;
    double ncrit = 9; // e^n transition criterion (9: a clean wind tunnel)
    double mach = 0;
    // Angles of attack in degrees: from, from + step, ... up to to.
    double alphaFrom = -6;
    double alphaTo = 16;
    double alphaStep = 0.5;
    // XFoil's ITER: Newton iterations allowed per angle. XFoil's own default: higher limits
    // converge a few more angles near the stall, but XFoil then more often loops for ever on an
    // angle that diverges (38 sections at -6..16 by 0.5: none at 20, 2 at 50, 6 at 200).
    int iterations = 20;
    int timeLimitSeconds = 60; // per profile; XFoil is killed past it
    // Fewer converged angles than this and the run fails: the characteristics would rest on
    // a few scattered points, and a zero-lift angle or a maximum could not be trusted.
    int minimumPoints = 5;

    bool operator==(const XfoilConditions&) const = default;

    // The angles asked of XFoil, in increasing order; empty when the range or step is unusable.
    QList<double> alphas() const;
    int requestedPoints() const { return int(alphas().size()); }
    // Why these conditions cannot be computed (French), empty when they can.
    QString invalidReason() const;
};
