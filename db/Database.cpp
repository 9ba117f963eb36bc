/*
 * Opens, creates and closes the process's SQLite connections to collection files, with one Qt
 * connection per absolute path under a prefixed name, so later calls reuse it. Opening an existing
 * file runs CollectionCheck::checkFile and then openChecked. writable picks the mode, connect
 * opens without creating, configure turns off triggers, views and untrusted schema and registers
 * the folding function, and then the schema is checked. On a writable file, a single BEGIN
 * IMMEDIATE transaction completes folded names, adds ranking indexes and derived polar figures,
 * and leaves the mark; a read-only file lacking folded names is served from a completed copy in
 * memory. Failure paths that reach the catch blocks remove the connection before rethrowing.
 */
#include "Database.h"

#include "CollectionCheck.h"
#include "DailyCopy.h"
#include "Damage.h"
#include "DbError.h"
#include "FoldedNames.h"
#include "PolarStore.h"
#include "Statements.h"
#include "WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks collection connections among the process's Qt connections; fileOf and pathOf strip it to
// get the path back.
const QString Prefix = QStringLiteral("profils:");

QString connectionName(const QString& path)
{
    // Made absolute so that "a.db" and "./a.db" from the same working folder give one connection
    // name and share one connection.
    return Prefix + QFileInfo(path).absoluteFilePath();
}

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    // The Qt driver wraps the native handle in a QVariant; the type-name check yields null for
    // another driver instead of misreading its handle.
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// A file received from someone else must not act: its triggers and views do not run on the
// program's connections, and its schema may not call the program's functions.
void configure(sqlite3* h)
{
    // The out-values start opposite to the wanted settings, so a library that ignores one of these
    // options leaves them as they are and the check below refuses the opening.
    int triggers = 1, views = 1, defensive = 0;
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &triggers);
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &views);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive);
    if (triggers != 0 || views != 0 || defensive != 1 ||
        sqlite3_exec(h, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("La bibliothèque SQLite de ce système ne permet pas de désactiver les "
                                     "déclencheurs et les vues des collections."));
    // Set here too because the connection copied into memory is opened without the driver's
    // busy-timeout option.
    sqlite3_busy_timeout(h, Database::BusyTimeoutMs);
    FoldedNames::registerFunction(h);
}

