// Data sources of kind NameList: the distinct profile names, read from the name index one entry
// per name, as far as they are asked for.

#include "DataSource.h"

#include "Damage.h"
#include "Database.h"
#include "DbError.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>


void DataSource::refreshNames()
{
    m_mode = Mode::Names;
    m_fields = {QStringLiteral("Nom")};
    m_numeric = {0};
    m_lastFolded = QVariant();
    m_namesRead.clear();
    m_more = true;
    readNames(NamesAtOnce);
    m_index = 0;
}

void DataSource::readNames(int count)
{
    for (int i = 0; i < count && m_more; ++i) {
        QSqlQuery& q = prepared(m_lastFolded.isValid()
                                    ? (m_lastFolded.isNull() ? Statements::firstFoldedName() : Statements::nextName())
                                    : Statements::firstName());
        if (m_lastFolded.isValid() && !m_lastFolded.isNull()) {
            q.bindValue(0, m_lastNameRowid);
            q.bindValue(1, m_lastFolded);
        }
        if (!q.exec())
            Database::fail(database(), q.lastError());
        if (!Database::next(database(), q)) {
            m_more = false;
        } else {
            // A name without its folded copy (written meanwhile by another program) comes first,
            // as GROUP BY puts it.
            m_lastFolded = q.isNull(0) ? QVariant(QMetaType(QMetaType::QString)) : q.value(0);
            m_lastNameRowid = q.value(2).toLongLong();
            // Each step goes past the last name in the index: a row met again means the index no
            // longer holds what its table holds, and the list would go round for ever.
            if (m_namesRead.contains(m_lastNameRowid)) {
                q.finish();
                Database::fail(database(), SQLITE_CORRUPT,
                               QStringLiteral("the index of the names does not match its table"));
            }
            m_namesRead.insert(m_lastNameRowid);
            m_rows.append(Row{-1, {q.value(1)}});
        }
        q.finish();
    }
}

void DataSource::fetchMore()
{
    if (canFetchMore())
        readNames(NamesAtOnce);
}

void DataSource::fetchAll()
{
    if (!m_more)
        return;
    while (m_more)
        readNames(NamesAtOnce * 16);
    emit rowsFetched();
}

QStringList DataSource::profileNames(const QSqlDatabase& db)
{
    DataSource names(QStringLiteral("Noms"));
    names.setDatabaseName(Database::pathOf(db));
    names.setRecordSource(Statements::profileNames());
    names.refresh();
    names.fetchAll();
    QStringList list;
    list.reserve(names.rowCount());
    for (int row = 0; row < names.rowCount(); ++row)
        list.append(names.value(row, 0).toString());
    return list;
}

QString DataSource::firstNameBeginningWith(const QString& text)
{
    const QString folded = Database::foldName(text);
    if (folded.isEmpty() || !m_open)
        return {};
    QSqlQuery& q = prepared(Statements::nameFrom());
    q.bindValue(0, folded);
    if (!q.exec())
        Database::fail(database(), q.lastError());
    QString name;
    if (Database::next(database(), q) && q.value(0).toString().startsWith(folded))
        name = q.value(1).toString();
    q.finish();
    return name;
}
