#include "WingPanels.h"

#include "Damage.h"
#include "Database.h"
#include "DbError.h"
#include "NameRules.h"
#include "ProfileStore.h"
#include "WriteTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

using Database::run;

// The folded name is unique: saving under a name another panel bears in other capitals
// replaces that panel rather than adding a second one the lists would show twice.
void createTable(const QSqlDatabase& db)
{
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS PANNEAUX (Nom TEXT NOT NULL, NomPlie TEXT NOT NULL, "
                           "Description TEXT NOT NULL)"));
    run(db, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS PANNEAUX_NomPlie ON PANNEAUX (NomPlie)"));
}

} // namespace

namespace WingPanels {

bool hasTable(const QSqlDatabase& db)
{
    QSqlQuery q =
        run(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
            {QString::fromLatin1(Table)});
    return Database::next(db, q) && q.value(0).toInt() == 1;
}

QStringList names(const QSqlDatabase& db)
{
    QStringList out;
    if (!hasTable(db))
        return out;
    for (QSqlQuery q = run(db, QStringLiteral("SELECT Nom FROM PANNEAUX ORDER BY NomPlie, Nom")); Database::next(db, q);)
        out.append(q.value(0).toString());
    return out;
}

std::optional<QByteArray> description(const QSqlDatabase& db, const QString& name)
{
    if (!hasTable(db))
        return std::nullopt;
    QSqlQuery q = run(db, QStringLiteral("SELECT Description FROM PANNEAUX WHERE NomPlie = ?"),
                      {Database::foldName(name.trimmed())});
    if (!Database::next(db, q))
        return std::nullopt;
    return q.value(0).toString().toUtf8();
}

void save(QSqlDatabase db, const QString& name, const QByteArray& description)
{
    const QString why = NameRules::whyRefused(name);
    if (!why.isEmpty())
        throw ProfileStore::Refusal(QStringLiteral("Nom du panneau : ") + why);
    const QString trimmed = name.trimmed();
    WriteTransaction t(db);
    createTable(db);
    // Stored as text, so that the stock shell shows it as the JSON it is.
    run(db, QStringLiteral("INSERT OR REPLACE INTO PANNEAUX (Nom, NomPlie, Description) VALUES (?, ?, ?)"),
        {trimmed, Database::foldName(trimmed), QString::fromUtf8(description)});
    t.commit();
}

bool remove(QSqlDatabase db, const QString& name)
{
    WriteTransaction t(db);
    if (!hasTable(db))
        return false;
    QSqlQuery q = run(db, QStringLiteral("DELETE FROM PANNEAUX WHERE NomPlie = ?"),
                      {Database::foldName(name.trimmed())});
    const bool removed = q.numRowsAffected() > 0;
    q.finish();
    t.commit();
    return removed;
}

} // namespace WingPanels
