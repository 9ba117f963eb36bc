#pragma once

#include "Polar.h"
#include "PolarReading.h"

#include <optional>

// A section's characteristics as the collection keeps them (TYPE_PROFILS), drawn from a polar.
// Drags are in ten-thousandths (10000 x Cx), as the collection stores them. A value the polar
// cannot give stays empty.
struct Characteristics
{
    std::optional<double> czmax;     // Czmax: largest Cz reached
    bool czmaxAtSweepEnd = false;    // Czmax at the highest converged angle: the polar never turns over
    std::optional<double> fmax;      // Fmax: largest Cz/Cx
    std::optional<double> czAtFmax;  // Cz_a_fmax
    std::optional<double> cxAtFmax;  // Cx_a_fmax, 10000 x Cx
    std::optional<double> cxmin;     // Cxmin, 10000 x the smallest Cx
    std::optional<double> czAtCxmin; // Cz_a_Cxmin
    std::optional<double> alpha;     // alpha: zero-lift angle, degrees
    std::optional<double> cm0;       // Cm0: Cm at zero lift

    bool operator==(const Characteristics&) const = default;
};

// From points in increasing alpha (a Polar's). Among equal values the lowest angle's is taken.
// Values worked out of the points are rounded to the precision of XFoil's polar file: Fmax to
// 0.01, the drags to 0.1 (in ten-thousandths), the zero-lift angle to 0.001°, Cm0 to 0.0001.
// The zero-lift angle and Cm0 are interpolated linearly between the first two neighbours where
// Cz goes from below 0 to 0 or above (or taken at the first point when its Cz is 0); a polar
// whose Cz never rises through 0 leaves both empty.
Characteristics characteristics(const QList<PolarPoint>& points);

// The points as PolarReading reads them: every angle converged, the gaps unknown.
PolarReading::Curve curveOf(const QList<PolarPoint>& points);
