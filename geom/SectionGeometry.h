#pragma once

#include "GeometryError.h"

#include <QPointF>
#include <QVector>

#include <optional>

// Operations on a wing section given as a loop of points in Selig order: from the trailing edge
// over the upper surface to the leading edge and back along the lower surface to the trailing edge.
//
// Each operation first normalises the loop: the leading edge (the point where the outline is
// normal to the line to the trailing edge, found on a spline as XFoil does) goes to (0, 0) and the
// middle of the trailing edge to (1, 0). Results are in that frame; new thickness and camber are
// normalised again (a changed nose can move the leading edge), a flap is not (its trailing edge
// stays where the turn puts it). Refusals throw GeometryError, whose message gives lengths and
// positions in percent of the chord.
namespace Geom {

// Operations refuse outlines with fewer points, and never produce fewer.
constexpr int MinimumPoints = 20;

struct Measures
{
    double thickness = 0;  // largest distance between the surfaces normal to the chord, fraction of chord
    double thicknessX = 0; // where it is, fraction of chord
    double camber = 0;     // largest distance of the mean line from the chord (signed: + above)
    double camberX = 0;    // where it is, fraction of chord
    double chord = 0;      // from the leading edge to the middle of the trailing edge, in the loop's units
};

// Both surfaces at the same chordwise stations, from the leading edge (x = 0) to the trailing edge.
struct Surfaces
{
    QVector<double> x;
    QVector<double> upper;
    QVector<double> lower;
};

// The loop moved, turned and scaled so that its chord runs from (0, 0) to (1, 0); a clockwise loop
// is reversed into Selig order.
QVector<QPointF> normalised(const QVector<QPointF>& loop);

// Thickness and camber as XFoil reports them when it loads a file: at each point of the loop, the
// other surface at the same chordwise station (on a spline); the largest values over the points,
// as shares of the chord. Needs 5 points.
Measures measure(const QVector<QPointF>& loop);

// The surfaces on `stations` stations spaced by a cosine (dense at both edges), read off a cubic
// spline of each surface.
Surfaces resample(const QVector<QPointF>& loop, int stations);

// A Selig loop from surfaces: upper from the trailing edge to the leading edge, then lower.
QVector<QPointF> toLoop(const Surfaces& surfaces);

// Thickness scaled about the mean line to `percent` of the chord (0 < percent <= 50). With newX
// (fraction of chord, 0.05 to 0.95), the thickness distribution is first stretched along the chord,
// piecewise linearly, so that its highest point moves from where it is to newX.
QVector<QPointF> setThickness(const QVector<QPointF>& loop, double percent, std::optional<double> newX = {});

// Mean line scaled to a largest camber of `percent` of the chord (-20 to 20; 0 makes the section
// symmetric), its highest point optionally moved to newX as setThickness does. A symmetric section
// gets the NACA four-digit mean line, its highest point at newX or 40 % of the chord.
QVector<QPointF> setCamber(const QVector<QPointF>& loop, double percent, std::optional<double> newX = {});

// Trailing edge opened or closed to a gap of `gapPercent` of the chord, blended as XFoil's TGAP
// does: each surface moves along the gap by a share that grows with x and fades exponentially
// forward of the trailing edge, over about `blendFraction` of the chord (0 < blendFraction <= 1).
// The gap may not exceed the section's thickness over the blended length.
QVector<QPointF> trailingEdgeGap(const QVector<QPointF>& loop, double gapPercent, double blendFraction);

// Everything aft of the hinge turned by `degrees` (positive: trailing edge down, at most 60 either
// way). The hinge is at hingeX (fraction of chord, strictly inside) and between the surfaces at
// hingeYFraction of the thickness there (0: lower surface, 1: upper). As XFoil's FLAP: on the
// stretched side an arc of points round the hinge fills the opening, on the compressed side the
// points that would cross are removed and a corner is set where the surfaces meet.
QVector<QPointF> flap(const QVector<QPointF>& loop, double hingeX, double hingeYFraction, double degrees);

// Sections a and b resampled on the same stations and interpolated: fraction 0 gives a, 1 gives b.
QVector<QPointF> blend(const QVector<QPointF>& a, const QVector<QPointF>& b, double fraction,
                       int stations = 101);

// `points` points (20 to 1000) along the curve through the original points, with a point on the
// leading edge and spacing that tightens towards both edges; repanelling again moves nothing. A
// loop already in its chord frame with a point on (0, 0), as this returns, keeps that point as its
// leading edge.
QVector<QPointF> repanel(const QVector<QPointF>& loop, int points);

} // namespace Geom
