/*
 * Checks whether a file is a usable profile collection and turns SQLite result codes into
 * CollectionError values with French messages. checkFile needs only the path; checkSchema works on
 * an open handle: it finds the PROFILES and TYPE_PROFILS tables, checks their columns and their
 * order, then reads the first and last rows of each. Each statement here is run by step and judged
 * by require, which hands any code other than SQLITE_OK to failure to pick a Problem. The
 * remaining functions only word notices, and the two constructors word messages for a collection
 * that is busy or read only.
 */
#include "CollectionCheck.h"

#include "Damage.h"
#include "Database.h"
#include "Schema.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {

using CollectionCheck::CollectionError;
using CollectionCheck::Problem;

// Every message names the collection by its display form, never by the raw path.
QString shown(const QString& path)
{
    return Database::displayPath(path);
}

// Runs one statement to its end; returns the SQLite result code, and the first column of each
// row in rows.
int step(sqlite3* h, const char* sql, QStringList* rows = nullptr, QStringList* second = nullptr)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        // The extended code is kept here; failure masks it with 0xff, so SQLITE_BUSY_RECOVERY
        // (261) becomes SQLITE_BUSY (5).
        rc = sqlite3_extended_errcode(h);
        sqlite3_finalize(s);
        return rc;
    }
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (rows)
            rows->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
        if (second)
            second->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
    }
    sqlite3_finalize(s);
    // A statement that ran to its end counts as SQLITE_OK for require, while an error met partway
    // through the rows, such as SQLITE_CORRUPT on a broken page, is returned as it is.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void require(int rc, const QString& path)
{
    if (rc != SQLITE_OK)
        throw CollectionCheck::failure(rc, path);
}

void checkTable(sqlite3* h, const QString& path, const QString& table, const QStringList& columns)
{
    QStringList found;
    const QByteArray info = QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table).toUtf8();
    require(step(h, info.constData(), &found), path);
    for (const QString& c : columns) {
        if (!found.contains(c, Qt::CaseInsensitive))
            throw CollectionError(Problem::MissingColumn,
                                  QStringLiteral("La table %1 de la collection %2 n'a pas de colonne %3.")
                                      .arg(table, shown(path), c));
    }
    // The windows read the points and the names by position.
    for (int i = 0; i < columns.size(); ++i) {
        // Every expected column was found above, so found has at least columns.size() entries
        // here. For example, PROFILES declared as Nom, Y, X, cpteur passes the first loop and
        // fails here at i = 1.
        if (found[i].compare(columns[i], Qt::CaseInsensitive) != 0)
            throw CollectionError(Problem::ColumnOrder,
                                  QStringLiteral("Dans la collection %1, la table %2 n'a pas ses colonnes dans "
                                                 "l'ordre %3.")
                                      .arg(shown(path), table, columns.join(QStringLiteral(", "))));
    }
}

} // namespace

namespace CollectionCheck {

CollectionError failure(int sqliteCode, const QString& path)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Problem::Locked, QStringLiteral("La collection %1 est verrouillée par un autre programme. Fermez-le, "
                                                "ou attendez qu'il ait fini, puis réessayez.")
                                     .arg(shown(path))};
    case SQLITE_NOTADB:
        return {Problem::NotADatabase,
                QStringLiteral("%1 n'est pas une collection de profils : ce n'est pas un fichier de base de "
                               "données SQLite.")
                    .arg(shown(path))};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
        return {Problem::Unreadable,
                QStringLiteral("La collection %1 ne peut pas être lue : le système en refuse l'accès.").arg(shown(path))};
    // Any other code, SQLITE_CORRUPT or SQLITE_IOERR among them, is taken as damage; only this
    // case calls Damage::note and appends Damage::advice.
    default:
        Damage::note(shown(path));
        return {Problem::Damaged,
                QStringLiteral("La collection %1 est endommagée : elle ne peut pas être lue.\n").arg(shown(path)) +
                    Damage::advice(shown(path))};
    }
}

void checkFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw CollectionError(Problem::NotFound, QStringLiteral("La collection %1 est introuvable.").arg(shown(path)));
    if (file.isDir())
        throw CollectionError(Problem::Folder,
                              QStringLiteral("%1 est un dossier, pas une collection de profils.").arg(shown(path)));
    // An unreadable file gets the same message as a file SQLite itself refuses to open.
    if (!file.isReadable())
        throw failure(SQLITE_CANTOPEN, path);
    // SQLite would take an empty file for an empty database.
    if (file.size() == 0)
        throw CollectionError(Problem::EmptyFile,
                              QStringLiteral("%1 est un fichier vide, pas une collection de profils.").arg(shown(path)));
}

void checkSchema(sqlite3* h, const QString& path)
{
    QStringList names, types;
    // COLLATE NOCASE makes the IN test ignore case, so a table named profiles also matches; names
    // and types are filled row by row, so names[i] and types[i] describe the same object.
    require(step(h,
                 "SELECT name, type FROM sqlite_master WHERE name IN ('PROFILES', 'TYPE_PROFILS') COLLATE NOCASE "
                 "AND type IN ('table', 'view')",
                 &names, &types),
            path);
    const QList<std::pair<QString, QStringList>> tables = {
        {QStringLiteral("PROFILES"), {"Nom", "X", "Y", "cpteur"}},
        {QStringLiteral("TYPE_PROFILS"), Schema::typeProfilFields()},
    };
    for (const auto& [table, columns] : tables) {
        // The search runs from the end of the list, so when two rows match one name, the last one
        // is the one checked.
        qsizetype i = names.size() - 1;
        while (i >= 0 && names[i].compare(table, Qt::CaseInsensitive) != 0)
            --i;
        if (i < 0)
            throw CollectionError(Problem::MissingTable,
                                  QStringLiteral("La collection %1 n'a pas de table %2.").arg(shown(path), table));
        // A view with the right name and columns is still refused.
        if (types[i] != QLatin1String("table"))
            throw CollectionError(Problem::NotATable, QStringLiteral("Dans la collection %1, %2 est une vue, pas une "
                                                                     "table.")
                                                          .arg(shown(path), table));
        checkTable(h, path, table, columns);
    }
    // The first and last pages of both tables: a truncated or broken file says so here rather
    // than at the first drawing, and a large collection is not read whole at each opening.
    require(step(h, "SELECT * FROM PROFILES LIMIT 1"), path);
    require(step(h, "SELECT max(rowid) FROM PROFILES"), path);
    require(step(h, "SELECT * FROM TYPE_PROFILS LIMIT 1"), path);
    require(step(h, "SELECT max(rowid) FROM TYPE_PROFILS"), path);
}

QString readOnlyNotice(const QString& path)
{
    return QStringLiteral("La collection %1 est en lecture seule : vous pouvez consulter, imprimer et exporter ses "
                          "profils, mais pas la modifier.")
        .arg(shown(path));
}

QString readOnlyReason()
{
    return QStringLiteral("La collection est en lecture seule : elle ne peut pas être modifiée.");
}

// The objects are listed as given, joined by commas: {"t1", "v1"} reads "t1, v1".
QString ignoredNotice(const QString& path, const QStringList& objects)
{
    return QStringLiteral("La collection %1 contient des déclencheurs ou des vues, que Profils ignore : %2.")
        .arg(shown(path), objects.join(QStringLiteral(", ")));
}

QString noProfile()
{
    return QStringLiteral("La collection ne contient aucun profil. Importez des fichiers de profils "
                          "(Fichiers > Importer) ou ajoutez-en un (Edition > Ajouter).");
}

} // namespace CollectionCheck

// The collection text goes into the message as it is given, not through displayPath.
CollectionBusy::CollectionBusy(const QString& collection)
    : DbError(QStringLiteral("La collection %1 est occupée par un autre programme : rien n'a été modifié. "
                             "Réessayez dans un moment.")
                  .arg(collection)),
      m_collection(collection)
{
}

// As with CollectionBusy, the text goes in unchanged and is also kept in m_collection.
CollectionReadOnly::CollectionReadOnly(const QString& collection)
    : DbError(QStringLiteral("La collection %1 est en lecture seule : rien n'a été modifié.").arg(collection)),
      m_collection(collection)
{
}
