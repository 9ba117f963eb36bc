/*
 * Keeps the builder's flying conditions as key/value rows of the REGLAGES table, and decides which
 * conditions can be kept. conditions() starts from the Reynolds number reynolds() reads, then
 * fills each other field from the table. It drops any value that is missing, unreadable,
 * non-finite or out of range, so a file written by another program still opens with defaults.
 * setConditions() refuses invalid conditions before touching the file, then rewrites every key in
 * one write transaction. The Conditions methods derive the air, flight constant, label and cache
 * key from the fields.
 */
#include "WorkingConditions.h"

#include "Air.h"
#include "Database.h"
#include "DbError.h"
#include "Decimal.h"
#include "PolarReading.h"
#include "WorkingReynolds.h"
#include "WriteTransaction.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <utility>

namespace WorkingReynolds {

namespace {

using Database::run;

// The names of the REGLAGES rows. ReynoldsKey is the same row that reynolds() and setReynolds()
// use.
constexpr auto ReynoldsKey = "ReynoldsDeTravail";
constexpr auto LoadingKey = "ChargeAlaire";
constexpr auto ChordKey = "CordeDeTravail";
constexpr auto SpeedKey = "VitesseDuCalcul";
constexpr auto CalculatorChordKey = "CordeDuCalcul";
constexpr auto AltitudeKey = "AltitudeDuCalcul";
constexpr auto TemperatureKey = "TemperatureDuCalcul";

// Without the settings table, conditions() keeps every default except the Reynolds number.
bool hasSettings(const QSqlDatabase& db)
{
    return run(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
               {QLatin1String(SettingsTable)})
        .next();
}

// A setting another program may have written as anything: a finite number, or nothing.
std::optional<double> number(const QHash<QString, QVariant>& settings, const char* key)
{
    const QVariant v = settings.value(QLatin1String(key));
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    // Text that is not a number fails the conversion. NaN and infinities are refused afterwards,
    // so both read as not given.
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

bool within(double value, double low, double high)
{
    // Bounds are inclusive. NaN fails every comparison, so the isfinite test is what refuses
    // infinities.
    return std::isfinite(value) && value >= low && value <= high;
}

// Enough digits that two different values never give the same text.
QString exact(double value)
{
    // 17 significant digits round-trip any double: 0.1 gives "0.10000000000000001", so two
    // neighbouring values never share a key.
    return QString::number(value, 'g', 17);
}

} // namespace

double Conditions::airTemperature() const
{
    // A typed temperature wins. Without one, the standard atmosphere's at the altitude is used.
    return temperature.value_or(Air::standardTemperature(altitude));
}

double Conditions::flightConstant() const
{
    // 0 means no flight constant. Callers test atWingLoading() rather than the value.
    if (!atWingLoading())
        return 0;
    const double t = airTemperature();
    // Density and viscosity both come from the same altitude and temperature t.
    return PolarReading::flightConstant(loading, chordMm, Air::density(altitude, t),
                                        Air::kinematicViscosity(altitude, t));
}

bool Conditions::isCollectionFigures() const
{
    // A loading set moves the reading along the flight, even at FiguresReynolds.
    return reynolds == FiguresReynolds && !atWingLoading();
}

QString Conditions::label() const
{
    // At a wing loading the label names the loading and chord, not the Reynolds number.
    if (atWingLoading())
        return QStringLiteral("Charge %1 g/dm², corde %2 mm")
            .arg(Decimal::brief(loading), Decimal::brief(chordMm));
    return WorkingReynolds::label(reynolds);
}

QString Conditions::key() const
{
    // Every field the rankings read is in the key. The calculator's speed and chord are not, so
    // changing only them keeps the key. A missing temperature writes "type", which no number
    // gives.
    return QStringLiteral("Re %1, charge %2, corde %3, altitude %4, température %5")
        .arg(exact(reynolds), exact(loading), exact(chordMm), exact(altitude),
             temperature ? exact(*temperature) : QStringLiteral("type"));
}

QString Conditions::invalidReason() const
{
    // The checks run in this order and the first reason found is returned.
    if (QString why = WorkingReynolds::invalidReason(reynolds); !why.isEmpty())
        return why;
    // Both 0 is "not at a wing loading"; one of them alone is a loading half given.
    if (loading != 0 || chordMm != 0) {
        // For example, loading 35 with chord 0 is half a loading and fails the chord's 10–2000 mm
        // range.
        if (QString why = invalidLoading(loading, chordMm); !why.isEmpty())
            return why;
    }
    if (QString why = invalidAir(altitude, temperature); !why.isEmpty())
        return why;
    // Speed and calculator chord are optional and checked only when given. NaN fails the isfinite
    // test.
    if (speed && !(std::isfinite(*speed) && *speed > 0))
        return QStringLiteral("la vitesse doit être supérieure à 0 m/s");
    if (calculatorChord && !(std::isfinite(*calculatorChord) && *calculatorChord > 0))
        return QStringLiteral("la corde du calcul doit être supérieure à 0 mm");
    return {};
}

QString invalidLoading(double loading, double chordMm)
{
    // Inclusive ranges: 1 g/dm² passes, 0.5 is refused. The loading is checked before the chord.
    if (!within(loading, 1, 500))
        return QStringLiteral("la charge alaire doit être comprise entre 1 et 500 g/dm²");
    if (!within(chordMm, 10, 2000))
        return QStringLiteral("la corde doit être comprise entre 10 et 2 000 mm");
    return {};
}

QString invalidAir(double altitude, std::optional<double> temperature)
{
    // The standard atmosphere's pressure is that of the troposphere, up to 11 000 m; below sea
    // level, the lowest fields there are.
    if (!within(altitude, -500, 11000))
        return QStringLiteral("l'altitude doit être comprise entre -500 et 11 000 m");
    // An empty temperature always passes. The standard one is then worked out from the altitude
    // alone.
    if (temperature && !within(*temperature, -60, 60))
        return QStringLiteral("la température doit être comprise entre -60 et 60 °C");
    return {};
}

Conditions conditions(const QSqlDatabase& db)
{
    Conditions c;
    // reynolds() already falls back to FiguresReynolds on an absent or bad value, so c.reynolds is
    // always valid.
    c.reynolds = reynolds(db);
    if (!hasSettings(db))
        return c;
    QHash<QString, QVariant> settings;
    // Every row is loaded into a hash and looked up by key. Unknown keys are ignored.
    QSqlQuery q = run(db, QStringLiteral("SELECT Cle, Valeur FROM REGLAGES"));
    while (q.next())
        settings.insert(q.value(0).toString(), q.value(1));

    // A setting out of its range is read as not given, as the Reynolds number is.
    const std::optional<double> loading = number(settings, LoadingKey);
    const std::optional<double> chord = number(settings, ChordKey);
    // Loading and chord are kept only as a pair. One missing or out of range leaves both at 0,
    // which is not at a wing loading.
    if (loading && chord && invalidLoading(*loading, *chord).isEmpty()) {
        c.loading = *loading;
        c.chordMm = *chord;
    }
    // Zero or negative speed or chord reads as not given, as invalidReason would refuse it.
    const auto positive = [](std::optional<double> v) { return v && *v > 0 ? v : std::nullopt; };
    c.speed = positive(number(settings, SpeedKey));
    c.calculatorChord = positive(number(settings, CalculatorChordKey));
    // The altitude is checked without a temperature, so only its own range decides.
    if (const std::optional<double> h = number(settings, AltitudeKey); h && invalidAir(*h, {}).isEmpty())
        c.altitude = *h;
    // Altitude 0 is always in range, so only the temperature's −60 to 60 °C range decides here.
    if (const std::optional<double> t = number(settings, TemperatureKey); t && invalidAir(0, t).isEmpty())
        c.temperature = t;
    return c;
}

void setConditions(const QSqlDatabase& db, const Conditions& conditions)
{
    // Refused before the transaction opens, so nothing is written.
    if (const QString why = conditions.invalidReason(); !why.isEmpty())
        throw DbError(QStringLiteral("Conditions refusées : %1.").arg(why));
    const bool loading = conditions.atWingLoading();
    // The Reynolds number is stored rounded to a whole number. Loading and chord are written only
    // at a wing loading, and removed otherwise.
    const std::pair<const char*, std::optional<double>> values[] = {
        {ReynoldsKey, std::round(conditions.reynolds)},
        {LoadingKey, loading ? std::optional(conditions.loading) : std::nullopt},
        {ChordKey, loading ? std::optional(conditions.chordMm) : std::nullopt},
        {SpeedKey, conditions.speed},
        {CalculatorChordKey, conditions.calculatorChord},
        {AltitudeKey, conditions.altitude},
        {TemperatureKey, conditions.temperature},
    };
    WriteTransaction t(db);
    // The table is made inside the same transaction, so a collection without settings gets it on
    // the first save.
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS REGLAGES (Cle TEXT PRIMARY KEY, Valeur)"));
    for (const auto& [key, value] : values) {
        // An empty value removes the key, so the next read gives that field's default.
        if (value)
            run(db, QStringLiteral("INSERT OR REPLACE INTO REGLAGES (Cle, Valeur) VALUES (?, ?)"),
                {QLatin1String(key), *value});
        else
            run(db, QStringLiteral("DELETE FROM REGLAGES WHERE Cle = ?"), {QLatin1String(key)});
    }
    // Committed only after every key is written or removed.
    t.commit();
}

} // namespace WorkingReynolds
