#pragma once

#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include "DbError.h"

// Changes to the collection that touch a whole profile, its points and its characteristics row.
// Each runs in one transaction: it changes everything or, when it throws DbError, nothing.
// Names compare without regard to capitals, accented letters included.
namespace ProfileStore {

// A change the collection's rules refuse (a name taken or empty, a profile that is not there);
// nothing was changed. Its message says why, for the user.
class Refusal : public DbError
{
public:
    using DbError::DbError;
};

// True when points or a characteristics row bear this name.
bool exists(const QSqlDatabase& db, const QString& name);
// True when a new name would stand for a profile already there: the drawing and the delete
// command set surrounding blanks aside, so "ALPHA " is taken when ALPHA exists, and the reverse.
bool taken(const QSqlDatabase& db, const QString& name);
// The name itself when it is free, otherwise the first free one of "name (2)", "name (3)"...
QString freeName(const QSqlDatabase& db, const QString& name);
// The profile's points in their order.
QVector<QPointF> points(const QSqlDatabase& db, const QString& name);

// Deletes the points and the characteristics row (the statements "Delete * From ...").
void remove(QSqlDatabase db, const QString& name);
// Renames the points and the characteristics row. Refused when nothing bears the old name, or
// when another profile already bears the new one.
void rename(QSqlDatabase db, const QString& oldName, const QString& newName);
// A new profile without points: its characteristics row only. Refused when the name exists.
void add(QSqlDatabase db, const QString& name);
// Copies the points in their order and the characteristics row. Refused when the new name
// exists or the profile has no points.
void copy(QSqlDatabase db, const QString& from, const QString& to);

struct NewProfile
{
    QString name;
    QVector<QPointF> points;
    double epaisseur = 0; // percent of the chord
    double courbure = 0;  // percent of the chord
    QString commentaire;
};
// Stores a whole profile. With replace, a profile of that name is deleted first; without it the
// name must be new.
void store(QSqlDatabase db, const NewProfile& profile, bool replace);

} // namespace ProfileStore
