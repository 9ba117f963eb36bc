#include "DataSource.h"

#include "Database.h"
#include "DbError.h"
#include "FoldedNames.h"
#include "Statements.h"
#include "WriteTransaction.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Rows read ahead by a table cursor: enough for most outlines in one query.
constexpr int ReadAhead = 256;
// Names read into the list of names at a time: more than the list shows at once.
constexpr int NamesAtOnce = 256;
// Rows of a statement on one table whose values are read together, around the one asked for,
// and those read at refresh.
constexpr int RowsAtOnce = 64;
constexpr int ReadAtRefresh = 256;

// The list of names is read one index entry per name: the first entry of each folded name,
// which is the name GROUP BY gives (the entries of one folded name stand in the order of Nom).
const char* const FirstName = "SELECT NomPlie, Nom FROM PROFILES ORDER BY NomPlie LIMIT 1";
const char* const FirstFoldedName = "SELECT NomPlie, Nom FROM PROFILES WHERE NomPlie IS NOT NULL ORDER BY NomPlie LIMIT 1";
const char* const NextName = "SELECT NomPlie, Nom FROM PROFILES WHERE NomPlie > ? ORDER BY NomPlie LIMIT 1";
const char* const NameFrom = "SELECT NomPlie, Nom FROM PROFILES WHERE NomPlie >= ? ORDER BY NomPlie LIMIT 1";

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// A SELECT of plain columns of one table: "SELECT a, T.b FROM T WHERE ... ORDER BY ...". Its
// select list, and the rest from FROM on.
struct PlainSelect
{
    QString columns;
    QString from;
};

std::optional<PlainSelect> plainSelect(const QString& sql)
{
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+([\\w\\s.,]+?)\\s+(FROM\\s.*)$"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const auto m = select.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    return PlainSelect{m.captured(1), m.captured(2)};
}

QString quotedIdentifier(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// "TYPE_PROFILS" or "SELECT * from PROFILES ;": the table read whole, in stored order.
QString wholeTable(const QString& source)
{
    static const QRegularExpression bare(QStringLiteral("^\\s*(\\w+)\\s*$"));
    static const QRegularExpression selectAll(QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+(\\w+)\\s*;?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    auto m = bare.match(source);
    if (m.hasMatch())
        return m.captured(1);
    m = selectAll.match(source);
    return m.hasMatch() ? m.captured(1) : QString();
}

// A SELECT on one table, without grouping or joins, can be written back: its rows are read
// with the table's rowid in front.
QString singleTable(const QString& sql)
{
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b).*?\\bFROM\\s+(\\w+)\\s*(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression other(QStringLiteral("\\b(GROUP\\s+BY|JOIN|UNION)\\b|^\\s*,"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = select.match(sql);
    if (!m.hasMatch() || other.match(m.captured(2)).hasMatch())
        return {};
    return m.captured(1);
}

struct Criterion
{
    QString field;
    QString value;
};

Criterion parseCriterion(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)\\s*=\\s*'((?:[^']|'')*)'\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("Critère de recherche incorrect : %1").arg(text));
    return {m.captured(1), m.captured(2).replace(QLatin1String("''"), QLatin1String("'"))};
}

bool isNumericType(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

DataSource::DataSource(const QString& name, QObject* parent) : QObject(parent), m_name(name)
{
    setObjectName(name);
}

DataSource::~DataSource()
{
    // Bound controls hand over their text when the window closes the source; at destruction
    // only what was already handed over is stored, and a failure has no one left to tell.
    m_editors.clear();
    try {
        close();
    } catch (const DbError&) {
    }
    qDeleteAll(m_statements);
}

QSqlQuery& DataSource::prepared(const QString& sql) const
{
    // Kept statements of a connection still open are used without looking the connection up.
    if (const auto* driver = qobject_cast<const QSqlDriver*>(m_statementsDriver.data()); driver && driver->isOpen()) {
        if (QSqlQuery* kept = m_statements.value(sql))
            return *kept;
    }
    const QSqlDatabase db = database();
    // A collection closed and opened again is another connection: what was prepared on the old
    // one is dropped.
    if (m_statementsDriver != db.driver()) {
        qDeleteAll(m_statements);
        m_statements.clear();
        m_statementsDriver = db.driver();
    }
    QSqlQuery*& q = m_statements[sql];
    if (!q) {
        auto query = std::make_unique<QSqlQuery>(db);
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            const QString error = query->lastError().text();
            m_statements.remove(sql);
            throw DbError(error + QStringLiteral("\n") + sql);
        }
        q = query.release();
    }
    return *q;
}

