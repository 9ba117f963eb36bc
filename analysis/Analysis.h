#pragma once

#include "PolarStore.h"
#include "XfoilBatch.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Computing profiles of a collection with XFoil and keeping the results in it.
namespace Analysis {

// Why no profile can be computed (French): no xfoil program on the PATH; empty when there is one.
QString xfoilMissing();

// Which profiles a run over the collection takes.
enum class Selection {
    All,                    // every profile with points
    WithoutCharacteristics, // those of them without figures at the run's conditions: at the collection's
                            // figures' conditions, those whose eight characteristics are all empty;
                            // at others, those without a polar at those conditions
};

// The names of the profiles with points, in the order of the name list.
QStringList profileNames(const QSqlDatabase& db, Selection selection = Selection::All,
                         const XfoilConditions& conditions = {});
// The profiles to give XFoil, each with its points in their stored order. A profile whose
// outline cannot be used (ProfileStore::UnreadablePoints) throws its refusal; with refused, it is
// left out and its refusal added there instead, so that a run over the collection goes on.
QList<XfoilJob> jobs(const QSqlDatabase& db, const QStringList& names, QStringList* refused = nullptr);
// Those of the names whose characteristics hold values the user typed.
QStringList withTypedValues(const QSqlDatabase& db, const QStringList& names);

// A run's polar and characteristics as the collection stores them.
PolarStore::StoredPolar toStored(const XfoilResult& result);
// The reverse, for drawing a stored polar.
Polar toPolar(const PolarStore::StoredPolar& stored);

// What became of one profile.
struct Report
{
    QString name;
    bool ok = false; // computed and stored
    PolarStore::Outcome outcome;
    QString line; // one line for the user, French
};

// Stores a successful run (its polar, and its characteristics unless typed values are kept);
// a failed run stores nothing. Never throws: a refusal of the collection is the report's line.
Report store(QSqlDatabase db, const XfoilResult& result, bool replaceTyped);

// "Czmax 1.31 (en bord de polaire), fmax 75.2 à Cz 0.98, 10000 Cxmin 98.4 à Cz 0.52, alpha -2.1°,
// Cm0 -0.07": a value read at an end of the polar or beside an angle that did not converge says so.
QString characteristicsText(const PolarStore::StoredPolar& polar);
// "Re 200 000, Ncrit 9, Mach 0, α −6° à 16° par 0,5°, XFoil 6.99, 13/12/2026, 43/45 incidences"
QString conditionsText(const PolarStore::StoredPolar& polar);
// "2 min 05 s", "12 s": what is left of a run that has done done of total in elapsedMs.
QString timeLeft(qint64 elapsedMs, int done, int total);

} // namespace Analysis
