#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The conditions the builder's model flies at, kept with the collection (table REGLAGES): a
// working Reynolds number, or a wing loading and a chord, and the calculator's inputs that gave
// them.
//
// At a wing loading the polars are read along the flight: K = Re·√Cz is the same at every point
// of the flight polar (Re = (c/ν)·√(2·(W/S)/(ρ·Cz))), so each point of a section's polar sits at
// its own Reynolds number (PolarReading::alongFlight).
namespace WorkingReynolds {

struct Conditions
{
    // The working Reynolds number (FiguresReynolds unless set).
    double reynolds = 200000;
    // The ranking at a wing loading: g/dm² and the chord in mm; both above 0, or 0.
    double loading = 0;
    double chordMm = 0;
    // The calculator's inputs as last given: speed (m/s), chord (mm), altitude (m), temperature
    // (°C, empty: the standard atmosphere's at the altitude).
    std::optional<double> speed;
    std::optional<double> calculatorChord;
    double altitude = 0;
    std::optional<double> temperature;

    bool atWingLoading() const { return loading > 0 && chordMm > 0; }
    // The temperature of the air given: the one typed, or the standard one at the altitude.
    double airTemperature() const;
    // K = Re·√Cz at the wing loading, in the air given; 0 when not at a wing loading.
    double flightConstant() const;
    // True at the collection's own figures: at FiguresReynolds, not at a wing loading.
    bool isCollectionFigures() const;
    // "Re 120 489", or "Charge 35 g/dm², corde 220 mm".
    QString label() const;
    // A key that changes whenever what the rankings read changes.
    QString key() const;
    // Empty when these conditions can be kept, otherwise why not (French): the Reynolds number,
    // the loading and chord, the air, the calculator's speed and chord.
    QString invalidReason() const;

    bool operator==(const Conditions&) const = default;
};

// The collection's conditions; the defaults when none were set (or a setting cannot be read).
Conditions conditions(const QSqlDatabase& db);
// Writes them in one write transaction; a setting not given is removed. Throws DbError with the
// reason when they cannot be kept (Conditions::invalidReason, nothing written), or
// CollectionReadOnly.
void setConditions(const QSqlDatabase& db, const Conditions& conditions);
// Empty when loading (g/dm²) and chord (mm) can be worked at, otherwise why not (French).
QString invalidLoading(double loading, double chordMm);
// Empty when the air at altitude (m) and temperature (°C, empty: the standard one) can be worked
// out, otherwise why not (French).
QString invalidAir(double altitude, std::optional<double> temperature);

} // namespace WorkingReynolds
