#include "WriteTransaction.h"

#include "Damage.h"
#include "DailyCopy.h"
#include "Database.h"
#include "DbError.h"
#include "FoldedNames.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

[[noreturn]] void fail(const QSqlDatabase& db, const QSqlError& error)
{
    Database::fail(db, error);
}

} // namespace

WriteTransaction::WriteTransaction(const QSqlDatabase& db) : m_db(db)
{
    if (Database::isReadOnly(m_db))
        throw CollectionReadOnly(Database::fileOf(m_db));
    Database::requireUndamaged(m_db);
    // The day's copy is of the collection as it was before the day's first change.
    DailyCopy::beforeChange(m_db);
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        fail(m_db, q.lastError());
    m_open = true;
    m_counter = FoldedNames::fileCounter(m_db);
}

WriteTransaction::~WriteTransaction()
{
    if (m_open)
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

void WriteTransaction::commit()
{
    FoldedNames::mark(m_db, m_counter);
    QSqlQuery q(m_db);
    // The commit waits too, for readers to let go; still held after the wait, the whole change
    // is rolled back.
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = q.lastError();
        q.finish();
        fail(m_db, error);
    }
    m_open = false;
}
