/*
 * Sorts SQLite failures into kinds of damage, writes the French messages for them, and records in
 * which collections damage was met. Constructing a CollectionDamaged records its collection, so
 * every damage thrown through Database::fail marks the file. After that, requireUndamaged refuses
 * changes to the file for the rest of the process. The map and the counter share one mutex.
 */
#include "Damage.h"

#include "Database.h"

#include <QFileInfo>
#include <QMutex>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

QMutex damagedMutex;
// Keyed by the file as fileOf names it. A later report for the same file replaces the kind.
QHash<QString, Damage::Kind> damagedCollections;
// Counts every report, including repeats for one collection.
int damageCount = 0;

void remember(const QString& collection, Damage::Kind kind)
{
    QMutexLocker lock(&damagedMutex);
    damagedCollections.insert(collection, kind);
    ++damageCount;
}

} // namespace

namespace Damage {

std::optional<Kind> kindOf(int sqliteCode)
{
    // Masking keeps the primary code of an extended one. For example, SQLITE_IOERR_READ (266) &
    // 0xff is 10, which is SQLITE_IOERR, and gives InputOutput.
    switch (sqliteCode & 0xff) {
    case SQLITE_CORRUPT:
        return Kind::Corrupt;
    case SQLITE_NOTADB:
        return Kind::NotADatabase;
    case SQLITE_IOERR:
        return Kind::InputOutput;
    case SQLITE_FULL:
        return Kind::DiskFull;
    default:
        return std::nullopt;
    }
}

std::optional<Kind> kindOf(const QSqlError& error)
{
    if (error.type() == QSqlError::NoError)
        return std::nullopt;
    bool ok = false;
    // The driver gives the native code as text. A text that is not a number means no kind.
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? kindOf(code) : std::nullopt;
}

QString advice(const QString& collection)
{
    const QString name = QFileInfo(collection).fileName();
    return QStringLiteral("Que faire : fermez Profils et gardez ce fichier tel quel ; reprenez la dernière copie "
                          "du jour rangée à côté (%1.copie-AAAA-MM-JJ), ou récupérez les profils encore lisibles "
                          "dans une nouvelle collection : profils-cli recover %2 NOUVEAU_DOSSIER.")
        .arg(name, collection);
}

QString message(Kind kind, const QString& collection)
{
    QString what;
    switch (kind) {
    case Kind::Corrupt:
        what = QStringLiteral("La collection %1 est endommagée : SQLite y trouve des pages illisibles.");
        break;
    case Kind::NotADatabase:
        what = QStringLiteral("La collection %1 est endommagée : le fichier ne se lit plus comme une base SQLite.");
        break;
    case Kind::InputOutput:
        what = QStringLiteral("La collection %1 n'a pas pu être lue ou écrite : le système signale une erreur "
                              "d'entrée-sortie (disque, support amovible ou partage réseau).");
        break;
    case Kind::DiskFull:
        what = QStringLiteral("La collection %1 n'a pas pu être écrite : le disque est plein.");
        break;
    }
    QString text = what.arg(collection) +
                   QStringLiteral("\nLe changement en cours a été annulé et plus rien n'est écrit dans cette "
                                  "collection jusqu'à ce que Profils soit relancé.\n");
    // A full disk gets a hint to free space instead of the recovery advice.
    if (kind == Kind::DiskFull)
        return text + QStringLiteral("Que faire : libérez de la place sur ce disque, puis relancez Profils.");
    return text + advice(collection);
}

std::optional<Kind> metIn(const QString& collection)
{
    QMutexLocker lock(&damagedMutex);
    const auto found = damagedCollections.constFind(collection);
    if (found == damagedCollections.constEnd())
        return std::nullopt;
    return *found;
}

int occurrences()
{
    QMutexLocker lock(&damagedMutex);
    return damageCount;
}

void note(const QString& collection, Kind kind)
{
    // Like the constructor, this increments the count as well.
    remember(collection, kind);
}

bool metAny()
{
    QMutexLocker lock(&damagedMutex);
    return !damagedCollections.isEmpty();
}

} // namespace Damage

CollectionDamaged::CollectionDamaged(Damage::Kind kind, const QString& collection)
    : DbError(Damage::message(kind, collection)), m_kind(kind), m_collection(collection)
{
    // Recording happens on construction, so building the object marks the collection even if it is
    // never thrown.
    remember(collection, kind);
}

namespace Database {

void fail(const QSqlDatabase& db, const QSqlError& error, const QString& context)
{
    // The order is damage, then a held lock, then the generic error with the context on its own
    // line.
    if (const auto kind = Damage::kindOf(error))
        throw CollectionDamaged(*kind, fileOf(db));
    if (isBusy(error))
        throw CollectionBusy(fileOf(db));
    throw DbError(context.isEmpty() ? error.text() : error.text() + QStringLiteral("\n") + context);
}

void fail(const QSqlDatabase& db, int sqliteCode, const QString& text)
{
    if (const auto kind = Damage::kindOf(sqliteCode))
        throw CollectionDamaged(*kind, fileOf(db));
    // Both SQLITE_BUSY and SQLITE_LOCKED, including extended forms, count as a held lock.
    if ((sqliteCode & 0xff) == SQLITE_BUSY || (sqliteCode & 0xff) == SQLITE_LOCKED)
        throw CollectionBusy(fileOf(db));
    throw DbError(text);
}

void requireUndamaged(const QSqlDatabase& db)
{
    const QString collection = fileOf(db);
    // Throws a plain DbError, which does not construct CollectionDamaged, so a refusal adds
    // nothing to the record or the count.
    if (Damage::metIn(collection))
        throw DbError(QStringLiteral("La collection %1 a été trouvée endommagée : rien n'y est plus écrit jusqu'à ce "
                                     "que Profils soit relancé.\n")
                          .arg(collection) +
                      Damage::advice(collection));
}

} // namespace Database

namespace Database {

bool next(const QSqlDatabase& db, QSqlQuery& query)
{
    if (query.next())
        return true;
    // QSqlQuery::next returns false both at the end of the rows and on failure. Only lastError
    // tells the two apart.
    if (query.lastError().type() != QSqlError::NoError)
        fail(db, query.lastError());
    return false;
}

} // namespace Database
