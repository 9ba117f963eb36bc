/*
 * Keeps one dated copy of a collection beside its file, written before the first change of a day,
 * and prunes the older copies. beforeChange decides whether a copy is due and calls write. write
 * runs VACUUM INTO a ".partielle" file, renames it into place, then deletes all but the newest
 * Kept copies. The set of exempt paths is shared by the whole process behind a mutex, and the
 * on/off setting is read from QSettings on each call.
 */
#include "DailyCopy.h"

#include "Damage.h"
#include "Database.h"
#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString Key = QStringLiteral("collection/copieDuJour");
const QString Marker = QStringLiteral(".copie-");

QMutex exemptMutex;
QSet<QString> exemptPaths;

QSettings settings()
{
    return QSettings(QStringLiteral("Corvane"), QStringLiteral("Profils"));
}

bool isExempt(const QString& path)
{
    QMutexLocker lock(&exemptMutex);
    // Paths are compared in absolute form, so a relative name and an absolute name of one file
    // match.
    return exemptPaths.contains(QFileInfo(path).absoluteFilePath());
}

} // namespace

namespace DailyCopy {

QString pathFor(const QString& collection, const QDate& day)
{
    // The suffix is the ISO date yyyy-MM-dd, so names sort in the same order as days.
    return QFileInfo(collection).absoluteFilePath() + Marker + day.toString(Qt::ISODate);
}

QStringList copiesOf(const QString& collection)
{
    const QFileInfo file(collection);
    // The file name and marker are escaped so their dots match literally. Only a full
    // ten-character date may follow, so ".partielle" files are never counted as copies.
    const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(file.fileName() + Marker) +
                                  QStringLiteral("\\d{4}-\\d{2}-\\d{2}$"));
    QStringList copies;
    const QStringList entries = QDir(file.absolutePath()).entryList(QDir::Files, QDir::Name);
    for (const QString& entry : entries) {
        if (name.match(entry).hasMatch())
            copies.append(file.absoluteDir().filePath(entry));
    }
    return copies; // the ISO dates sort as the days do
}

QString write(const QSqlDatabase& db, const QDate& day)
{
    const QString collection = Database::pathOf(db);
    const QString target = pathFor(collection, day);
    const QString partial = target + QStringLiteral(".partielle");
    // A partial file left by an earlier failure is removed first, because VACUUM INTO refuses an
    // existing non-empty target.
    QFile::remove(partial);
    // VACUUM INTO reads the collection in one read transaction: the copy is the collection as
    // one commit left it, whatever other programs write meanwhile.
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
        Database::fail(db, q.lastError());
    q.addBindValue(partial);
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        // The query is finished before the partial file is removed. Damage errors go through fail,
        // which marks the collection damaged. Other errors become a DbError naming the copy.
        q.finish();
        QFile::remove(partial);
        if (Damage::kindOf(error))
            Database::fail(db, error);
        throw DbError(QStringLiteral("La copie du jour %1 n'a pas pu être écrite : %2")
                          .arg(QDir::toNativeSeparators(target), error.text()));
    }
    q.finish();
    // QFile::rename fails when the destination exists, so an earlier copy of the same day is
    // removed first.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("La copie du jour %1 n'a pas pu être écrite.").arg(QDir::toNativeSeparators(target)));
    }
    const QStringList copies = copiesOf(collection);
    // Copies are oldest first. For example, with 9 copies and Kept 7, indices 0 and 1 are removed.
    for (qsizetype i = 0; i + Kept < copies.size(); ++i)
        QFile::remove(copies[i]);
    return target;
}

void beforeChange(const QSqlDatabase& db, const QDate& day)
{
    const QString collection = Database::pathOf(db);
    if (collection.isEmpty() || isExempt(collection) || Database::isReadOnly(db) || !enabled())
        return;
    if (!QFileInfo(collection).isFile() || QFileInfo::exists(pathFor(collection, day)))
        return;
    try {
        write(db, day);
    } catch (const CollectionDamaged&) {
        throw;
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
    }
}

bool enabled()
{
    return settings().value(Key, true).toBool();
}

void setEnabled(bool on)
{
    QSettings s = settings();
    s.setValue(Key, on);
    // sync writes the setting out at once instead of at the object's destruction.
    s.sync();
}

void exempt(const QString& path)
{
    QMutexLocker lock(&exemptMutex);
    exemptPaths.insert(QFileInfo(path).absoluteFilePath());
}

} // namespace DailyCopy
