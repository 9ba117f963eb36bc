// Data sources of kind Table: a cursor on a table's rowid, reading a few rows ahead.

#include "DataSource.h"

#include "Damage.h"
#include "DataSourceSql.h"
#include "Database.h"
#include "DbError.h"
#include "FoldedNames.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

#include <cmath>

using DataSourceSql::nativeHandle;
using DataSourceSql::quotedIdentifier;


void DataSource::refreshTable()
{
    m_mode = Mode::Cursor;
    m_table = m_recordSource.table;
    QVector<Row> rows = cursorRows({}, {}, false, ReadAhead);
    if (m_fields.isEmpty()) {
        QSqlQuery q(database());
        if (!q.exec(QStringLiteral("SELECT rowid, * FROM %1 LIMIT 0").arg(quotedIdentifier(m_table))))
            Database::fail(database(), q.lastError());
        setFieldsFrom(q.record(), 1);
    }
    landCursor(std::move(rows), 0);
}

QVector<DataSource::Row> DataSource::readRows(const QString& sql, const QVariantList& bindings)
{
    QSqlQuery& q = prepared(sql);
    for (int i = 0; i < bindings.size(); ++i)
        q.bindValue(i, bindings[i]);
    if (!q.exec())
        Database::fail(database(), q.lastError(), sql);
    const auto done = qScopeGuard([&q] { q.finish(); });
    const QSqlRecord record = q.record();
    if (m_fields.isEmpty())
        setFieldsFrom(record, 1);
    QVector<Row> rows;
    const int n = record.count();
    const QSqlDatabase db = database(); // looked up once, not at every row
    while (Database::next(db, q)) {
        Row row;
        row.rowid = q.value(0).toLongLong();
        row.values.reserve(n - 1);
        for (int i = 1; i < n; ++i)
            row.values.append(q.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

QVector<DataSource::Row> DataSource::cursorRows(const QString& where, const QVariantList& bindings,
                                                bool descending, int limit)
{
    const QString sql = QStringLiteral("SELECT rowid, * FROM %1 %2 ORDER BY rowid %3 LIMIT %4")
                            .arg(quotedIdentifier(m_table), where,
                                 descending ? QStringLiteral("DESC") : QStringLiteral("ASC"))
                            .arg(limit);
    QVector<Row> rows = readRows(sql, bindings);
    // A damaged table can give its rows out of order (1, 2, 0...): a cursor that moved on from
    // them would come back to them for ever.
    const qint64 bound = bindings.isEmpty() ? 0 : bindings.first().toLongLong();
    bool ordered = true;
    if (!rows.isEmpty() && where.startsWith(QLatin1String("WHERE rowid >")))
        ordered = where.startsWith(QLatin1String("WHERE rowid >=")) ? rows[0].rowid >= bound : rows[0].rowid > bound;
    else if (!rows.isEmpty() && where.startsWith(QLatin1String("WHERE rowid <")))
        ordered = where.startsWith(QLatin1String("WHERE rowid <=")) ? rows[0].rowid <= bound : rows[0].rowid < bound;
    for (qsizetype i = 1; ordered && i < rows.size(); ++i)
        ordered = descending ? rows[i].rowid < rows[i - 1].rowid : rows[i].rowid > rows[i - 1].rowid;
    if (!ordered)
        throw CollectionDamaged(Damage::Kind::Corrupt, Database::fileOf(database()));
    return rows;
}

// Makes the first of rows current (the rest are kept as read ahead); with no rows the cursor
// stands before the first (-1) or after the last (1) row.
void DataSource::landCursor(QVector<Row> rows, int endIfEmpty)
{
    if (rows.isEmpty()) {
        if (!m_rows.isEmpty())
            m_lastRowid = m_rows.first().rowid;
        m_rows.clear();
        m_index = endIfEmpty;
    } else {
        m_rows = std::move(rows);
        m_index = 0;
    }
}

QVector<DataSource::Row> DataSource::criterionRows(const QString& value, int position, int limit, bool rowidOnly)
{
    // Names are found through their folded copy and its index.
    const bool byName = FoldedNames::keptBy(m_table) && m_fields[position].compare(QLatin1String("Nom"), Qt::CaseInsensitive) == 0;
    const QString where = byName ? QStringLiteral("WHERE NomPlie = ?")
                                 : QStringLiteral("WHERE %1 = ?").arg(quotedIdentifier(m_fields[position]));
    const QVariant bound = byName ? QVariant(Database::foldName(value)) : QVariant(value);
    if (rowidOnly)
        return readRows(QStringLiteral("SELECT rowid FROM %1 %2 ORDER BY rowid LIMIT %3")
                            .arg(quotedIdentifier(m_table), where)
                            .arg(limit),
                        {bound});
    return cursorRows(where, {bound}, false, limit);
}

bool DataSource::landOnFirst(QVector<Row> rows)
{
    if (rows.isEmpty())
        return false;
    rows.resize(1);
    const qint64 current = hasCurrentRow() ? m_rows.first().rowid : -1;
    const int stores = m_stores;
    leaveRow();
    // Found again where it stands, with nothing stored on the way: the row on show is the
    // same, and so is what the bound controls show.
    if (rows.first().rowid == current && stores == m_stores && !m_newRow && m_rows.first().values == rows.first().values)
        return true;
    // The rows after the found one are read on the first move.
    landCursor(std::move(rows), 0);
    emit currentRowChanged();
    return true;
}

bool DataSource::findInCursor(const Criterion& criterion, int position)
{
    // The row's rowid first, from the index alone: found again where the source stands,
    // with nothing to store, the row is not read again.
    const QVector<Row> found = criterionRows(criterion.value, position, 1, true);
    if (found.isEmpty())
        return false;
    if (hasCurrentRow() && !m_newRow && m_rows.first().rowid == found.first().rowid) {
        const int stores = m_stores;
        leaveRow();
        if (stores == m_stores)
            return true;
    }
    return landOnFirst(cursorRows(QStringLiteral("WHERE rowid = ?"), {found.first().rowid}, false, 1));
}

bool DataSource::findEvery(const Criterion& criterion, const QStringList& fields,
                           const std::function<void(const QVector<double>&)>& each)
{
    requireOpen();
    if (m_mode != Mode::Cursor)
        throw DbError(QStringLiteral("%1 : recherche impossible.").arg(m_name));
    const Criterion& c = criterion;
    const int position = fieldIndex(c.field);
    if (position < 0)
        throw DbError(QStringLiteral("%1 : champ inconnu %2").arg(m_name, c.field));
    QStringList columns;
    for (const QString& f : fields)
        columns.append(quotedIdentifier(f));
    const bool byName = FoldedNames::keptBy(m_table) && m_fields[position].compare(QLatin1String("Nom"), Qt::CaseInsensitive) == 0;
    const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                            .arg(columns.join(QStringLiteral(", ")), quotedIdentifier(m_table),
                                 byName ? QStringLiteral("NomPlie") : quotedIdentifier(m_fields[position]));
    // Straight through SQLite: a redraw reads its outline this way, and the driver's copies of
    // every value would cost it more than the reading. The statement is the one the source
    // keeps (the driver finalizes it when the connection closes); one already being stepped,
    // by a reader called back from here, is left alone for a statement of this call's own.
    sqlite3* h = nativeHandle(database());
    if (!h)
        throw DbError(QStringLiteral("Pilote SQLite indisponible."));
    sqlite3_stmt* statement = nullptr;
    sqlite3_stmt* own = nullptr;
    if (const QVariant kept = prepared(sql).result()->handle();
        qstrcmp(kept.typeName(), "sqlite3_stmt*") == 0)
        statement = *static_cast<sqlite3_stmt* const*>(kept.constData());
    if (!statement || sqlite3_stmt_busy(statement)) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &own, nullptr) != SQLITE_OK)
            Database::fail(database(), sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)) + QStringLiteral("\n") + sql);
        statement = own;
    }
    const auto done = qScopeGuard([statement, own] {
        if (own) {
            sqlite3_finalize(own);
        } else {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    });
    const QByteArray key = (byName ? Database::foldName(c.value) : c.value).toUtf8();
    sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_STATIC);
    qint64 first = -1;
    QVector<double> values(fields.size());
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first < 0)
            first = sqlite3_column_int64(statement, 0);
        for (int i = 0; i < values.size(); ++i) {
            // Only an integer or a finite real is a number; anything else is missing.
            switch (sqlite3_column_type(statement, i + 1)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                values[i] = sqlite3_column_double(statement, i + 1);
                if (!std::isfinite(values[i]))
                    values[i] = std::nan("");
                break;
            default:
                values[i] = std::nan("");
            }
        }
        each(values);
    }
    if (rc != SQLITE_DONE)
        Database::fail(database(), rc, QString::fromUtf8(sqlite3_errmsg(h)) + QStringLiteral("\n") + sql);
    if (first < 0)
        return false;
    // Already on the first of them, with nothing to store: it stays as it is.
    if (hasCurrentRow() && !m_newRow && m_rows.first().rowid == first) {
        const int stores = m_stores;
        leaveRow();
        if (stores == m_stores)
            return true;
    }
    return landOnFirst(cursorRows(QStringLiteral("WHERE rowid = ?"), {first}, false, 1));
}

void DataSource::moveNextInCursor()
{
    if (m_index < 0) {
        landCursor(m_lastRowid < 0 ? cursorRows({}, {}, false, ReadAhead)
                                   : cursorRows(QStringLiteral("WHERE rowid >= ?"), {m_lastRowid}, false,
                                                ReadAhead),
                   1);
    } else if (m_rows.size() > 1) {
        m_rows.removeFirst();
    } else {
        landCursor(cursorRows(QStringLiteral("WHERE rowid > ?"), {m_rows.first().rowid}, false, ReadAhead),
                   1);
    }
}

void DataSource::movePreviousInCursor()
{
    if (m_index > 0) {
        landCursor(m_lastRowid < 0 ? cursorRows({}, {}, true, 1)
                                   : cursorRows(QStringLiteral("WHERE rowid <= ?"), {m_lastRowid}, true, 1),
                   -1);
    } else {
        landCursor(cursorRows(QStringLiteral("WHERE rowid < ?"), {m_rows.first().rowid}, true, 1), -1);
    }
}