DataSource::Stamp DataSource::stamp() const
{
    Stamp s;
    const QSqlDatabase db = database();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT data_version, schema_version FROM pragma_data_version, pragma_schema_version")) &&
        q.next()) {
        s.dataVersion = q.value(0).toLongLong();
        s.schemaVersion = q.value(1).toLongLong();
    }
    if (sqlite3* h = nativeHandle(db))
        s.changes = sqlite3_total_changes64(h);
    return s;
}

bool DataSource::isUpToDate() const
{
    try {
        return m_open && m_stamp.changes >= 0 && stamp() == m_stamp;
    } catch (const DbError&) {
        return false;
    }
}

void DataSource::setDatabaseName(const QString& path)
{
    m_path = path;
}

void DataSource::setRecordSource(const QString& source)
{
    m_recordSource = source;
}

QSqlDatabase DataSource::database() const
{
    if (m_path.isEmpty())
        throw DbError(QStringLiteral("%1 : aucune base de données.").arg(m_name));
    return Database::open(m_path);
}

void DataSource::requireOpen() const
{
    if (!m_open)
        throw DbError(QStringLiteral("%1 n'est pas ouvert.").arg(m_name));
}

// An empty set of rows is both before the first and after the last row.
bool DataSource::bof() const
{
    if (m_mode == Mode::Cursor)
        return m_index < 0 || (m_index == 0 && m_rows.isEmpty());
    return m_index < 0 || m_rows.isEmpty();
}

bool DataSource::eof() const
{
    if (m_mode == Mode::Cursor)
        return m_index > 0 || (m_index == 0 && m_rows.isEmpty());
    return m_index >= m_rows.size() || m_rows.isEmpty();
}

