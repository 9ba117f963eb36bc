/*
 * Recomputes Epaisseur and Courbure of every TYPE_PROFILS row that has points, in one write
 * transaction committed at the end. All points are first gathered by folded name in cpteur order.
 * Each characteristics row is then matched to its points, checked by PointValues, measured by
 * Geom::measure and AirfoilExchange::measured, and rewritten only when a stored value is null or
 * differs. Rows whose points cannot be read or measured go to unmeasured and keep their old
 * values.
 */
#include "Remeasure.h"

#include "AirfoilExchange.h"
#include "Damage.h"
#include "Database.h"
#include "DbError.h"
#include "PointValues.h"
#include "SectionGeometry.h"
#include "WriteTransaction.h"

#include <QHash>
#include <QPointF>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

namespace Remeasure {

namespace {

using Database::run;

} // namespace

Result all(QSqlDatabase db)
{
    WriteTransaction t(db);
    // Names are matched through their folded copy, as the program finds them; points in their
    // stored order.
    QHash<QString, QVector<PointValues::StoredPoint>> points;
    // Grouping by NomPlie joins the two tables without a query per profile; ORDER BY cpteur keeps
    // each outline's points in the order they were stored.
    for (QSqlQuery q = run(db, QStringLiteral("SELECT NomPlie, X, Y FROM PROFILES ORDER BY cpteur"));
         Database::next(db, q);)
        points[q.value(0).toString()].append({q.value(1), q.value(2)});

    Result result;
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE TYPE_PROFILS SET Epaisseur = ?, Courbure = ? WHERE NomPlie = ?")))
        Database::fail(db, update.lastError());
    for (QSqlQuery q = run(db, QStringLiteral("SELECT Nom, NomPlie, Epaisseur, Courbure FROM TYPE_PROFILS "
                                              "ORDER BY rowid"));
         Database::next(db, q);) {
        const QString name = q.value(0).toString();
        const auto found = points.constFind(q.value(1).toString());
        // A characteristics row with no points is skipped and is not counted in measured.
        if (found == points.constEnd())
            continue;
        // Counted before the checks, so measured also includes the profiles that end in
        // unmeasured.
        ++result.measured;
        // A point that is not a number is not measured as 0: the profile is left as it was.
        if (const QString problem = PointValues::problem(name, *found); !problem.isEmpty()) {
            result.unmeasured.append(problem);
            continue;
        }
        const QVector<QPointF> outline = PointValues::readable(*found);
        try {
            // Called only to see whether it throws; its result is not used here.
            Geom::measure(outline);
        } catch (const Geom::GeometryError& e) {
            result.unmeasured.append(name + QStringLiteral(" : ") + e.message());
            continue;
        }
        const ProfileStore::NewProfile m = AirfoilExchange::measured(name, outline, {});
        const QVariant thickness = q.value(2), camber = q.value(3);
        // Exact double comparison: a stored 12.5 against a measured 12.5 is left alone, but a null
        // in either field always leads to an update.
        if (!thickness.isNull() && !camber.isNull() && thickness.toDouble() == m.epaisseur &&
            camber.toDouble() == m.courbure)
            continue;
        update.bindValue(0, m.epaisseur);
        update.bindValue(1, m.courbure);
        // The key is the row's NomPlie, so every TYPE_PROFILS row sharing that folded name
        // receives these values.
        update.bindValue(2, q.value(1));
        if (!update.exec())
            Database::fail(db, update.lastError());
        ++result.changed;
    }
    update.finish();
    t.commit();
    return result;
}

} // namespace Remeasure
