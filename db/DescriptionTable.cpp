/*
 * Keeps named JSON descriptions in a table whose name the DescriptionTable value holds, making the
 * table at the first save. Reads call exists first, so a collection without the table gives empty
 * results instead of an SQL error; rows are found by the trimmed, folded name. Writes run in a
 * WriteTransaction committed only at the end. step chooses, per table, whether a failing read
 * throws or simply ends the rows.
 */
#include "DescriptionTable.h"

#include "Damage.h"
#include "Database.h"
#include "DbError.h"
#include "NameRules.h"
#include "ProfileStore.h"
#include "WriteTransaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

using Database::run;

bool step(const DescriptionTable& t, const QSqlDatabase& db, QSqlQuery& q)
{
    // With EndOfRows, a failing QSqlQuery::next cannot be told apart from the last row having been
    // read.
    return t.failedStep == DescriptionTable::FailedStep::Thrown ? Database::next(db, q) : q.next();
}

// The folded name is unique: saving under a name another row bears in other capitals replaces
// that row rather than adding a second one the lists would show twice.
void createTable(const QSqlDatabase& db, const char* table)
{
    // The table name is set into the text because SQL cannot bind identifiers; it comes from the
    // struct.
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Nom TEXT NOT NULL, NomPlie TEXT NOT NULL, "
                           "Description TEXT NOT NULL)")
                .arg(QLatin1StringView(table)));
    run(db, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1_NomPlie ON %1 (NomPlie)")
                .arg(QLatin1StringView(table)));
}

} // namespace

bool DescriptionTable::exists(const QSqlDatabase& db) const
{
    // count(*) always gives one row, 0 or 1, so a false step here means a failed read.
    QSqlQuery q =
        run(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
            {QString::fromLatin1(table)});
    return step(*this, db, q) && q.value(0).toInt() == 1;
}

QStringList DescriptionTable::names(const QSqlDatabase& db) const
{
    QStringList out;
    if (!exists(db))
        return out;
    // Sorted on NomPlie, so the list follows the order of compareNames.
    for (QSqlQuery q = run(
             db, QStringLiteral("SELECT Nom FROM %1 ORDER BY NomPlie, Nom").arg(QLatin1StringView(table)));
         step(*this, db, q);)
        out.append(q.value(0).toString());
    return out;
}

std::optional<QByteArray> DescriptionTable::description(const QSqlDatabase& db, const QString& name) const
{
    if (!exists(db))
        return std::nullopt;
    QSqlQuery q =
        run(db, QStringLiteral("SELECT Description FROM %1 WHERE NomPlie = ?").arg(QLatin1StringView(table)),
            {Database::foldName(name.trimmed())});
    if (!step(*this, db, q))
        return std::nullopt;
    // Turned back into UTF-8 bytes, the reverse of the fromUtf8 in save.
    return q.value(0).toString().toUtf8();
}

void DescriptionTable::save(QSqlDatabase db, const QString& name, const QByteArray& description) const
{
    // Checked before the transaction, so a refused name leaves the collection untouched.
    const QString why = NameRules::whyRefused(name);
    if (!why.isEmpty())
        throw ProfileStore::Refusal(QString::fromUtf8(refusalPrefix) + why);
    // Saving "Aile" and then "AILE" gives both the NomPlie "aile"; the unique index makes the
    // second INSERT OR REPLACE delete the first row.
    const QString trimmed = name.trimmed();
    WriteTransaction t(db);
    // Made inside the transaction, so the new table and its first row are committed together.
    createTable(db, table);
    // Stored as text, so that the stock shell shows it as the JSON it is.
    run(db,
        QStringLiteral("INSERT OR REPLACE INTO %1 (Nom, NomPlie, Description) VALUES (?, ?, ?)")
            .arg(QLatin1StringView(table)),
        {trimmed, Database::foldName(trimmed), QString::fromUtf8(description)});
    t.commit();
}

bool DescriptionTable::remove(QSqlDatabase db, const QString& name) const
{
    WriteTransaction t(db);
    if (!exists(db))
        return false;
    QSqlQuery q = run(db, QStringLiteral("DELETE FROM %1 WHERE NomPlie = ?").arg(QLatin1StringView(table)),
                      {Database::foldName(name.trimmed())});
    // Read before finish and commit; at most 1, since the unique index allows one row per folded
    // name.
    const bool removed = q.numRowsAffected() > 0;
    q.finish();
    t.commit();
    return removed;
}
