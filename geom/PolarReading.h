#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

// A section's polar read as a builder reads it: its characteristics, each with how sure it is,
// and the polar itself at any Reynolds number between those computed, or along the flight of a
// wing at a given loading. Plain numbers: no XFoil, no collection.
//
// A figure is sure when it is read at an angle that converged, whose two neighbours converged,
// that is neither the first nor the last angle of the polar, on a polar that converged at half
// of the angles asked at least (past the stall a sweep stops after a few failures, so a sound
// polar often misses a third of its angles; under half, whole stretches are unknown). Otherwise it is doubtful and says why: the true value may
// lie at the angle that failed, or beyond the end of the polar.
namespace PolarReading {

struct Point
{
    double alpha = 0; // degrees
    double cz = 0;
    double cx = 0;
    double cm = 0;
    // The point is a converged angle of every polar it is made from (or lies between two of
    // their converged angles one step apart); failedReynolds names the polar where it did not.
    bool solid = true;
    double failedReynolds = 0;
    double reynolds = 0; // the Reynolds number the point is at (0: the polar's own)

    bool operator==(const Point&) const = default;
};

// One computed polar: its Reynolds number, the step of the angles asked, how many were asked,
// and its converged angles in increasing alpha.
struct Source
{
    double reynolds = 0;
    double alphaStep = 0;
    int requested = 0;
    QList<Point> points;
};

// A polar to read: its points in increasing alpha. A gap wider than alphaStep between two points
// is an angle that did not converge. thin says why the polar has too few angles (empty when it
// has enough).
struct Curve
{
    QList<Point> points;
    double alphaStep = 0;
    QString thin;
};

enum Figure { Czmax, Fmax, Cxmin, ZeroLift, Sink, FigureCount };

// The fields of the collection each figure gives (ZeroLift: alpha and Cm0).
QList<const char*> fieldsOf(Figure figure);

struct Figures
{
    std::optional<double> czmax;
    bool czmaxAtSweepEnd = false; // the largest Cz is the last angle's: the lift never fell
    std::optional<double> fmax;
    std::optional<double> czAtFmax;
    std::optional<double> cxAtFmax; // 10000 x Cx
    std::optional<double> cxmin;    // 10000 x Cx
    std::optional<double> czAtCxmin;
    std::optional<double> alpha; // zero-lift angle, degrees
    std::optional<double> cm0;
    std::optional<double> sink; // largest Cz^1.5/Cx: the minimum-sink factor
    std::optional<double> czAtSink;
    // Why each figure is doubtful (French); empty when it is sure or has no value.
    std::array<QString, FigureCount> doubt;

    bool sure(Figure f) const { return doubt[f].isEmpty(); }
    // The figures that are doubtful, as bits (1 << Figure).
    int doubtful() const;
};

// Reads the figures of a polar. Among equal values the lowest angle's is taken. Values worked
// out of the points are rounded to the precision of XFoil's polar file: Fmax and the sink factor
// to 0.01, the drags to 0.1 (in ten-thousandths), the zero-lift angle to 0.001°, Cm0 to 0.0001.
// The zero-lift angle and Cm0 are interpolated linearly between the first two neighbours where
// Cz goes from below 0 to 0 or above (or taken at the first point when its Cz is 0).
Figures read(const Curve& curve);

// A computed polar as a Curve, with its own thinness.
Curve curveOf(const Source& source);

// The polar at a Reynolds number, from a section's computed polars.
struct AtReynolds
{
    enum Kind {
        Stored,       // a polar at that Reynolds number: used as it is
        Interpolated, // between the polars at low and high
        Outside,      // below or above every polar (low, high: their range)
        None,         // no polar at all
    };
    Kind kind = None;
    double low = 0;
    double high = 0;
    Curve curve;
};

// Between the two nearest polars, the polar is made at equal angles: at every angle of either
// polar inside the range both cover, Cz, Cx and Cm are interpolated linearly in log Re between
// the two polars' values there (each polar's value at an angle it does not hold is linear between
// its neighbours). Points are rounded as XFoil prints them (alpha 0.001°, Cz and Cm 0.0001, Cx
// 0.00001).
AtReynolds atReynolds(const QList<Source>& sources, double reynolds);

// The polar along the flight of a wing of constant loading (the polar glider designers call
// "type 2"): each point at its own Reynolds number Re = K / sqrt(Cz), K = Re·sqrt(Cz) being
// (c/ν)·sqrt(2·(W/S)/ρ). At every angle the Reynolds number and the point are solved together
// from the polars on either side; a point with Cz ≤ 0 or whose Reynolds number lies outside the
// polars is left out. Empty when fewer than two polars.
Curve alongFlight(const QList<Source>& sources, double k);

// K = Re·sqrt(Cz) for a wing loading (g/dm²) and a chord (mm) in air of density rho (kg/m³) and
// kinematic viscosity nu (m²/s).
double flightConstant(double loadingGPerDm2, double chordMm, double rho, double nu);

} // namespace PolarReading
