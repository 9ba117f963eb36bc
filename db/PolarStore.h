#pragma once

#include "PolarReading.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The polars computed for the profiles, with what they were computed for, in two tables of
// their own beside PROFILES and TYPE_PROFILS:
//   POLAIRES        one row per polar: Nom (and its folded copy NomPlie), the conditions, the
//                   XFoil version and date, the converged and asked angles, the characteristics
//                   drawn from it and those of them not written into TYPE_PROFILS, where the
//                   user's typed values were kept;
//   POLAIRE_POINTS  one row per converged angle, keyed by the polar's Numero.
// A collection made before these tables gets them at the first polar stored. The values are
// plain numbers: this layer knows nothing of XFoil.
namespace PolarStore {

inline constexpr auto PolarTable = "POLAIRES";
inline constexpr auto PointTable = "POLAIRE_POINTS";

struct Point
{
    double alpha = 0; // degrees
    double cz = 0;
    double cx = 0;
    double cdp = 0;    // pressure drag
    double cm = 0;     // about the quarter chord
    double xtrTop = 0; // transition, fraction of the chord
    double xtrBottom = 0;

    bool operator==(const Point&) const = default;
};

// The eight characteristics of TYPE_PROFILS a polar gives, in the collection's units (drags in
// 10000 x Cx). Epaisseur, Courbure and Commentaire are never among them.
struct Values
{
    std::optional<double> alpha;
    std::optional<double> cm0;
    std::optional<double> czmax;
    std::optional<double> czAtFmax;
    std::optional<double> cxAtFmax;
    std::optional<double> cxmin;
    std::optional<double> czAtCxmin;
    std::optional<double> fmax;

    bool operator==(const Values&) const = default;
    bool isEmpty() const { return *this == Values{}; }
};

// The TYPE_PROFILS fields of Values, in its order.
QStringList valueFields();

struct StoredPolar
{
    qint64 id = 0; // Numero, given when stored
    QString name;
    double reynolds = 0;
    double ncrit = 0;
    double mach = 0;
    double alphaFrom = 0;
    double alphaTo = 0;
    double alphaStep = 0;
    int iterations = 0;
    QString xfoilVersion;
    QDateTime date; // UTC, to the second
    int requestedPoints = 0;
    QList<Point> points; // in increasing alpha; points.size() converged out of requestedPoints
    Values values;
    bool czmaxAtSweepEnd = false; // the largest Cz is the last angle's: the lift never fell
    int rejectedPoints = 0;       // converged angles left out as no section could give them
    QStringList keptFields;       // TYPE_PROFILS fields that kept a typed value instead of this polar's
    int doubtful = 0;             // its doubtful figures, bits of PolarReading::Figure (Douteuses)
};

// A stored polar as PolarReading reads it, and the bits of its doubtful figures.
PolarReading::Source readingOf(const StoredPolar& polar);
int doubtfulOf(const StoredPolar& polar);

// Creates the two tables and their indexes when they are not there, inside the caller's write
// transaction (or on a new collection). Throws DbError.
void createTables(const QSqlDatabase& db);
bool hasTables(const QSqlDatabase& db);
// True when POLAIRES keeps its polars' doubtful figures (column Douteuses) and their curves
// (column Courbe: the converged angles' alpha, Cz, Cx and Cm packed, so that the ranking at a
// working Reynolds number reads a polar as one value instead of a row per angle). Both are worked
// out of the points, which stay the reference: polar tables made before get them inside the
// caller's write transaction (addDerived: at the first opening for writing, or with the next polar
// stored).
bool hasDerived(const QSqlDatabase& db);
// True when it changed the file. checkRows: also the polars another program wrote without them
// (when the file was changed by another program since the program's last change).
bool addDerived(const QSqlDatabase& db, bool checkRows = false);
// A polar's curve as Courbe keeps it, and back (single precision, as XFoil prints them).
QByteArray packedCurve(const QList<Point>& points);
QList<PolarReading::Point> unpackedCurve(const QByteArray& packed);

// The profile's characteristics as TYPE_PROFILS holds them (all empty without a row).
Values characteristics(const QSqlDatabase& db, const QString& name);
// The fields of TYPE_PROFILS the user typed for this profile: those holding a value other than
// the one the profile's latest polar at the collection's figures' conditions gave (any value,
// when it has no such polar).
QStringList typedFields(const QSqlDatabase& db, const QString& name);

struct Outcome
{
    qint64 id = 0;
    QStringList keptFields; // typed values left as they were (without replaceTyped)
    bool figures = false;   // the polar is at the collection's figures' conditions and wrote TYPE_PROFILS
};

// Stores a polar of an existing profile in one write transaction, in place of an earlier polar
// of the same Reynolds number, Ncrit and Mach. A polar at the collection's figures' conditions
// (WorkingReynolds::isFiguresConditions) has its values written into TYPE_PROFILS (the row is
// made when the profile has none), except where the user typed a value and replaceTyped is
// false: that value is kept, and the polar is stored all the same. A polar at other conditions
// is stored beside the others and changes nothing else. Throws ProfileStore::Refusal
// when no profile bears the name, DbError otherwise; nothing is stored then.
Outcome store(QSqlDatabase db, const StoredPolar& polar, bool replaceTyped);
// The same inside the caller's write transaction, the polar tables made (createTables).
Outcome storeIn(const QSqlDatabase& db, const StoredPolar& polar, bool replaceTyped);

// Many polars stored as storeIn stores one, inside the caller's write transaction, the
// statements prepared once for all of them (a new collection's thousands of shipped polars).
class Writer
{
public:
    explicit Writer(const QSqlDatabase& db);
    ~Writer();
    Outcome store(const StoredPolar& polar, bool replaceTyped);

private:
    struct Prepared;
    std::unique_ptr<Prepared> m;
};

// The profile's polars, the latest first (empty when the collection has no polar tables).
QList<StoredPolar> polars(const QSqlDatabase& db, const QString& name);
std::optional<StoredPolar> latest(const QSqlDatabase& db, const QString& name);

// What the profile commands do to a profile's polars, inside their own write transaction.
void removeOf(const QSqlDatabase& db, const QString& name);
void renameOf(const QSqlDatabase& db, const QString& oldName, const QString& newName);
void copyOf(const QSqlDatabase& db, const QString& from, const QString& to);

} // namespace PolarStore
