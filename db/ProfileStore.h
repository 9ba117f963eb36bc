#pragma once

#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include "DbError.h"

// Changes to the collection that touch a whole profile, its points and its characteristics row.
// Each runs in one write transaction (WriteTransaction.h): it changes everything or, when it
// throws DbError, nothing. Names compare without regard to capitals, accented letters included.
namespace ProfileStore {

// A change the collection's rules refuse (a name taken or empty, a profile that is not there);
// nothing was changed. Its message says why, for the user.
class Refusal : public DbError
{
public:
    using DbError::DbError;
};

// The refusal of a name another profile bears.
class NameTaken : public Refusal
{
public:
    using Refusal::Refusal;
};

// A profile whose outline cannot be used: a point with a value that is not a number, or fewer
// than 3 distinct points (PointValues::problem says which, naming the first such point).
class UnreadablePoints : public Refusal
{
public:
    using Refusal::Refusal;
};

// True when points or a characteristics row bear this name.
bool exists(const QSqlDatabase& db, const QString& name);
// True when a new name would stand for a profile already there: the drawing and the delete
// command set surrounding blanks aside, so "ALPHA " is taken when ALPHA exists, and the reverse.
bool taken(const QSqlDatabase& db, const QString& name);
// The name itself when it is free, otherwise the first free one of "name (2)", "name (3)"...
QString freeName(const QSqlDatabase& db, const QString& name);
// The profile's points in their order; none when it has none. Throws UnreadablePoints when a
// value is not a number or fewer than 3 points are distinct: every command that uses an outline
// refuses the profile with that message before it writes anything.
QVector<QPointF> points(const QSqlDatabase& db, const QString& name);
// Why the profile's outline cannot be used (UnreadablePoints' message), or an empty string.
QString pointsProblem(const QSqlDatabase& db, const QString& name);
// The name of a profile that holds exactly these points under this name, or under one of its
// numbered names "name (2)"...; an empty string when there is none.
QString storedUnder(const QSqlDatabase& db, const QString& name, const QVector<QPointF>& points);
// True when the collection holds no profile at all: no points and no characteristics row.
bool isEmpty(const QSqlDatabase& db);

// Deletes the points and the characteristics row (the statements "Delete * From ..."), and the
// profile's polars (PolarStore.h).
void remove(QSqlDatabase db, const QString& name);
// Renames the points, the characteristics row and the polars. Refused when nothing bears the old name, or
// when another profile already bears the new one.
void rename(QSqlDatabase db, const QString& oldName, const QString& newName);
// A new profile without points: its characteristics row only. Refused when the name exists.
void add(QSqlDatabase db, const QString& name);
// Copies the points in their order, the characteristics row and the polars. Refused when the new name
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

// What store does when the profile's name is taken.
enum class IfTaken {
    Refuse,   // throws NameTaken
    Replace,  // the profile of that name is deleted first
    FreeName, // stored under the first free name of "name (2)", "name (3)"...
};

struct Stored
{
    QString name;        // the name the profile is stored under, or was found under
    bool already = false; // with skipStored: found, nothing stored
};

// Stores a whole profile. The choice of a free name and the storing happen in the same
// transaction, so two programs storing at once never take the same name. With skipStored, a
// profile of the same points under the same name, or under one of its numbered names
// "name (2)"..., is left as it is and nothing is stored.
Stored store(QSqlDatabase db, const NewProfile& profile, IfTaken ifTaken, bool skipStored = false);

} // namespace ProfileStore
