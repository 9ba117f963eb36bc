#include "DataSource.h"

#include "Database.h"
#include "DbError.h"
#include "FoldedNames.h"
#include "Statements.h"
#include "WriteTransaction.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Rows read ahead by a table cursor: enough for most outlines in one query.
constexpr int ReadAhead = 256;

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
    return m_rows[m_mode == Mode::Cursor ? 0 : m_index];
}

QVector<DataSource::Row> DataSource::readRows(const QString& sql, const QVariantList& bindings, bool withRowid)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
    for (const QVariant& b : bindings)
        q.addBindValue(b);
    if (!q.exec())
        throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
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
    return readRows(sql, bindings, true);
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
    } else {
        m_mode = Mode::Snapshot;
        m_table = singleTable(sql);
        if (!m_table.isEmpty()) {
            QString withRowid = sql;
            static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+"),
                                                   QRegularExpression::CaseInsensitiveOption);
            withRowid.replace(select, QStringLiteral("SELECT %1.rowid, ").arg(quotedIdentifier(m_table)));
            m_rows = readRows(withRowid, {}, true);
        } else {
            m_rows = readRows(sql, {}, false);
        }
        m_index = 0;
    }
    m_open = true;
    emit rowsReset();
    emit currentRowChanged();
}

bool DataSource::findFirst(const QString& criterion)
{
    requireOpen();
    const Criterion c = parseCriterion(criterion);
    const int position = fieldIndex(c.field);
    if (position < 0)
        throw DbError(QStringLiteral("%1 : champ inconnu %2").arg(m_name, c.field));
    if (m_mode == Mode::Cursor) {
        // Names are found through their folded copy and its index.
        const bool byName = FoldedNames::keptBy(m_table) && m_fields[position].compare(QLatin1String("Nom"), Qt::CaseInsensitive) == 0;
        QVector<Row> rows =
            byName ? cursorRows(QStringLiteral("WHERE NomPlie = ?"), {Database::foldName(c.value)}, false, 1)
                   : cursorRows(QStringLiteral("WHERE %1 = ?").arg(quotedIdentifier(m_fields[position])), {c.value},
                                false, 1);
        if (rows.isEmpty())
            return false;
        leaveRow();
        // The rows after the found one are read on the first move.
        landCursor(std::move(rows), 0);
    } else {
        int found = -1;
        for (int i = 0; i < m_rows.size(); ++i) {
            if (Database::compareNames(m_rows[i].values[position].toString(), c.value) == 0) {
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
    else
        m_index = int(m_rows.size()) - 1;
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
        Row& row = m_rows[m_mode == Mode::Cursor ? 0 : m_index];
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
    return m_rows[row].values[position];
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
