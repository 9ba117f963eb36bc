#pragma once

#include <QSqlDatabase>
#include <QString>

// Connections to collection files. One connection per file, shared by every data source of the
// process, with the name comparison that ignores capitals for every letter.
namespace Database {

// The shared connection to an existing file, opened read-write. Never creates the file.
// Throws DbError when the file is missing or cannot be opened.
QSqlDatabase open(const QString& path);

// Opens a new file, creating it (used only to make a new collection).
QSqlDatabase create(const QString& path);

// Closes and forgets the connection to this file, if any.
void close(const QString& path);

// Registers the NOCASE collation that folds every letter, accented ones included.
void registerCollation(const QSqlDatabase& db);

// The comparison behind the collation: <0, 0 or >0.
int compareNames(const QString& a, const QString& b);

// Folds a name the way the collation does, for comparisons outside SQL.
QString foldName(const QString& name);

} // namespace Database
