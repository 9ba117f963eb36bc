#pragma once

#include "Polar.h"

#include <QList>
#include <QString>
#include <QStringList>

// Physical checks a converged angle must pass before it counts. XFoil sometimes converges on a
// solution no section can have: a drag below the skin friction of a flat plate whose both faces
// stay laminar, a lift that leaps away from both neighbours, a transition off the chord.
namespace PolarChecks {

// 2 x 1.328 / sqrt(Re): Blasius' laminar friction on both faces of a flat plate, the least drag
// any section can have at that Reynolds number.
double frictionFloor(double reynolds);

// Why the point at index i of points (sorted by alpha, all converged) cannot be trusted, in
// French; empty when it passes.
QString rejection(const QList<PolarPoint>& points, qsizetype i, double reynolds);

struct Outcome
{
    QList<PolarPoint> kept;
    QList<PolarPoint> rejected;
    QStringList reasons; // one per rejected point: "α 4,5° : Cx 0,00312 sous le frottement laminaire (0,00594)"
};

// Sorted points in, the points that pass out. A point rejected for its lift is judged against
// neighbours that passed the other checks, so that one bad point does not condemn a good one.
Outcome check(const QList<PolarPoint>& points, double reynolds);

} // namespace PolarChecks
