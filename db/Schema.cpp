#include "Schema.h"

#include "Damage.h"
#include "Database.h"
#include "DbError.h"
#include "FoldedNames.h"
#include "PolarStore.h"
#include "WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString exists(const QString& path)
{
    return QStringLiteral("Le fichier %1 existe déjà.").arg(Database::displayPath(path));
}

void syncPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ".Profils.mdb.<pid>.<random>.tmp": a build under way, or abandoned by a process that was
// killed; those of processes that are gone are removed.
QString temporaryName(const QString& fileName)
{
    return QStringLiteral(".%1.%2.%3.tmp")
        .arg(fileName)
        .arg(::getpid())
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

void removeAbandoned(const QDir& dir, const QString& fileName)
{
    const QRegularExpression pattern(QStringLiteral("^\\.%1\\.(\\d+)\\.[0-9a-f]{16}\\.tmp(-journal)?$")
                                         .arg(QRegularExpression::escape(fileName)));
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        const auto m = pattern.match(entry);
        if (!m.hasMatch())
            continue;
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            QFile::remove(dir.filePath(entry));
    }
}

// Moves the finished file into place unless one is there already: link() fails on an existing
// name, where rename() would replace it.
void place(const QString& temporary, const QString& path)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
    } else if (errno == EEXIST) {
        throw DbError(exists(path));
    } else {
        // File systems without hard links.
        if (QFileInfo::exists(path))
            throw DbError(exists(path));
        if (::rename(from.constData(), to.constData()) != 0)
            throw DbError(QStringLiteral("Impossible de créer %1 : %2")
                              .arg(Database::displayPath(path), QString::fromLocal8Bit(strerror(errno))));
    }
    syncPath(QFileInfo(path).absolutePath());
}

} // namespace

namespace Schema {

QStringList characteristicFields()
{
    return typeProfilFields().mid(1, 10);
}

QStringList typeProfilFields()
{
    return {"Nom",       "Epaisseur", "Courbure", "alpha",      "Cm0",  "Czmax",
            "Cz_a_fmax", "Cx_a_fmax", "Cxmin",    "Cz_a_Cxmin", "Fmax", "Commentaire"};
}

void create(const QSqlDatabase& db)
{
    // Nom compares with SQLite's own NOCASE, which the stock shell knows too; NomPlie, the
    // program's folded copy of the name, is what the program finds names by (FoldedNames.h).
    // cpteur is the rowid, so the plain read of PROFILES comes in cpteur order.
    const QStringList statements = {
        "CREATE TABLE PROFILES (Nom TEXT COLLATE NOCASE NOT NULL, X REAL, Y REAL, "
        "cpteur INTEGER PRIMARY KEY AUTOINCREMENT, NomPlie TEXT)",
        "CREATE TABLE TYPE_PROFILS (Nom TEXT COLLATE NOCASE NOT NULL, Epaisseur REAL, Courbure REAL, "
        "alpha REAL, Cm0 REAL, Czmax REAL, Cz_a_fmax REAL, Cx_a_fmax REAL, Cxmin REAL, Cz_a_Cxmin REAL, "
        "Fmax REAL, Commentaire TEXT, NomPlie TEXT)",
        FoldedNames::indexDefinition("PROFILES"),
        FoldedNames::indexDefinition("TYPE_PROFILS"),
    };
    WriteTransaction t(db);
    QSqlQuery q(db);
    for (const QString& s : statements) {
        if (!q.exec(s))
            Database::fail(db, q.lastError());
    }
    q.finish();
    PolarStore::createTables(db);
    t.commit();
}

void buildFile(const QString& path, const std::function<void(const QSqlDatabase&)>& fill)
{
    const QFileInfo target(path);
    if (target.exists())
        throw DbError(exists(path));
    const QDir dir = target.absoluteDir();
    removeAbandoned(dir, target.fileName());
    const QString temporary = dir.filePath(temporaryName(target.fileName()));
    try {
        {
            QSqlDatabase db = Database::create(temporary);
            // Nothing else sees this file before it is complete: no journal on disk, no waiting
            // for the disk at each profile; the finished file is synced once.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            create(db);
            if (fill)
                fill(db);
        }
        Database::close(temporary);
        syncPath(temporary);
        place(temporary, path);
    } catch (const DbError&) {
        Database::close(temporary);
        QFile::remove(temporary);
        throw;
    }
}

QSqlDatabase createFile(const QString& path)
{
    buildFile(path);
    return Database::open(path);
}

} // namespace Schema
