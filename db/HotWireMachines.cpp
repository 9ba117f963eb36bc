#include "HotWireMachines.h"

#include "Database.h"
#include "DbError.h"
#include "NameRules.h"
#include "ProfileStore.h"
#include "WriteTransaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

using Database::run;

bool hasTable(const QSqlDatabase& db)
{
    QSqlQuery q =
        run(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
            {QString::fromLatin1(HotWireMachines::Table)});
    return q.next() && q.value(0).toInt() == 1;
}

// The folded name is unique, as for the panels: one machine per name whatever its capitals.
void createTable(const QSqlDatabase& db)
{
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS MACHINES (Nom TEXT NOT NULL, NomPlie TEXT NOT NULL, "
                           "Description TEXT NOT NULL)"));
    run(db, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS MACHINES_NomPlie ON MACHINES (NomPlie)"));
}

} // namespace

namespace HotWireMachines {

QStringList names(const QSqlDatabase& db)
{
    QStringList out;
    if (!hasTable(db))
        return out;
    for (QSqlQuery q = run(db, QStringLiteral("SELECT Nom FROM MACHINES ORDER BY NomPlie, Nom")); q.next();)
        out.append(q.value(0).toString());
    return out;
}

std::optional<QByteArray> description(const QSqlDatabase& db, const QString& name)
{
    if (!hasTable(db))
        return std::nullopt;
    QSqlQuery q = run(db, QStringLiteral("SELECT Description FROM MACHINES WHERE NomPlie = ?"),
                      {Database::foldName(name.trimmed())});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString().toUtf8();
}

void save(QSqlDatabase db, const QString& name, const QByteArray& description)
{
    const QString why = NameRules::whyRefused(name);
    if (!why.isEmpty())
        throw ProfileStore::Refusal(QStringLiteral("Nom de la machine : ") + why);
    const QString trimmed = name.trimmed();
    WriteTransaction t(db);
    createTable(db);
    run(db, QStringLiteral("INSERT OR REPLACE INTO MACHINES (Nom, NomPlie, Description) VALUES (?, ?, ?)"),
        {trimmed, Database::foldName(trimmed), QString::fromUtf8(description)});
    t.commit();
}

bool remove(QSqlDatabase db, const QString& name)
{
    WriteTransaction t(db);
    if (!hasTable(db))
        return false;
    QSqlQuery q = run(db, QStringLiteral("DELETE FROM MACHINES WHERE NomPlie = ?"),
                      {Database::foldName(name.trimmed())});
    const bool removed = q.numRowsAffected() > 0;
    q.finish();
    t.commit();
    return removed;
}

} // namespace HotWireMachines