const DataSource::Row& DataSource::currentRow() const
{
    requireOpen();
    if (!hasCurrentRow())
        throw DbError(QStringLiteral("%1 : aucun enregistrement courant.").arg(m_name));
    return m_mode == Mode::Cursor ? m_rows[0] : rowAt(m_index);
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
        throw DbError(q.lastError().text());
    const int n = int(m_fields.size());
    while (q.next()) {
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

QVector<DataSource::Row> DataSource::readRows(const QString& sql, const QVariantList& bindings, bool withRowid,
                                              bool keep)
{
    // A statement run once (a snapshot's) is not kept.
    std::optional<QSqlQuery> once;
    if (!keep) {
        once.emplace(database());
        once->setForwardOnly(true);
        if (!once->prepare(sql))
            throw DbError(once->lastError().text() + QStringLiteral("\n") + sql);
    }
    QSqlQuery& q = keep ? prepared(sql) : *once;
    for (int i = 0; i < bindings.size(); ++i)
        q.bindValue(i, bindings[i]);
    if (!q.exec())
        throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
    const auto done = qScopeGuard([&q] { q.finish(); });
    const QSqlRecord record = q.record();
    const int skip = withRowid ? 1 : 0;
    if (m_fields.isEmpty())
        setFieldsFrom(record, skip);
    QVector<Row> rows;
    const int n = record.count();
    while (q.next()) {
        Row row;
        row.rowid = withRowid ? q.value(0).toLongLong() : -1;
        row.values.reserve(n - skip);
        for (int i = skip; i < n; ++i)
            row.values.append(q.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

void DataSource::setFieldsFrom(const QSqlRecord& record, int skip)
{
    m_fields.clear();
    m_numeric.clear();
    for (int i = skip; i < record.count(); ++i) {
        m_fields.append(record.fieldName(i));
        m_numeric.append(isNumericType(record.field(i)) ? 1 : 0);
    }
}

QVector<DataSource::Row> DataSource::cursorRows(const QString& where, const QVariantList& bindings,
                                                bool descending, int limit)
{
    const QString sql = QStringLiteral("SELECT rowid, * FROM %1 %2 ORDER BY rowid %3 LIMIT %4")
                            .arg(quotedIdentifier(m_table), where,
                                 descending ? QStringLiteral("DESC") : QStringLiteral("ASC"))
                            .arg(limit);
    return readRows(sql, bindings, true, true);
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

void DataSource::refresh()
{
    if (m_open)
        leaveRow();
    m_open = false;
    m_rows.clear();
    m_fields.clear();
    m_numeric.clear();
    m_index = -1;
    m_lastRowid = -1;
    m_pending.clear();
    m_newRow = false;
    m_detached = false;
    m_more = false;

    const QString sql = Statements::toSqlite(m_recordSource);
    m_table = wholeTable(sql);
    if (!m_table.isEmpty()) {
        m_mode = Mode::Cursor;
        QVector<Row> rows = cursorRows({}, {}, false, ReadAhead);
        if (m_fields.isEmpty()) {
            QSqlQuery q(database());
            if (!q.exec(QStringLiteral("SELECT rowid, * FROM %1 LIMIT 0").arg(quotedIdentifier(m_table))))
                throw DbError(q.lastError().text());
            setFieldsFrom(q.record(), 1);
        }
        landCursor(std::move(rows), 0);
    } else if (m_recordSource == Statements::profileNames()) {
        m_mode = Mode::Names;
        m_fields = {QStringLiteral("Nom")};
        m_numeric = {0};
        m_lastFolded = QVariant();
        m_more = true;
        readNames(NamesAtOnce);
        m_index = 0;
    } else {
        m_table = singleTable(sql);
        const std::optional<PlainSelect> plain = m_table.isEmpty() ? std::nullopt : plainSelect(sql);
        if (plain) {
            // Only the rowids are read now, in the statement's order; the values when asked for.
            m_mode = Mode::Keyed;
            const QString table = quotedIdentifier(m_table);
            QStringList marks;
            for (int i = 0; i < RowsAtOnce; ++i)
                marks.append(QStringLiteral("?"));
            m_rowSql = QStringLiteral("SELECT %2.rowid, %1 FROM %2 WHERE %2.rowid IN (%3)")
                           .arg(plain->columns, table, marks.join(QLatin1Char(',')));
            QSqlQuery& q = prepared(m_rowSql);
            for (int i = 0; i < RowsAtOnce; ++i)
                q.bindValue(i, QVariant(QMetaType(QMetaType::LongLong)));
            if (!q.exec())
                throw DbError(q.lastError().text() + QStringLiteral("\n") + m_rowSql);
            setFieldsFrom(q.record(), 1);
            q.finish();
            const QString keys = QStringLiteral("SELECT %1.rowid %2").arg(table, plain->from);
            QSqlQuery k(database());
            k.setForwardOnly(true);
            if (!k.exec(keys))
                throw DbError(k.lastError().text() + QStringLiteral("\n") + keys);
            while (k.next())
                m_rows.append(Row{k.value(0).toLongLong(), {}});
            // The rows a grid shows first are read at once, as a statement read whole would.
            for (int i = 0; i < std::min(int(m_rows.size()), ReadAtRefresh); i += RowsAtOnce / 2)
                rowAt(i);
        } else if (!m_table.isEmpty()) {
            m_mode = Mode::Snapshot;
            QString withRowid = sql;
            static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+"),
                                                   QRegularExpression::CaseInsensitiveOption);
            withRowid.replace(select, QStringLiteral("SELECT %1.rowid, ").arg(quotedIdentifier(m_table)));
            m_rows = readRows(withRowid, {}, true);
        } else {
            m_mode = Mode::Snapshot;
            m_rows = readRows(sql, {}, false);
        }
        m_index = 0;
    }
    m_stamp = stamp();
    m_open = true;
    emit rowsReset();
    emit currentRowChanged();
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
                        {bound}, true, true);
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

bool DataSource::findEvery(const QString& criterion, const QStringList& fields,
                           const std::function<void(const QVector<double>&)>& each)
{
    requireOpen();
    if (m_mode != Mode::Cursor)
        throw DbError(QStringLiteral("%1 : recherche impossible.").arg(m_name));
    const Criterion c = parseCriterion(criterion);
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
            throw DbError(QString::fromUtf8(sqlite3_errmsg(h)) + QStringLiteral("\n") + sql);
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
        for (int i = 0; i < values.size(); ++i)
            values[i] = sqlite3_column_double(statement, i + 1);
        each(values);
    }
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)) + QStringLiteral("\n") + sql);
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

bool DataSource::findFirst(const QString& criterion)
{
    requireOpen();
    const Criterion c = parseCriterion(criterion);
    const int position = fieldIndex(c.field);
    if (position < 0)
        throw DbError(QStringLiteral("%1 : champ inconnu %2").arg(m_name, c.field));
    if (m_mode == Mode::Cursor) {
        // The row's rowid first, from the index alone: found again where the source stands,
        // with nothing to store, the row is not read again.
        const QVector<Row> found = criterionRows(c.value, position, 1, true);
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
    {
        fetchAll();
        int found = -1;
        for (int i = 0; i < m_rows.size(); ++i) {
            if (Database::compareNames(rowAt(i).values[position].toString(), c.value) == 0) {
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

void DataSource::moveFirst()
{
    requireOpen();
    leaveRow();
    if (m_mode == Mode::Cursor)
        landCursor(cursorRows({}, {}, false, ReadAhead), 0);
    else
        m_index = m_rows.isEmpty() ? -1 : 0;
    emit currentRowChanged();
}

void DataSource::moveLast()
{
    requireOpen();
    leaveRow();
    if (m_mode == Mode::Cursor)
        landCursor(cursorRows({}, {}, true, 1), 0);
    else {
        fetchAll();
        m_index = int(m_rows.size()) - 1;
    }
    emit currentRowChanged();
}

void DataSource::moveNext()
{
    requireOpen();
    if (eof())
        throw DbError(QStringLiteral("%1 : aucun enregistrement suivant.").arg(m_name));
    leaveRow();
    if (m_mode == Mode::Cursor) {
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
    } else {
        ++m_index;
        if (m_index >= m_rows.size() && m_more) {
            readNames(NamesAtOnce);
            emit rowsFetched();
        }
    }
    emit currentRowChanged();
}

void DataSource::movePrevious()
{
    requireOpen();
    if (bof())
        throw DbError(QStringLiteral("%1 : aucun enregistrement précédent.").arg(m_name));
    leaveRow();
    if (m_mode == Mode::Cursor) {
        if (m_index > 0) {
            landCursor(m_lastRowid < 0 ? cursorRows({}, {}, true, 1)
                                       : cursorRows(QStringLiteral("WHERE rowid <= ?"), {m_lastRowid}, true, 1),
                       -1);
        } else {
            landCursor(cursorRows(QStringLiteral("WHERE rowid < ?"), {m_rows.first().rowid}, true, 1), -1);
        }
    } else {
        --m_index;
    }
    emit currentRowChanged();
}

QString DataSource::fieldName(int position) const
{
    return position >= 0 && position < m_fields.size() ? m_fields[position] : QString();
}

int DataSource::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool DataSource::isNumeric(int position) const
{
    return position >= 0 && position < m_numeric.size() && m_numeric[position];
}

QVariant DataSource::field(int position) const
{
    requireOpen();
    if (position < 0 || position >= m_fields.size())
        throw DbError(QStringLiteral("%1 : champ %2 inexistant.").arg(m_name).arg(position));
    if (m_pending.contains(position))
        return m_pending.value(position);
    if (m_newRow)
        return {};
    return currentRow().values[position];
}

QVariant DataSource::field(const QString& name) const
{
    const int position = fieldIndex(name);
    if (position < 0)
        throw DbError(QStringLiteral("%1 : champ %2 inexistant.").arg(m_name, name));
    return field(position);
}

void DataSource::setField(int position, const QVariant& value)
{
    requireOpen();
    if (m_table.isEmpty())
        throw DbError(QStringLiteral("%1 ne peut pas être modifié.").arg(m_name));
    if (position < 0 || position >= m_fields.size())
        throw DbError(QStringLiteral("%1 : champ %2 inexistant.").arg(m_name).arg(position));
    if (!m_newRow)
        currentRow();
    m_pending.insert(position, value);
}

void DataSource::setField(const QString& name, const QVariant& value)
{
    const int position = fieldIndex(name);
    if (position < 0)
        throw DbError(QStringLiteral("%1 : champ %2 inexistant.").arg(m_name, name));
    setField(position, value);
}

void DataSource::addNew()
{
    requireOpen();
    if (m_table.isEmpty())
        throw DbError(QStringLiteral("%1 ne peut pas être modifié.").arg(m_name));
    leaveRow();
    m_newRow = true;
    emit currentRowChanged();
}

void DataSource::update()
{
    requireOpen();
    leaveRow();
    emit currentRowChanged();
}

void DataSource::cancelUpdate()
{
    const bool wasNew = m_newRow;
    m_pending.clear();
    m_newRow = false;
    if (wasNew || m_open)
        emit currentRowChanged();
}

void DataSource::leaveRow()
{
    for (RowEditor* editor : std::as_const(m_editors)) {
        if (!editor->commitEdits(*this))
            throw DbError(QStringLiteral("Valeur refusée."), true);
    }
    storePending();
}

void DataSource::discardPending()
{
    m_pending.clear();
    m_newRow = false;
    emit editsDiscarded(QStringLiteral("Le profil affiché n'est plus dans la collection : "
                                       "ce qui a été saisi pour lui n'est pas enregistré."));
}

void DataSource::storePending()
{
    if (m_pending.isEmpty() && !m_newRow)
        return;
    if (m_detached) {
        discardPending();
        return;
    }
    const QSqlDatabase db = database();
    ++m_stores;
    WriteTransaction transaction(db);
    QSqlQuery q(db);
    QStringList columns;
    QVariantList values;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        columns.append(quotedIdentifier(m_fields[it.key()]));
        values.append(it.value());
        // The folded copy follows the name.
        if (FoldedNames::keptBy(m_table) && m_fields[it.key()].compare(QLatin1String("Nom"), Qt::CaseInsensitive) == 0) {
            columns.append(QStringLiteral("NomPlie"));
            values.append(it.value().isNull() ? QVariant() : QVariant(Database::foldName(it.value().toString())));
        }
    }
    QString sql;
    if (m_newRow) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedIdentifier(m_table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quotedIdentifier(m_table), columns.join(", "), marks.join(", "));
    } else {
        QStringList sets;
        for (const QString& c : std::as_const(columns))
            sets.append(c + QStringLiteral(" = ?"));
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quotedIdentifier(m_table), sets.join(", "));
        values.append(currentRow().rowid);
    }
    if (!q.prepare(sql))
        throw DbError(q.lastError().text());
    for (const QVariant& v : std::as_const(values))
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(q.lastError().text());
    if (!m_newRow && q.numRowsAffected() == 0) {
        // The row was deleted meanwhile: nothing may be written in its place.
        q.finish();
        transaction.commit();
        discardPending();
        return;
    }
    const qint64 insertedRowid = q.lastInsertId().toLongLong();
    q.finish();
    transaction.commit();

    if (m_newRow) {
        Row row;
        row.rowid = insertedRowid;
        row.values.resize(m_fields.size());
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            row.values[it.key()] = it.value();
        if (m_mode == Mode::Cursor) {
            m_rows = {row};
            m_index = 0;
        } else {
            m_rows.append(row);
            m_index = int(m_rows.size()) - 1;
        }
    } else {
        Row& row = m_mode == Mode::Cursor ? m_rows[0] : const_cast<Row&>(rowAt(m_index));
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            row.values[it.key()] = it.value();
    }
    m_pending.clear();
    m_newRow = false;
}

int DataSource::execute(const QString& statement)
{
    const QSqlDatabase db = database();
    WriteTransaction transaction(db);
    QSqlQuery q(db);
    if (!q.exec(Statements::toSqlite(statement)))
        throw DbError(q.lastError().text());
    const int changed = q.numRowsAffected();
    q.finish();
    transaction.commit();
    return changed;
}

void DataSource::close()
{
    if (!m_open)
        return;
    leaveRow();
    m_open = false;
    m_rows.clear();
    m_index = -1;
}

int DataSource::rowCount() const
{
    return m_mode == Mode::Cursor ? -1 : int(m_rows.size());
}

void DataSource::moveTo(int index)
{
    requireOpen();
    if (m_mode == Mode::Cursor || index < 0 || index >= m_rows.size())
        throw DbError(QStringLiteral("%1 : ligne %2 inexistante.").arg(m_name).arg(index));
    if (index == m_index && !m_newRow)
        return;
    leaveRow();
    m_index = index;
    emit currentRowChanged();
}

QVariant DataSource::value(int row, int position) const
{
    if (m_mode == Mode::Cursor || row < 0 || row >= m_rows.size() || position < 0 || position >= m_fields.size())
        return {};
    if (row == m_index && m_pending.contains(position))
        return m_pending.value(position);
    try {
        return rowAt(row).values[position];
    } catch (const DbError&) {
        return {};
    }
}

void DataSource::addEditor(RowEditor* editor)
{
    if (!m_editors.contains(editor))
        m_editors.append(editor);
}

void DataSource::removeEditor(RowEditor* editor)
{
    m_editors.removeAll(editor);
}

void DataSource::readNames(int count)
{
    for (int i = 0; i < count && m_more; ++i) {
        QSqlQuery& q = prepared(QLatin1String(m_lastFolded.isValid() ? (m_lastFolded.isNull() ? FirstFoldedName : NextName)
                                                                     : FirstName));
        if (m_lastFolded.isValid() && !m_lastFolded.isNull())
            q.bindValue(0, m_lastFolded);
        if (!q.exec())
            throw DbError(q.lastError().text());
        if (!q.next()) {
            m_more = false;
        } else {
            // A name without its folded copy (written meanwhile by another program) comes first,
            // as GROUP BY puts it.
            m_lastFolded = q.isNull(0) ? QVariant(QMetaType(QMetaType::QString)) : q.value(0);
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
    QSqlQuery& q = prepared(QLatin1String(NameFrom));
    q.bindValue(0, folded);
    if (!q.exec())
        throw DbError(q.lastError().text());
    QString name;
    if (q.next() && q.value(0).toString().startsWith(folded))
        name = q.value(1).toString();
    q.finish();
    return name;
}
