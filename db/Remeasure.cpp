#include "Remeasure.h"

#include "AirfoilExchange.h"
#include "Database.h"
#include "DbError.h"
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
    QHash<QString, QVector<QPointF>> points;
    for (QSqlQuery q = run(db, QStringLiteral("SELECT NomPlie, X, Y FROM PROFILES ORDER BY cpteur")); q.next();)
        points[q.value(0).toString()].append({q.value(1).toDouble(), q.value(2).toDouble()});

    Result result;
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE TYPE_PROFILS SET Epaisseur = ?, Courbure = ? WHERE NomPlie = ?")))
        throw DbError(update.lastError().text());
    for (QSqlQuery q = run(db, QStringLiteral("SELECT Nom, NomPlie, Epaisseur, Courbure FROM TYPE_PROFILS "
                                              "ORDER BY rowid"));
         q.next();) {
        const QString name = q.value(0).toString();
        const auto found = points.constFind(q.value(1).toString());
        if (found == points.constEnd())
            continue;
        ++result.measured;
        try {
            Geom::measure(*found);
        } catch (const Geom::GeometryError& e) {
            result.unmeasured.append(name + QStringLiteral(" : ") + e.message());
            continue;
        }
        const ProfileStore::NewProfile m = AirfoilExchange::measured(name, *found, {});
        const QVariant thickness = q.value(2), camber = q.value(3);
        if (!thickness.isNull() && !camber.isNull() && thickness.toDouble() == m.epaisseur &&
            camber.toDouble() == m.courbure)
            continue;
        update.bindValue(0, m.epaisseur);
        update.bindValue(1, m.courbure);
        update.bindValue(2, q.value(1));
        if (!update.exec())
            throw DbError(update.lastError().text());
        ++result.changed;
    }
    update.finish();
    t.commit();
    return result;
}

} // namespace Remeasure