// Writing needs the file and, for the rollback journal, its folder. A file whose permissions
// grant writing to no one is kept as it is even by a user the system would let write.
bool writable(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    struct stat st;
    // A failed stat also answers false, so the file is then treated as one to read.
    if (::stat(file.constData(), &st) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(file.constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

void forget(QSqlDatabase& db, const QString& name)
{
    // The caller's handle is reset before removeDatabase, which Qt warns about while a
    // QSqlDatabase still refers to the connection.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

QSqlDatabase connect(const QString& name, const QString& path, bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // mode=rw: a plain open would silently create an empty file.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1%2")
                             .arg(Database::BusyTimeoutMs)
                             .arg(readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    // Fully encoded so that characters such as '?' or '#' in the path are not read as parts of the
    // URI.
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                       (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw")));
    if (!db.open()) {
        // A missing native code reads as 0 and becomes SQLITE_CANTOPEN, so
        // CollectionCheck::failure is always given an SQLite code.
        const int code = db.lastError().nativeErrorCode().toInt();
        forget(db, name);
        throw CollectionCheck::failure(code ? code : SQLITE_CANTOPEN, path);
    }
    return db;
}

// A collection that cannot be written but lacks folded names is read from a copy in memory,
// completed there; the file stays as it is.
QSqlDatabase copyInMemory(const QString& name, const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open()) {
        forget(db, name);
        throw CollectionCheck::failure(SQLITE_NOMEM, path);
    }
    sqlite3* memory = nativeHandle(db);
    sqlite3* file = nullptr;
    // Opened through the SQLite API alone, read-only, only as the source of the backup; it is
    // closed right after, whatever the outcome.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &file, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(file, Database::BusyTimeoutMs);
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", file, "main");
        // A step of -1 copies every page in one call; SQLITE_DONE, the whole file copied, becomes
        // SQLITE_OK. A failed init leaves its error on the destination handle.
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
        if (backup)
            sqlite3_backup_finish(backup);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    // sqlite3_open_v2 can return a handle even when it fails, so the close follows either way;
    // closing a null handle does nothing.
    sqlite3_close(file);
    try {
        if (rc != SQLITE_OK)
            throw CollectionCheck::failure(rc, path);
        // Configured after the copy, so the folding below has profils_plie, and triggers copied
        // from the file stay off.
        configure(memory);
        {
            WriteTransaction t(db);
            FoldedNames::completeNow(db);
            t.commit();
        }
        // query_only makes the copy refuse writes, so isReadOnly reports it as read-only, like the
        // file it stands for.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only = ON"));
    } catch (const DbError&) {
        forget(db, name);
        throw;
    }
    return db;
}

// The rankings of the search read the ranked field's index instead of sorting the collection.
// Collections made before them get them at their first opening for writing (a collection that
// cannot be written is ranked by a sort).
void addIndexes(const QSqlDatabase& db)
{
    // Any failing statement throws DbError, which openChecked turns into a rollback of the whole
    // opening transaction.
    for (const QString& index : Statements::rankingIndexes(QStringLiteral("TYPE_PROFILS"), QStringLiteral("main"))) {
        QSqlQuery q(db);
        if (!q.exec(index))
            throw DbError(q.lastError().text());
    }
}

// Checks, then completes the folded names under the write lock; a lock still held by another
// program after the wait refuses the opening.
QSqlDatabase openChecked(const QString& name, const QString& path)
{
    const bool readOnly = !writable(path);
    QSqlDatabase db = connect(name, path, readOnly);
    try {
        sqlite3* h = nativeHandle(db);
        if (!h)
            throw DbError(QStringLiteral("Pilote SQLite indisponible."));
        configure(h);
        CollectionCheck::checkSchema(h, path);
        // Both tests are needed: writable can answer yes while SQLite still opened the file
        // read-only.
        if (readOnly || sqlite3_db_readonly(h, "main") == 1) {
            // A complete read-only file is used as it is; otherwise the connection is dropped and
            // its name reused for the copy in memory.
            if (FoldedNames::complete(db))
                return db;
            forget(db, name);
            return copyInMemory(name, path);
        }
        QSqlQuery begin(db);
        // IMMEDIATE takes the write lock before anything is read, so no other writer can come
        // between the counter read and the mark; a lock still held after BusyTimeoutMs refuses the
        // opening.
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw CollectionCheck::failure(begin.lastError().nativeErrorCode().toInt(), path);
        try {
            // Read before any change so that mark can store the value the commit will produce; -1
            // (WAL or no file) makes mark do nothing.
            const qint64 counter = FoldedNames::fileCounter(db);
            const bool marked = FoldedNames::isMarked(db);
            const bool complete = FoldedNames::complete(db);
            if (!complete)
                FoldedNames::completeNow(db);
            addIndexes(db);
            // Polars stored before they knew their doubtful figures and kept their curve get them once.
            const bool doubts = PolarStore::addDerived(db, !marked);
            // Checked in full once, the file needs no visit of its names at the next opening.
            if (!marked || !complete || doubts)
                FoldedNames::mark(db, counter);
        } catch (const DbError&) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        QSqlQuery commit(db);
        if (!commit.exec(QStringLiteral("COMMIT"))) {
            const int code = commit.lastError().nativeErrorCode().toInt();
            commit.finish();
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw CollectionCheck::failure(code, path);
        }
    } catch (const DbError&) {
        // copyInMemory already removed the connection of this name when it failed, so the check
        // avoids removing it a second time.
        if (QSqlDatabase::contains(name))
            forget(db, name);
        throw;
    }
    return db;
}

} // namespace

namespace Database {

QString foldName(const QString& name)
{
    // Folds every letter, accented ones included: "ÉOLE" gives "éole", as the ASCII fast path of
    // profils_plie gives "eole" for "EOLE".
    return name.toCaseFolded();
}

int compareNames(const QString& a, const QString& b)
{
    // Compared case-sensitively on the folded forms: "Aile" and "AILE" give 0, and order follows
    // the code points of the folded text.
    return QString::compare(foldName(a), foldName(b), Qt::CaseSensitive);
}

QString displayPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString fileOf(const QSqlDatabase& db)
{
    const QString name = db.connectionName();
    // A prefixed connection's name holds the absolute path, whereas databaseName holds a file URI
    // with its mode suffix.
    return displayPath(name.startsWith(Prefix) ? name.mid(Prefix.size()) : db.databaseName());
}

QString pathOf(const QSqlDatabase& db)
{
    const QString name = db.connectionName();
    // Unlike fileOf, separators are left as they are, so the result can go back to open and give
    // the same connection name.
    return name.startsWith(Prefix) ? name.mid(Prefix.size()) : db.databaseName();
}

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(db, q.lastError(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(db, q.lastError(), sql);
    return q;
}

bool isBusy(const QSqlError& error)
{
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT (517) & 0xff
    // gives 5, SQLITE_BUSY.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool isReadOnly(const QSqlDatabase& db)
{
    sqlite3* h = nativeHandle(db);
    // With no native handle, the connection is reported as read-only.
    if (!h)
        return true;
    if (sqlite3_db_readonly(h, "main") == 1)
        return true;
    QSqlQuery q(db);
    // query_only is what marks the copy in memory, which SQLite itself would let be written.
    return q.exec(QStringLiteral("PRAGMA query_only")) && q.next() && q.value(0).toInt() == 1;
}

QStringList ignoredSchemaObjects(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList objects;
    // When sqlite_master cannot be read, the list comes back empty rather than throwing.
    if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY type, name")))
        return objects;
    while (q.next()) {
        // The kind is written in French, "déclencheur" or "vue", before the object's name.
        const QString kind = q.value(0).toString() == QLatin1String("trigger") ? QStringLiteral("déclencheur")
                                                                                : QStringLiteral("vue");
        objects.append(kind + QLatin1Char(' ') + q.value(1).toString());
    }
    return objects;
}

QSqlDatabase open(const QString& path)
{
    const QString name = connectionName(path);
    if (QSqlDatabase::contains(name)) {
        // false: the connection is not reopened here; a closed one is removed and rebuilt through
        // every check.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
        forget(db, name);
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    CollectionCheck::checkFile(absolute);
    return openChecked(name, absolute);
}

QSqlDatabase create(const QString& path)
{
    const QString name = connectionName(path);
    DailyCopy::exempt(path);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        forget(db, name);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // No URI and no mode: this plain open creates the file when it is missing, and no schema check
    // follows since the file is new.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    db.setDatabaseName(QFileInfo(path).absoluteFilePath());
    if (!db.open()) {
        const QString message = db.lastError().text();
        forget(db, name);
        throw DbError(QStringLiteral("Impossible de créer %1 : %2").arg(displayPath(path), message));
    }
    try {
        sqlite3* h = nativeHandle(db);
        if (!h)
            throw DbError(QStringLiteral("Pilote SQLite indisponible."));
        configure(h);
    } catch (const DbError&) {
        forget(db, name);
        throw;
    }
    return db;
}

void close(const QString& path)
{
    const QString name = connectionName(path);
    // Closing a path that has no connection does nothing.
    if (!QSqlDatabase::contains(name))
        return;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    forget(db, name);
}

} // namespace Database
