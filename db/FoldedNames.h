#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// The folded copy of every name. Nom keeps SQLite's own NOCASE, which folds ASCII letters only,
// so that the stock sqlite3 shell and the program agree on every index of the file. Each table
// also has a column of the program's own, NomPlie: the name folded for every letter, accented
// ones included (Database::foldName), filled by the program on every write and indexed. The
// program finds names through it: "Éole", "ÉOLE" and "éole" are one profile.
//
// Rows written by another program (the sqlite3 shell) may lack it, or keep the copy of a name
// the shell changed since; opening the collection completes them. Rows without a copy are
// found through the index. Names changed since would take a visit of every name; the program
// leaves a mark in the file's header at each change it commits (the file change counter the
// commit will give, as user_version), so that a file no other program wrote since is not
// visited at all.
namespace FoldedNames {

inline constexpr auto Column = "NomPlie";

// True for the two tables that keep a folded copy of Nom.
bool keptBy(const QString& table);

// The index of a table's folded names. No index of the file depends on NOCASE, so that no
// program, whatever its NOCASE, can find one out of order. The index of PROFILES also holds
// the name as it is written, so that the list of distinct names is read from it alone.
QString indexDefinition(const char* table);

// Registers profils_plie(text), the folding as an SQL function, on a connection of the
// program (never used by the schema, so the file stays readable by any other program).
void registerFunction(sqlite3* handle);

// True when both tables have the column and its index, and no name lacks its copy or keeps an
// old one (the polars' names included). Cheap: rows without a copy are found through the index;
// unless the file bears the program's mark, one row per folded name is checked too.
bool complete(const QSqlDatabase& db);

// The file change counter of the collection's file as it stands, read inside a write
// transaction before it changes anything; -1 when the connection has no file of its own or the
// file is in WAL mode (where commits do not count).
qint64 fileCounter(const QSqlDatabase& db);
// Marks the file as last written by the program: called just before the commit of a write
// transaction that began when the counter read counterAtBegin.
void mark(const QSqlDatabase& db, qint64 counterAtBegin);
// True when the file's last commit was one of the program's (see mark).
bool isMarked(const QSqlDatabase& db);

// Adds what complete() found missing: the column and its index (and then the name indexes of
// NOCASE, which older files built with a comparison of their own, are rebuilt with SQLite's),
// the missing copies, the old ones. Runs inside the caller's write transaction; throws DbError.
void completeNow(const QSqlDatabase& db);

} // namespace FoldedNames
