#pragma once

#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// Changes to a profile's outline made point by point: the whole outline is written again in
// its new order, in one transaction, and its thickness and camber are measured again.
namespace PointEdits {

// The profile's points become these, in this order; Epaisseur and Courbure are measured again
// as an import measures them (empty when the outline cannot be measured). Throws DbError.
void replace(QSqlDatabase db, const QString& name, const QVector<QPointF>& points);

// Epaisseur and Courbure of the profile measured again from its stored points, after a point
// was changed in place. Throws DbError.
void measureAgain(QSqlDatabase db, const QString& name);

// The stored points whose values are numbers, in their order, without the refusal of
// ProfileStore::points: what the point grid's history works on. allNumbers, when given, says
// whether every value was a number (none left out).
QVector<QPointF> storedPoints(const QSqlDatabase& db, const QString& name, bool* allNumbers = nullptr);

// A new point after the one at index: halfway to the next point (to the first from the last).
QVector<QPointF> insertedAfter(const QVector<QPointF>& points, int index);

// The outline without the point at index. Throws DbError, with a message for the user, when
// the outline would keep fewer points than an outline needs.
QVector<QPointF> removed(const QVector<QPointF>& points, int index);

} // namespace PointEdits
