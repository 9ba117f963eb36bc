#include "WriteTransaction.h"

#include "Database.h"
#include "DbError.h"
#include "FoldedNames.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

[[noreturn]] void fail(const QSqlDatabase& db, const QSqlError& error)
{
    if (Database::isBusy(error))
        throw CollectionBusy(Database::fileOf(db));
    throw DbError(error.text());
}

} // namespace

WriteTransaction::WriteTransaction(const QSqlDatabase& db) : m_db(db)
{
    if (Database::isReadOnly(m_db))
        throw CollectionReadOnly(Database::fileOf(m_db));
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
