#pragma once

#include <QPointF>
#include <QVector>

// Clipper's offsets and booleans on outlines in millimetres, and small measures of a polygon.
// Inside the library only: Clipper's types stay in RibOutline.cpp.
namespace Ribs::detail {

using Polygon = QVector<QPointF>;

// Clipper works on integers: units per millimetre.
constexpr double ClipperScale = 10000;

// The outline moved inwards by `distance` mm, as a true offset with round joins: every point of
// the result is `distance` from the outline. The pieces it falls into, largest first.
QVector<Polygon> shrunk(const Polygon& outline, double distance);

// The outline moved outwards by `distance` mm, round joins: one outline, `distance` from it all round.
Polygon grown(const Polygon& outline, double distance);

// The outline less the clip; the pieces left, largest first.
QVector<Polygon> cut(const Polygon& outline, const Polygon& clip);

// Both outlines together, and what they have in common; the pieces, largest first.
QVector<Polygon> united(const Polygon& a, const Polygon& b);
QVector<Polygon> common(const Polygon& a, const Polygon& b);

// Positive for a counterclockwise polygon.
double signedArea(const Polygon& polygon);

// Where the vertical line at x crosses the outline's edges, lowest first.
QVector<double> crossings(const Polygon& outline, double x);

// The rectangle between two corners, counterclockwise.
Polygon rectangle(double x0, double y0, double x1, double y1);

} // namespace Ribs::detail
