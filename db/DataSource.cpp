// What every kind of data source shares: the current row, its fields, the edits and how they
// are stored, changes run on the source's database.

#include "DataSource.h"

#include "Damage.h"
#include "DataSourceSql.h"
#include "Database.h"
#include "DbError.h"
#include "FoldedNames.h"
#include "PointValues.h"
#include "Schema.h"
#include "WriteTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

using DataSourceSql::isNumericType;
using DataSourceSql::nativeHandle;
using DataSourceSql::quotedIdentifier;


DataSource::DataSource(const QString& name, QObject* parent) : QObject(parent), m_name(name)
{
    setObjectName(name);
}

DataSource::~DataSource()
{
    // Bound controls hand over their text when the window closes the source; at destruction
    // only what was already handed over is stored, and a failure has no one left to tell.
    m_editors.clear();
    // The editors are cleared first, so a close during destruction does not ask them for text.
    passOver([this] { close(); });
    // The kept statements are deleted only after close, which may still use the connection.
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
    // The slot is created empty. On a failed prepare it is removed before fail throws, so no null
    // entry stays in the map.
    QSqlQuery*& q = m_statements[sql];
    if (!q) {
        auto query = std::make_unique<QSqlQuery>(db);
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            const QSqlError error = query->lastError();
            m_statements.remove(sql);
            Database::fail(db, error, sql);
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
        Database::next(database(), q)) {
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
        // A stamp with a negative change count, or any error while reading a new stamp, counts as
        // out of date.
        return m_open && m_stamp.changes >= 0 && stamp() == m_stamp;
    } catch (const DbError&) {
        return false;
    }
}

void DataSource::setDatabaseName(const QString& path)
{
    m_path = path;
}

void DataSource::setRecordSource(const Statement& source)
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
    // In cursor mode the held row is always m_rows[0].
    return m_mode == Mode::Cursor ? m_rows[0] : rowAt(m_index);
}

void DataSource::setFieldsFrom(const QSqlRecord& record, int skip)
{
    m_fields.clear();
    m_numeric.clear();
    // Columns before skip are not listed as fields, so positions count from skip.
    for (int i = skip; i < record.count(); ++i) {
        m_fields.append(record.fieldName(i));
        // The coordinates and the characteristics are numbers whatever the file declares.
        const bool known = record.fieldName(i) == QLatin1String("X") || record.fieldName(i) == QLatin1String("Y") ||
                           Schema::characteristicFields().contains(record.fieldName(i));
        m_numeric.append(known || isNumericType(record.field(i)) ? 1 : 0);
    }
}

void DataSource::refresh()
{
    // Pending edits are stored before anything is cleared. If that store throws, the source is
    // left as it was.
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
    m_table.clear();

    switch (m_recordSource.kind) {
    case SourceKind::Table:
        refreshTable();
        break;
    case SourceKind::Rows:
        refreshRows();
        break;
    case SourceKind::NameList:
        refreshNames();
        break;
    case SourceKind::Change:
        // database() is called first, so a missing path reports "aucune base de données" before
        // the missing source.
        database();
        throw DbError(QStringLiteral("%1 : aucune source de lignes.").arg(m_name));
    }
    // The stamp is taken after loading, so isUpToDate compares against the state the rows were
    // read from.
    m_stamp = stamp();
    m_open = true;
    emit rowsReset();
    emit currentRowChanged();
}

bool DataSource::findFirst(const Criterion& criterion)
{
    requireOpen();
    const int position = fieldIndex(criterion.field);
    if (position < 0)
        throw DbError(QStringLiteral("%1 : champ inconnu %2").arg(m_name, criterion.field));
    if (m_mode == Mode::Cursor)
        return findInCursor(criterion, position);
    return findInRows(criterion, position);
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
        // Rows may arrive in batches, so every remaining row is read before the last index is
        // taken.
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
        moveNextInCursor();
    } else {
        ++m_index;
        // Stepping past the loaded rows while more remain reads another NamesAtOnce rows. If none
        // come, the index equals the size and eof() is true.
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
    if (m_mode == Mode::Cursor)
        movePreviousInCursor();
    else
        --m_index;
    emit currentRowChanged();
}

QString DataSource::fieldName(int position) const
{
    return position >= 0 && position < m_fields.size() ? m_fields[position] : QString();
}

