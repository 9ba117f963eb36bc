#pragma once

#include "Contour.h"
#include "SectionGeometry.h"

#include <QString>

#include <functional>

// Helpers shared by the operations' source files, outside the library's interface.
namespace Geom::detail {

// The fewest points a spline, and so a measure, can work with.
constexpr int SplinePoints = 5;

// A loop brought to its chord frame: leading edge at (0, 0), trailing edge midpoint at (1, 0).
struct Frame
{
    QVector<QPointF> points;
    double chord = 1; // in the loop's units
};
Frame normalise(const QVector<QPointF>& loop);

// Positive for a counterclockwise loop (Selig order).
double signedArea(const QVector<QPointF>& loop);

// Refuses a loop with too few points or coordinates that are not numbers.
void check(const QVector<QPointF>& loop, int minimumPoints);

// The loop checked and normalised.
QVector<QPointF> prepare(const QVector<QPointF>& loop, int minimumPoints = MinimumPoints);

// Measures of a normalised contour.
Measures measureNormalised(const Contour& contour);

// Stations from 0 to 1, spaced by a cosine.
QVector<double> cosineStations(int count);

// A stretch of the chord, piecewise linear, mapping 0 to 0, from to to and 1 to 1; its inverse.
double unstretch(double x, double from, double to);

// The normalised contour rebuilt point by point from a mean line and a half-thickness given as
// functions of x: each point keeps its x and gets y = camber(x) +/- halfThickness(x).
QVector<QPointF> rebuild(const Contour& contour, const std::function<double(double)>& camber,
                         const std::function<double(double)>& halfThickness);

} // namespace Geom::detail
