#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

// Connections to collection files. One connection per file, shared by every data source of the
// process. Every connection of the program leaves the file's own code asleep: triggers and
// views are off, and nothing in the schema runs functions of the program.
namespace Database {

// How long a connection waits for another program's write lock before it gives up, in
// milliseconds; the same for every connection and every command.
inline constexpr int BusyTimeoutMs = 5000;

// The shared connection to an existing collection. Opening checks the file first (it is there,
// it is a collection, its tables and columns are there, no other program holds it), creating
// or changing nothing when it refuses: throws CollectionError (CollectionCheck.h), whose
// message names the file and says which case it is. A file that cannot be written is opened
// for reading (isReadOnly). Names written without their folded copy by another program are
// given one.
QSqlDatabase open(const QString& path);

// Opens a new file, creating it (used only to build a new collection).
QSqlDatabase create(const QString& path);

// Closes and forgets the connection to this file, if any.
void close(const QString& path);

// True when the collection was opened for reading only: its file, or its folder, cannot be
// written, or the file's permissions grant writing to no one.
bool isReadOnly(const QSqlDatabase& db);
// The triggers and views the file holds, as "trigger NAME" or "view NAME"; the program's
// connections do not run them.
QStringList ignoredSchemaObjects(const QSqlDatabase& db);
// Runs one statement, its values bound in order; the query stands before its first row. Throws
// DbError, with the statement's text, when it cannot be prepared or run.
QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// The collection's file, as messages name it.
QString fileOf(const QSqlDatabase& db);
// The path the connection was opened with (Database::open gives the same connection for it).
QString pathOf(const QSqlDatabase& db);
// The absolute, native form of a collection's path, as messages name it.
QString displayPath(const QString& path);

// True when the error says another connection holds the lock the statement needed.
bool isBusy(const QSqlError& error);

// The comparison of names: <0, 0 or >0, capitals ignored for every letter, accented ones
// included.
int compareNames(const QString& a, const QString& b);

// A name folded the way compareNames compares it: the value of the folded-name column.
QString foldName(const QString& name);

} // namespace Database
