#include "Database.h"

#include "DbError.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <sqlite3.h>

namespace {

QString connectionName(const QString& path)
{
    return QStringLiteral("profils:") + QFileInfo(path).absoluteFilePath();
}

bool isAscii(const unsigned char* s, int n)
{
    for (int i = 0; i < n; ++i) {
        if (s[i] & 0x80)
            return false;
    }
    return true;
}

// Names are nearly always ASCII; compare those without building strings, with the same
// result as the full comparison (folding to small letters, as SQLite's own NOCASE does).
int collate(void*, int n1, const void* p1, int n2, const void* p2)
{
    auto a = static_cast<const unsigned char*>(p1);
    auto b = static_cast<const unsigned char*>(p2);
    if (isAscii(a, n1) && isAscii(b, n2)) {
        const int n = std::min(n1, n2);
        for (int i = 0; i < n; ++i) {
            const int ca = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
            const int cb = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
            if (ca != cb)
                return ca - cb;
        }
        return n1 - n2;
    }
    return Database::compareNames(QString::fromUtf8(reinterpret_cast<const char*>(a), n1),
                                  QString::fromUtf8(reinterpret_cast<const char*>(b), n2));
}

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Rows written with the stock sqlite3 shell are indexed by its own NOCASE, which folds ASCII
// letters only: a name with other letters may then be missing from our indexed lookups. Only
// such names (more bytes than characters) can be misplaced, so they alone are counted, through
// the index and without it;
// the name indexes are rebuilt when the two disagree. A file that cannot be written is read as
// it is.
void repairNameIndexes(const QSqlDatabase& db)
{
    for (const QString& table : {QStringLiteral("PROFILES"), QStringLiteral("TYPE_PROFILS")}) {
        QSqlQuery scanned(db);
        scanned.setForwardOnly(true);
        if (!scanned.exec(QStringLiteral("SELECT Nom, count(*) FROM %1 NOT INDEXED "
                                         "WHERE length(Nom) <> length(CAST(Nom AS BLOB)) GROUP BY Nom").arg(table)))
            return;
        QSqlQuery indexed(db);
        indexed.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE Nom = ?").arg(table));
        while (scanned.next()) {
            indexed.addBindValue(scanned.value(0));
            if (!indexed.exec() || !indexed.next() || indexed.value(0).toLongLong() != scanned.value(1).toLongLong()) {
                scanned.finish();
                indexed.finish();
                QSqlQuery(db).exec(QStringLiteral("REINDEX NOCASE"));
                return;
            }
        }
    }
}

} // namespace

namespace Database {

QString foldName(const QString& name)
{
    return name.toCaseFolded();
}

int compareNames(const QString& a, const QString& b)
{
    return QString::compare(foldName(a), foldName(b), Qt::CaseSensitive);
}

void registerCollation(const QSqlDatabase& db)
{
    sqlite3* h = nativeHandle(db);
    if (!h)
        throw DbError(QStringLiteral("Pilote SQLite indisponible."));
    // Registered as UTF-8 under the built-in name, so that columns declared COLLATE NOCASE
    // (which the stock sqlite3 shell also understands) use it on our connections.
    sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, collate, nullptr);
}

QSqlDatabase open(const QString& path)
{
    const QString name = connectionName(path);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
        QSqlDatabase::removeDatabase(name);
    }
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("Fichier introuvable : %1").arg(QFileInfo(path).absoluteFilePath()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // mode=rw: a plain open would silently create an empty file.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    if (!db.open()) {
        const QString message = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError(QStringLiteral("Impossible d'ouvrir %1 : %2").arg(path, message));
    }
    registerCollation(db);
    repairNameIndexes(db);
    return db;
}

QSqlDatabase create(const QString& path)
{
    const QString name = connectionName(path);
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QFileInfo(path).absoluteFilePath());
    if (!db.open()) {
        const QString message = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError(QStringLiteral("Impossible de créer %1 : %2").arg(path, message));
    }
    registerCollation(db);
    return db;
}

void close(const QString& path)
{
    const QString name = connectionName(path);
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace Database
