#pragma once

#include "XfoilConditions.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One converged angle of attack, as XFoil's polar file gives it.
struct PolarPoint
{
    double alpha = 0;     // degrees
    double cz = 0;        // lift coefficient (XFoil's CL)
    double cx = 0;        // drag coefficient (CD)
    double cxp = 0;       // pressure drag coefficient (CDp)
    double cm = 0;        // pitching moment about the quarter chord (CM)
    double xtrTop = 0;    // transition on the upper surface, fraction of the chord
    double xtrBottom = 0; // transition on the lower surface

    bool operator==(const PolarPoint&) const = default;
};

// A section's polar: what it was computed for, by which XFoil and when, and its points in
// increasing alpha. Angles that did not converge are missing, so points.size() may fall short
// of requestedPoints.
struct Polar
{
    XfoilConditions conditions;
    QString xfoilVersion; // "6.99"
    QDateTime date;       // UTC
    int requestedPoints = 0;
    QList<PolarPoint> points;
    // Converged angles left out by the physical checks (PolarChecks), and why, in French.
    int rejectedPoints = 0;
    QStringList rejections;

    bool isEmpty() const { return points.isEmpty(); }
};

// Sorts by alpha and keeps the first of points at the same angle (to XFoil's 0.001°).
void sortByAlpha(QList<PolarPoint>& points);
