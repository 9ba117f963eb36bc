#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

// Geometry of wing sections given as a loop of points in Selig order: from the trailing edge
// over the upper surface to the leading edge and back along the lower surface.
namespace AirfoilGeometry {

struct Measures
{
    double thickness = 0; // largest y_upper - y_lower, fraction of the chord
    double camber = 0;    // largest (y_upper + y_lower) / 2 in magnitude, with its sign
};

// Index of the leading edge: the point with the smallest x (the first of equal ones).
int leadingEdge(const QVector<QPointF>& loop);

// Where x does not run from 0 to 1: moves the leading edge to the origin and scales the chord
// to 1, without rotating.
QVector<QPointF> normalised(const QVector<QPointF>& loop);

// Vertical convention (as XFLR5 and AirfoilTools): both surfaces interpolated at the same
// chordwise stations of the normalised loop.
Measures measure(const QVector<QPointF>& loop);

// NACA sections from the published equations (NACA Report 824), in Selig order with cosine
// spacing, pointsPerSurface points on each surface (the leading edge shared).
// Four digits: "2412"; five digits of the 230 family: "23012". Throws std::invalid_argument.
QVector<QPointF> naca(const QString& digits, int pointsPerSurface = 35);

} // namespace AirfoilGeometry