int DataSource::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // The match ignores case, and the first field that matches wins.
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
    // A pending edit takes priority. A new row with no edit for this field reads as NULL.
    if (m_pending.contains(position))
        return m_pending.value(position);
    if (m_newRow)
        return {};
    // A value another program left in a number's field that is not a finite number reads as
    // empty, never as 0.
    const QVariant& v = currentRow().values[position];
    return isNumeric(position) ? PointValues::numberOrEmpty(v) : v;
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
    // refresh clears m_table. Only a source that holds a table name after loading accepts edits.
    if (m_table.isEmpty())
        throw DbError(QStringLiteral("%1 ne peut pas être modifié.").arg(m_name));
    if (position < 0 || position >= m_fields.size())
        throw DbError(QStringLiteral("%1 : champ %2 inexistant.").arg(m_name).arg(position));
    // currentRow throws when there is no current row, so an edit needs a row unless one is being
    // added.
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
    // Edits to the current row are stored before the new row begins.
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
        // A refusal throws before anything is stored. Editors asked earlier may already have set
        // fields.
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
    // With nothing pending and no new row, no statement is run.
    if (m_pending.isEmpty() && !m_newRow)
        return;
    // A detached source drops its edits and tells the window through editsDiscarded instead of
    // writing.
    if (m_detached) {
        discardPending();
        return;
    }
    const QSqlDatabase db = database();
    // Counted before the write, so a store that fails is counted too.
    ++m_stores;
    // Commit is reached only after the statement succeeds. A throw from fail leaves before it.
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
        // A new row with no field set is inserted with DEFAULT VALUES.
        sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedIdentifier(m_table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quotedIdentifier(m_table), columns.join(", "), marks.join(", "));
    } else {
        QStringList sets;
        for (const QString& c : std::as_const(columns))
            sets.append(c + QStringLiteral(" = ?"));
        // The rowid is bound last, after the values of every SET column.
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quotedIdentifier(m_table), sets.join(", "));
        values.append(currentRow().rowid);
    }
    if (!q.prepare(sql))
        Database::fail(database(), q.lastError());
    for (const QVariant& v : std::as_const(values))
        q.addBindValue(v);
    if (!q.exec())
        Database::fail(database(), q.lastError());
    // No affected row means the row was deleted meanwhile. The empty transaction is committed and
    // the edits are dropped.
    if (!m_newRow && q.numRowsAffected() == 0) {
        // The row was deleted meanwhile: nothing may be written in its place.
        q.finish();
        transaction.commit();
        discardPending();
        return;
    }
    // The insert id is read before finish. It is used only for a new row.
    const qint64 insertedRowid = q.lastInsertId().toLongLong();
    q.finish();
    transaction.commit();

    if (m_newRow) {
        Row row;
        row.rowid = insertedRowid;
        // Fields not set stay NULL in this copy, even if the table gives them defaults.
        row.values.resize(m_fields.size());
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            row.values[it.key()] = it.value();
        if (m_mode == Mode::Cursor) {
            // In cursor mode the new row replaces the held row. In rows mode it is appended and
            // becomes current.
            m_rows = {row};
            m_index = 0;
        } else {
            m_rows.append(row);
            m_index = int(m_rows.size()) - 1;
        }
    } else {
        // rowAt gives a const row, and the stored values are written into it in place.
        Row& row = m_mode == Mode::Cursor ? m_rows[0] : const_cast<Row&>(rowAt(m_index));
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            row.values[it.key()] = it.value();
    }
    // Pending edits are cleared only after a successful store, so a failed store keeps them.
    m_pending.clear();
    m_newRow = false;
}

int DataSource::execute(const Statement& statement)
{
    const QSqlDatabase db = database();
    WriteTransaction transaction(db);
    QSqlQuery q(db);
    if (!q.prepare(statement.sql))
        Database::fail(database(), q.lastError());
    for (const QVariant& value : statement.values)
        q.addBindValue(value);
    if (!q.exec())
        Database::fail(database(), q.lastError());
    // The count is read before finish releases the statement.
    const int changed = q.numRowsAffected();
    q.finish();
    transaction.commit();
    return changed;
}

void DataSource::close()
{
    // Closing a closed source does nothing. If leaveRow throws, the source stays open.
    if (!m_open)
        return;
    leaveRow();
    m_open = false;
    m_rows.clear();
    m_index = -1;
}

int DataSource::rowCount() const
{
    // Cursor mode has no count and gives -1.
    return m_mode == Mode::Cursor ? -1 : int(m_rows.size());
}

void DataSource::moveTo(int index)
{
    requireOpen();
    if (m_mode == Mode::Cursor || index < 0 || index >= m_rows.size())
        throw DbError(QStringLiteral("%1 : ligne %2 inexistante.").arg(m_name).arg(index));
    // Moving to the row already current, with no new row, stores nothing and emits no signal.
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
    // The current row shows its unsaved edits.
    if (row == m_index && m_pending.contains(position))
        return m_pending.value(position);
    // rowAt may throw, and any failure reads as an empty value.
    try {
        const QVariant& v = rowAt(row).values[position];
        return isNumeric(position) ? PointValues::numberOrEmpty(v) : v;
    } catch (const DbError&) {
        return {};
    }
}

void DataSource::addEditor(RowEditor* editor)
{
    // Adding the same editor twice keeps one entry.
    if (!m_editors.contains(editor))
        m_editors.append(editor);
}

void DataSource::removeEditor(RowEditor* editor)
{
    m_editors.removeAll(editor);
}
