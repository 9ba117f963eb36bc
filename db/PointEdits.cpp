/*
 * Reads a profile's stored points and writes a new outline back, each write inside a
 * WriteTransaction committed at its end. replace deletes every PROFILES row of the folded name,
 * inserts the given points in order, then storeMeasures sets Epaisseur and Courbure in
 * TYPE_PROFILS. measureAgain reads the rows back and measures them only when PointValues::problem
 * finds nothing to refuse. insertedAfter and removed work on a vector alone, touching no database,
 * and give the list a caller can pass to replace.
 */
#include "PointEdits.h"

#include "AirfoilExchange.h"
#include "AirfoilFile.h"
#include "Damage.h"
#include "Database.h"
#include "DbError.h"
#include "PointValues.h"
#include "SectionGeometry.h"
#include "Statements.h"
#include "WriteTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace PointEdits {

namespace {

// Runs a prepared query and passes its error to Database::fail when it fails; callers do not check
// the result themselves.
void exec(const QSqlDatabase& db, QSqlQuery& q)
{
    if (!q.exec())
        Database::fail(db, q.lastError());
}

void storeMeasures(const QSqlDatabase& db, const QString& folded, const QString& name, const QVector<QPointF>& points)
{
    // Both stay null QVariants when measuring throws, so the UPDATE below then writes NULL into
    // Epaisseur and Courbure rather than leaving the old figures.
    QVariant thickness, camber;
    try {
        // Its result is not kept; a throw from it or from AirfoilExchange::measured lands in the
        // catch below.
        Geom::measure(points);
        const ProfileStore::NewProfile m = AirfoilExchange::measured(name, points, {});
        thickness = m.epaisseur;
        camber = m.courbure;
    } catch (const std::exception&) {
        // An outline being built point by point may not be measurable yet.
    }
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE TYPE_PROFILS SET Epaisseur = ?, Courbure = ? WHERE NomPlie = ?")))
        Database::fail(db, update.lastError());
    update.addBindValue(thickness);
    update.addBindValue(camber);
    update.addBindValue(folded);
    exec(db, update);
}

} // namespace

QVector<QPointF> storedPoints(const QSqlDatabase& db, const QString& name, bool* allNumbers)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(Statements::pointsOfProfile()))
        Database::fail(db, q.lastError());
    q.addBindValue(Database::foldName(name));
    exec(db, q);
    QVector<PointValues::StoredPoint> stored;
    while (Database::next(db, q))
        stored.append({q.value(0), q.value(1)});
    // readable drops every point with a coordinate that is not a number, so comparing counts tells
    // whether any was left out: 10 rows with one text X give 9 points and allNumbers false.
    QVector<QPointF> out = PointValues::readable(stored);
    if (allNumbers)
        *allNumbers = out.size() == stored.size();
    return out;
}

void measureAgain(QSqlDatabase db, const QString& name)
{
    WriteTransaction t(db);
    // Trimmed before folding, as replace stores its rows under the trimmed name.
    const QString folded = Database::foldName(name.trimmed());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT X, Y FROM PROFILES WHERE NomPlie = ? ORDER BY cpteur")))
        Database::fail(db, q.lastError());
    q.addBindValue(folded);
    exec(db, q);
    QVector<PointValues::StoredPoint> stored;
    while (Database::next(db, q))
        stored.append({q.value(0), q.value(1)});
    // Measured only once every point is a number: a value still missing is not measured as 0,
    // and the figures stay as they were until the outline is whole.
    if (PointValues::problem(name.trimmed(), stored).isEmpty())
        storeMeasures(db, folded, name, PointValues::readable(stored));
    t.commit();
}

void replace(QSqlDatabase db, const QString& name, const QVector<QPointF>& points)
{
    WriteTransaction t(db);
    // Every old row of the profile goes first, so an outline given with fewer points keeps none of
    // the old ones.
    const QString folded = Database::foldName(name.trimmed());
    QSqlQuery remove(db);
    if (!remove.prepare(QStringLiteral("DELETE FROM PROFILES WHERE NomPlie = ?")))
        Database::fail(db, remove.lastError());
    remove.addBindValue(folded);
    exec(db, remove);

    // New rows come last in cpteur order, so the outline keeps the order given here.
    QSqlQuery insert(db);
    if (!insert.prepare(Statements::insertPoint()))
        Database::fail(db, insert.lastError());
    for (const QPointF& p : points) {
        // Each row holds the trimmed name for display and the folded copy for lookups; the binding
        // order must match the placeholders of Statements::insertPoint.
        insert.addBindValue(name.trimmed());
        insert.addBindValue(p.x());
        insert.addBindValue(p.y());
        insert.addBindValue(folded);
        exec(db, insert);
    }

    // Measured whatever the points are; an outline that cannot be measured gets NULL figures.
    storeMeasures(db, folded, name, points);
    t.commit();
}

QVector<QPointF> insertedAfter(const QVector<QPointF>& points, int index)
{
    QVector<QPointF> out = points;
    if (points.isEmpty()) {
        // An empty outline gets its first point at the origin.
        out.append({0, 0});
        return out;
    }
    // Out-of-range indexes are pulled in: -3 becomes 0, 9 on four points becomes 3. For index 3 of
    // four points the next point is points[0], and the new one, halfway between the last and the
    // first, goes at the end.
    index = std::clamp(index, 0, int(points.size()) - 1);
    const QPointF next = points[(index + 1) % points.size()];
    out.insert(index + 1, (points[index] + next) / 2);
    return out;
}

QVector<QPointF> removed(const QVector<QPointF>& points, int index)
{
    // Checked before the index: a short outline throws even for an index it does not hold, while
    // on a longer outline an index out of range returns an unchanged copy.
    if (points.size() <= AirfoilFile::MinimumPoints) {
        throw DbError(QStringLiteral("Le point n'a pas été supprimé : un contour garde au moins %1 points.")
                          .arg(AirfoilFile::MinimumPoints));
    }
    QVector<QPointF> out = points;
    if (index >= 0 && index < out.size())
        out.remove(index);
    return out;
}

} // namespace PointEdits
