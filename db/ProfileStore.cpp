#include "ProfileStore.h"

#include "Database.h"
#include "DbError.h"
#include "Statements.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Rolled back unless committed, so that a failure anywhere leaves the collection as it was.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase& db) : m_db(db)
    {
        if (!m_db.transaction())
            throw DbError(m_db.lastError().text());
    }
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    void commit()
    {
        m_done = true;
        if (!m_db.commit()) {
            const QString message = m_db.lastError().text();
            m_db.rollback();
            throw DbError(message);
        }
    }

private:
    QSqlDatabase& m_db;
    bool m_done = false;
};

int run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
    return q.numRowsAffected();
}

// The statements of the window (written for the Access dialect) run as they stand otherwise.
int runStatement(const QSqlDatabase& db, const QString& statement)
{
    QSqlQuery q(db);
    if (!q.exec(Statements::toSqlite(statement)))
        throw DbError(q.lastError().text() + QStringLiteral("\n") + statement);
    return q.numRowsAffected();
}

void insertPoints(const QSqlDatabase& db, const QString& name, const QVector<QPointF>& points)
{
    QSqlQuery q(db);
    if (!q.prepare(Statements::insertPoint()))
        throw DbError(q.lastError().text());
    for (const QPointF& p : points) {
        q.addBindValue(name);
        q.addBindValue(p.x());
        q.addBindValue(p.y());
        if (!q.exec())
            throw DbError(q.lastError().text());
    }
}

void requireNew(const QSqlDatabase& db, const QString& name)
{
    if (name.trimmed().isEmpty())
        throw ProfileStore::Refusal(QStringLiteral("Le nom du profil est vide."));
    if (ProfileStore::taken(db, name))
        throw ProfileStore::Refusal(QStringLiteral("Le nom « %1 » est déjà celui d'un profil de la collection.").arg(name));
}

void requireExisting(const QSqlDatabase& db, const QString& name)
{
    if (!ProfileStore::exists(db, name))
        throw ProfileStore::Refusal(QStringLiteral("Le profil « %1 » n'existe pas dans la collection.").arg(name));
}

} // namespace

namespace ProfileStore {

bool exists(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(Statements::profileExists()))
        throw DbError(q.lastError().text());
    q.addBindValue(name);
    q.addBindValue(name);
    if (!q.exec())
        throw DbError(q.lastError().text());
    return q.next();
}

bool taken(const QSqlDatabase& db, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (exists(db, name) || exists(db, trimmed))
        return true;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(Statements::paddedNameExists()))
        throw DbError(q.lastError().text());
    q.addBindValue(trimmed);
    q.addBindValue(trimmed);
    if (!q.exec())
        throw DbError(q.lastError().text());
    return q.next();
}

QString freeName(const QSqlDatabase& db, const QString& name)
{
    QString candidate = name;
    for (int n = 2; exists(db, candidate); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return candidate;
}

QVector<QPointF> points(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(Statements::pointsOfProfile()))
        throw DbError(q.lastError().text());
    q.addBindValue(name);
    if (!q.exec())
        throw DbError(q.lastError().text());
    QVector<QPointF> out;
    while (q.next())
        out.append({q.value(0).toDouble(), q.value(1).toDouble()});
    return out;
}

void remove(QSqlDatabase db, const QString& name)
{
    Transaction t(db);
    runStatement(db, Statements::deletePoints(name));
    runStatement(db, Statements::deleteCharacteristics(name));
    t.commit();
}

void rename(QSqlDatabase db, const QString& oldName, const QString& newName)
{
    Transaction t(db);
    requireExisting(db, oldName);
    // A change of capitals only is the same profile.
    if (Database::foldName(oldName.trimmed()) != Database::foldName(newName.trimmed()))
        requireNew(db, newName);
    runStatement(db, Statements::renamePoints(newName, oldName));
    runStatement(db, Statements::renameCharacteristics(newName, oldName));
    t.commit();
}

void add(QSqlDatabase db, const QString& name)
{
    Transaction t(db);
    requireNew(db, name);
    run(db, Statements::insertName(), {name});
    t.commit();
}

void copy(QSqlDatabase db, const QString& from, const QString& to)
{
    Transaction t(db);
    requireExisting(db, from);
    requireNew(db, to);
    insertPoints(db, to, points(db, from));
    // Every profile gets its characteristics row, even when the original has none.
    if (run(db, Statements::copyCharacteristics(), {to, from}) == 0)
        run(db, Statements::insertName(), {to});
    t.commit();
}

void store(QSqlDatabase db, const NewProfile& profile, bool replace)
{
    Transaction t(db);
    if (replace && exists(db, profile.name)) {
        runStatement(db, Statements::deletePoints(profile.name));
        runStatement(db, Statements::deleteCharacteristics(profile.name));
    }
    requireNew(db, profile.name);
    insertPoints(db, profile.name, profile.points);
    run(db, Statements::insertMeasuredCharacteristics(),
        {profile.name, profile.epaisseur, profile.courbure, profile.commentaire});
    t.commit();
}

} // namespace ProfileStore
