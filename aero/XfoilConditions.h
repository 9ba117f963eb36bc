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
    // XFoil's ITER: Newton iterations allowed per angle. Hard sections need far more than XFoil's
    // default of 20 (E403 converges on 12 of 45 angles at 20, on 43 at 100); an angle on which
    // XFoil then loops for ever costs only that angle, the run watching each one (XfoilRun).
    int iterations = 100;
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
