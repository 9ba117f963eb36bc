#pragma once

#include "DbError.h"

#include <QSqlError>
#include <QString>

#include <optional>

class QSqlDatabase;
class QSqlQuery;

// Damage met in a collection after it was opened: SQLite finds a page it cannot read, the file
// is no longer a database, the system fails to read or write it, or the disk is full. Told in
// French, naming the collection and what to do; once met, nothing more is written to that
// collection by this process.
namespace Damage {

enum class Kind {
    Corrupt,      // SQLITE_CORRUPT: pages that do not hold what SQLite expects
    NotADatabase, // SQLITE_NOTADB: the file no longer reads as SQLite
    InputOutput,  // SQLITE_IOERR: the system could not read or write the file
    DiskFull,     // SQLITE_FULL: no room left to write
};

// The kind of damage an SQLite result code (primary or extended) stands for, if any.
std::optional<Kind> kindOf(int sqliteCode);
// The kind an error of the Qt driver carries, if any.
std::optional<Kind> kindOf(const QSqlError& error);

// The message: the collection, the case, what to do.
QString message(Kind kind, const QString& collection);
// What to do with a damaged collection: the daily copies beside it, the recovery command.
QString advice(const QString& collection);

// The damage last met in this collection (its file as messages name it) by this process.
std::optional<Kind> metIn(const QString& collection);
// How many times damage was met by this process, in any collection.
int occurrences();
// Remembers that damage was met in this collection (its file as messages name it).
void note(const QString& collection, Kind kind = Kind::Corrupt);
// True when damage was met in any collection by this process.
bool metAny();

// The exit status of profils-cli when it met damage.
inline constexpr int ExitStatus = 3;

} // namespace Damage

// A collection found damaged while reading or writing it. What the step would have changed was
// rolled back; later changes to the collection are refused with the same message.
class CollectionDamaged : public DbError
{
public:
    CollectionDamaged(Damage::Kind kind, const QString& collection);
    Damage::Kind kind() const { return m_kind; }
    QString collection() const { return m_collection; }

private:
    Damage::Kind m_kind;
    QString m_collection;
};

namespace Database {
// Throws the error a failed statement stands for: CollectionDamaged for damage, CollectionBusy
// for a lock still held after the wait, DbError with SQLite's text otherwise (context, when
// given, follows it on a line of its own).
[[noreturn]] void fail(const QSqlDatabase& db, const QSqlError& error, const QString& context = {});
// The same from an SQLite result code and message of a connection used directly.
[[noreturn]] void fail(const QSqlDatabase& db, int sqliteCode, const QString& text);
// Refuses any change to a collection in which damage was met.
void requireUndamaged(const QSqlDatabase& db);
} // namespace Database

namespace Database {
// QSqlQuery::next that tells a failure from the end of the rows: a step that fails throws as
// fail() does, where next() would only have returned false.
bool next(const QSqlDatabase& db, QSqlQuery& query);
} // namespace Database
