// Data sources of kind Rows: the rowids of a statement's rows at refresh, in its order, and the
// values of a row when first asked for, read with the rows around it.

#include "DataSource.h"

#include "Damage.h"
#include "DataSourceSql.h"
#include "Database.h"
#include "DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using DataSourceSql::quotedIdentifier;

namespace {

// Rows of a statement whose values are read together, around the one asked for, and those
// read at refresh.
constexpr int RowsAtOnce = 64;
constexpr int ReadAtRefresh = 256;

} // namespace


void DataSource::refreshRows()
{
    m_mode = Mode::Keyed;
    m_table = m_recordSource.table;
    const QString table = quotedIdentifier(m_table);
    QStringList columns;
    for (const QString& column : std::as_const(m_recordSource.columns))
        columns.append(quotedIdentifier(column));
    QStringList marks;
    for (int i = 0; i < RowsAtOnce; ++i)
        marks.append(QStringLiteral("?"));
    m_rowSql = QStringLiteral("SELECT %2.rowid, %1 FROM %2 WHERE %2.rowid IN (%3)")
                   .arg(columns.join(QStringLiteral(", ")), table, marks.join(QLatin1Char(',')));
    QSqlQuery& q = prepared(m_rowSql);
    for (int i = 0; i < RowsAtOnce; ++i)
        q.bindValue(i, QVariant(QMetaType(QMetaType::LongLong)));
    if (!q.exec())
        Database::fail(database(), q.lastError(), m_rowSql);
    setFieldsFrom(q.record(), 1);
    q.finish();
    // Only the rowids are read now, in the statement's order; the values when asked for.
    QSqlQuery k = Database::run(database(), m_recordSource.sql, m_recordSource.values);
    const QSqlDatabase db = database(); // looked up once, not at every row
    while (Database::next(db, k))
        m_rows.append(Row{k.value(0).toLongLong(), {}});
    // The rows a grid shows first are read at once, as a statement read whole would.
    for (int i = 0; i < std::min(int(m_rows.size()), ReadAtRefresh); i += RowsAtOnce / 2)
        rowAt(i);
    m_index = 0;
}

// Keyed rows are read when first asked for, with the rows around them, by one statement.
const DataSource::Row& DataSource::rowAt(int index) const
{
    Row& row = m_rows[index];
    if (m_mode != Mode::Keyed || !row.values.isEmpty())
        return row;
    QSqlQuery& q = prepared(m_rowSql);
    const int first = std::max(0, index - RowsAtOnce / 4);
    const int last = std::min(int(m_rows.size()), first + RowsAtOnce);
    QHash<qint64, int> wanted;
    int mark = 0;
    for (int i = first; i < last; ++i) {
        if (m_rows[i].values.isEmpty()) {
            wanted.insert(m_rows[i].rowid, i);
            q.bindValue(mark++, m_rows[i].rowid);
        }
    }
    while (mark < RowsAtOnce)
        q.bindValue(mark++, QVariant(QMetaType(QMetaType::LongLong)));
    if (!q.exec())
        Database::fail(database(), q.lastError());
    const int n = int(m_fields.size());
    const QSqlDatabase db = database(); // looked up once, not at every row
    while (Database::next(db, q)) {
        Row& r = m_rows[wanted.value(q.value(0).toLongLong())];
        r.values.resize(n);
        for (int f = 0; f < n; ++f)
            r.values[f] = q.value(f + 1);
    }
    q.finish();
    // A row deleted since the refresh shows empty.
    for (const int i : std::as_const(wanted)) {
        if (m_rows[i].values.isEmpty())
            m_rows[i].values.resize(n);
    }
    return row;
}

// A list read at refresh is searched row by row; the list of names is read to its end first.
bool DataSource::findInRows(const Criterion& criterion, int position)
{
    {
        fetchAll();
        int found = -1;
        for (int i = 0; i < m_rows.size(); ++i) {
            if (Database::compareNames(rowAt(i).values[position].toString(), criterion.value) == 0) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return false;
        leaveRow();
        m_index = found;
    }
    emit currentRowChanged();
    return true;
}
