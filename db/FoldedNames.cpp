#include "FoldedNames.h"

#include "Damage.h"
#include "Database.h"
#include "DbError.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace {

const char* const Tables[] = {"PROFILES", "TYPE_PROFILS"};

bool isAscii(const unsigned char* s, int n)
{
    for (int i = 0; i < n; ++i) {
        if (s[i] & 0x80)
            return false;
    }
    return true;
}

// Names are nearly always ASCII: those are folded without building strings, with the same
// result as Database::foldName.
void plie(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (isAscii(text, n)) {
        QByteArray folded(reinterpret_cast<const char*>(text), n);
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z')
                c = char(c + 32);
        }
        sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray folded =
        Database::foldName(QString::fromUtf8(reinterpret_cast<const char*>(text), n)).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

QString indexName(const char* table)
{
    return QLatin1String(table) + QStringLiteral("_NomPlie");
}

bool hasColumn(const QSqlDatabase& db, const char* table)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT 1 FROM pragma_table_info('%1') WHERE name = 'NomPlie' COLLATE NOCASE")
                    .arg(QLatin1String(table))))
        Database::fail(db, q.lastError());
    return Database::next(db, q);
}

bool hasIndex(const QSqlDatabase& db, const char* table)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"));
    q.addBindValue(indexName(table));
    if (!q.exec())
        Database::fail(db, q.lastError());
    return Database::next(db, q);
}

// POLAIRES, when the collection has it: its rows keep a folded copy too.
bool hasPolars(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT 1 FROM pragma_table_info('POLAIRES') WHERE name = 'NomPlie' COLLATE NOCASE")))
        Database::fail(db, q.lastError());
    return Database::next(db, q);
}

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

qint64 userVersion(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !Database::next(db, q))
        Database::fail(db, q.lastError());
    return q.value(0).toLongLong();
}

bool any(const QSqlDatabase& db, const QString& sql)
{
    return Database::run(db, sql).next();
}

// A row without a copy; found through the index.
bool lacksCopies(const QSqlDatabase& db, const char* table)
{
    return any(db, QStringLiteral("SELECT 1 FROM %1 WHERE NomPlie IS NULL LIMIT 1").arg(QLatin1String(table)));
}

// A name changed by another program keeps its old copy on all its rows: the first row of each
// folded name tells. The names are visited through the index, one seek each, so that a large
// collection is not read whole.
bool keepsOldCopies(const QSqlDatabase& db, const char* table)
{
    const QString t = QLatin1String(table);
    return any(db, QStringLiteral("WITH RECURSIVE k(f) AS ("
                                  "SELECT (SELECT min(NomPlie) FROM %1) "
                                  "UNION ALL SELECT (SELECT NomPlie FROM %1 WHERE NomPlie > k.f ORDER BY NomPlie LIMIT 1) "
                                  "FROM k WHERE k.f IS NOT NULL) "
                                  "SELECT 1 FROM k WHERE k.f IS NOT NULL AND "
                                  "(SELECT profils_plie(Nom) FROM %1 WHERE NomPlie = k.f LIMIT 1) IS NOT k.f LIMIT 1")
                       .arg(t));
}

using Database::run;

} // namespace

namespace FoldedNames {

QString indexDefinition(const char* table)
{
    const QString t = QLatin1String(table);
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(indexName(table), t,
             t == QLatin1String("PROFILES") ? QStringLiteral("NomPlie, Nom COLLATE BINARY") : QStringLiteral("NomPlie"));
}

bool keptBy(const QString& table)
{
    for (const char* t : Tables) {
        if (table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void registerFunction(sqlite3* handle)
{
    // Direct only: no trigger or view of a file can call it.
    sqlite3_create_function_v2(handle, "profils_plie", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                               nullptr, plie, nullptr, nullptr, nullptr);
}

bool complete(const QSqlDatabase& db)
{
    for (const char* table : Tables) {
        if (!hasColumn(db, table) || !hasIndex(db, table) || lacksCopies(db, table))
            return false;
    }
    const bool polars = hasPolars(db);
    if (polars && lacksCopies(db, "POLAIRES"))
        return false;
    if (isMarked(db))
        return true;
    for (const char* table : Tables) {
        if (keepsOldCopies(db, table))
            return false;
    }
    return !(polars && keepsOldCopies(db, "POLAIRES"));
}

qint64 fileCounter(const QSqlDatabase& db)
{
    sqlite3* h = handleOf(db);
    if (!h)
        return -1;
    // Read through SQLite's own descriptor of the file. Opening and closing another one would
    // drop every lock SQLite holds on the file (POSIX locks belong to the process and go with any
    // close of the file), letting another program write at the same time and damage it.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return -1;
    unsigned char b[28] = {};
    if (file->pMethods->xRead(file, b, int(sizeof b), 0) != SQLITE_OK)
        return -1;
    // Bytes 18 and 19 are 2 in WAL mode, whose commits leave the counter as it is.
    if (b[18] == 2 || b[19] == 2)
        return -1;
    return qint64(quint32(b[24]) << 24 | quint32(b[25]) << 16 | quint32(b[26]) << 8 | quint32(b[27]));
}

// user_version is a signed 32-bit value: the counter is kept as its bits.
void mark(const QSqlDatabase& db, qint64 counterAtBegin)
{
    if (counterAtBegin < 0)
        return;
    // Writing user_version is itself a change, so the commit always advances the counter by one.
    const qint32 next = qint32(quint32(counterAtBegin + 1));
    run(db, QStringLiteral("PRAGMA user_version = %1").arg(next));
}

bool isMarked(const QSqlDatabase& db)
{
    const qint64 counter = fileCounter(db);
    return counter >= 0 && qint32(quint32(counter)) == qint32(userVersion(db));
}

void completeNow(const QSqlDatabase& db)
{
    bool added = false;
    for (const char* table : Tables) {
        const QString t = QLatin1String(table);
        if (!hasColumn(db, table)) {
            run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN NomPlie TEXT").arg(t));
            added = true;
        }
        if (!hasIndex(db, table))
            run(db, indexDefinition(table));
        run(db, QStringLiteral("UPDATE %1 SET NomPlie = profils_plie(Nom) WHERE NomPlie IS NULL").arg(t));
        if (keepsOldCopies(db, table))
            run(db, QStringLiteral("UPDATE %1 SET NomPlie = profils_plie(Nom) WHERE NomPlie IS NOT profils_plie(Nom)")
                        .arg(t));
    }
    if (hasPolars(db)) {
        run(db, QStringLiteral("UPDATE POLAIRES SET NomPlie = profils_plie(Nom) WHERE NomPlie IS NULL"));
        if (keepsOldCopies(db, "POLAIRES"))
            run(db, QStringLiteral("UPDATE POLAIRES SET NomPlie = profils_plie(Nom) WHERE NomPlie IS NOT profils_plie(Nom)"));
    }
    // Files of older versions of the program indexed Nom by NOCASE, with a comparison of their
    // own that the shell's integrity_check finds out of order: those indexes are dropped, and
    // any other index of NOCASE is rebuilt with SQLite's.
    if (added) {
        run(db, QStringLiteral("DROP INDEX IF EXISTS PROFILES_Nom"));
        run(db, QStringLiteral("DROP INDEX IF EXISTS TYPE_PROFILS_Nom"));
        run(db, QStringLiteral("REINDEX NOCASE"));
    }
}

} // namespace FoldedNames
