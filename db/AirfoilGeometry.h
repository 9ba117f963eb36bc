#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

// Geometry of wing sections given as a loop of points in Selig order: from the trailing edge
// over the upper surface to the leading edge and back along the lower surface.
namespace AirfoilGeometry {

struct Measures
{
    double thickness = 0; // largest distance between the surfaces across the chord, fraction of the chord
    double camber = 0;    // largest distance of the mean line from the chord, with its sign (+ above)
};

// Index of the leading edge: the point with the smallest x (the first of equal ones).
int leadingEdge(const QVector<QPointF>& loop);

// Where x does not run from 0 to 1: moves the leading edge to the origin and scales the chord
// to 1, without rotating.
QVector<QPointF> normalised(const QVector<QPointF>& loop);

// Thickness and camber as XFoil prints them when it loads the points (Geom::measure): relative
// to the chord line from the leading edge to the middle of the trailing edge, whatever the
// coordinates' origin, scale and tilt. Zero for an outline XFoil could not measure either (fewer
// than 5 points, no chord).
Measures measure(const QVector<QPointF>& loop);

// NACA sections from the published equations (NACA Report 824), in Selig order with cosine
// spacing, pointsPerSurface points on each surface (the leading edge shared).
// Four digits: "2412"; five digits of the 230 family: "23012". Throws std::invalid_argument.
QVector<QPointF> naca(const QString& digits, int pointsPerSurface = 35);

} // namespace AirfoilGeometry
