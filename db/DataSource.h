#pragma once

#include "Statements.h"

#include <QList>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class DataSource;

// A control bound to a data source that may hold text the user typed. Before the source leaves
// its current row it asks each editor to hand its edits over with DataSource::setField.
class RowEditor
{
public:
    virtual ~RowEditor() = default;
    // Returns false when the edits cannot be stored (the editor has told the user why).
    virtual bool commitEdits(DataSource& source) = 0;
};

// A named source of rows of a window: a database file, a record source (a Statement, which says
// what kind of source it feeds) and an open set of rows with one current row. Operations that
// fail throw DbError. Each kind is served by its own file:
// - Table (DataSourceTable.cpp): a cursor on the table's rowid. Finding a profile goes through
//   the name index and walking its points reads a few rows ahead, so neither costs time in
//   proportion to the collection.
// - Rows (DataSourceRows.cpp): only the rows' rowids are read at refresh, in the statement's
//   order; a row's values are read when they are first asked for, and it can be written back.
// - NameList (DataSourceNames.cpp): the list of profile names, read from the name index one
//   entry per name, as far as it is asked for (canFetchMore, fetchMore).
// What is common to every kind (the current row, its fields, edits and how they are stored) is
// in DataSource.cpp. The statements a source runs are prepared once and kept for its life.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(const QString& name = {}, QObject* parent = nullptr);
    ~DataSource() override;

    QString name() const { return m_name; }

    // Takes effect at the next refresh.
    void setDatabaseName(const QString& path);
    QString databaseName() const { return m_path; }
    void setRecordSource(const Statement& source);
    Statement recordSource() const { return m_recordSource; }
    bool isOpen() const { return m_open; }

    // Runs the record source again; the first row becomes current.
    void refresh();
    // The first row that meets the criterion becomes current; names compare without regard to
    // capitals. With no match the current row stays; returns false.
    bool findFirst(const Criterion& criterion);
    // As findFirst on a table cursor, reading through the same index every row that meets the
    // criterion: each is handed the values of fields of every one as numbers (a value that is
    // not an integer or a finite real, NULL or text or BLOB, is NaN), in rowid order.
    bool findEvery(const Criterion& criterion, const QStringList& fields,
                   const std::function<void(const QVector<double>&)>& each);
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    // Before the first row / after the last one (both on an empty set).
    bool bof() const;
    bool eof() const;
    bool hasCurrentRow() const { return m_open && !bof() && !eof(); }

    int fieldCount() const { return int(m_fields.size()); }
    QString fieldName(int position) const;
    int fieldIndex(const QString& name) const;
    bool isNumeric(int position) const;
    // Field of the current row, with the edits not yet stored.
    QVariant field(int position) const;
    QVariant field(const QString& name) const;

    // Edits of the current row (or of the new row), stored when the source leaves the row,
    // closes, or update() is called.
    void setField(int position, const QVariant& value);
    void setField(const QString& name, const QVariant& value);
    bool hasPendingEdits() const { return !m_pending.isEmpty() || m_newRow; }
    // Starts a new row, stored on the same terms as edits.
    void addNew();
    bool isNewRow() const { return m_newRow; }
    void update();
    void cancelUpdate();
    // The rows on show no longer stand in the database (their profile was deleted): they stay
    // on show until the next refresh, and edits to them are dropped with editsDiscarded().
    void detach() { m_detached = true; }
    bool isDetached() const { return m_detached; }

    // Runs a change on the source's database; returns the number of rows changed.
    int execute(const Statement& statement);
    // Stores what is pending and closes the set of rows.
    void close();
    QSqlDatabase database() const;
    bool isUpdatable() const { return !m_table.isEmpty(); }

    // Rows read at refresh (every source but a table cursor); rowCount() is -1 for a cursor.
    // The list of names counts the names read so far.
    int rowCount() const;
    // The list of names has names not read yet; fetchMore reads the next ones.
    bool canFetchMore() const { return m_open && m_more; }
    void fetchMore();
    // The first name of the list of names that begins with text, capitals aside (read from the
    // index, whether the list has come that far or not); empty when there is none.
    QString firstNameBeginningWith(const QString& text);
    // Every name of the collection's list of names (Statements::profileNames), in its order,
    // read as the name list reads them: one index entry per name.
    static QStringList profileNames(const QSqlDatabase& db);
    // True when nothing was written to the collection, by this program or another, since the
    // last refresh: the rows would read the same.
    bool isUpToDate() const;
    // The statement prepared on the source's database, kept for the source's life.
    class QSqlQuery& prepared(const QString& sql) const;
    int currentIndex() const { return m_index; }
    void moveTo(int index);
    QVariant value(int row, int position) const;

    void addEditor(RowEditor* editor);
    void removeEditor(RowEditor* editor);

signals:
    // The set of rows was read again.
    void rowsReset();
    // Another row is current, or the current row's values changed.
    void currentRowChanged();
    // More names were read into the list of names, other than by fetchMore.
    void rowsFetched();
    // Edits could not be stored because their row is gone; the reason is meant for the user.
    void editsDiscarded(const QString& reason);

private:
    struct Row
    {
        qint64 rowid = -1;
        QVector<QVariant> values;
    };
    enum class Mode { Cursor, Keyed, Names };
    // Rows read ahead by a table cursor: enough for most outlines in one query.
    static constexpr int ReadAhead = 256;
    // Names read into the list of names at a time: more than the list shows at once.
    static constexpr int NamesAtOnce = 256;
    struct Stamp
    {
        qint64 dataVersion = -1, schemaVersion = -1, changes = -1;
        bool operator==(const Stamp&) const = default;
    };

    void requireOpen() const;
    void leaveRow();
    void storePending();
    void discardPending();
    QVector<Row> readRows(const QString& sql, const QVariantList& bindings);
    void refreshTable();
    void refreshRows();
    void refreshNames();
    bool findInCursor(const Criterion& criterion, int position);
    bool findInRows(const Criterion& criterion, int position);
    void moveNextInCursor();
    void movePreviousInCursor();
    void setFieldsFrom(const class QSqlRecord& record, int skip);
    QVector<Row> cursorRows(const QString& where, const QVariantList& bindings, bool descending, int limit);
    void landCursor(QVector<Row> rows, int endIfEmpty);
    const Row& currentRow() const;
    const Row& rowAt(int index) const;
    QVector<Row> criterionRows(const QString& value, int position, int limit, bool rowidOnly = false);
    bool landOnFirst(QVector<Row> rows);
    void readNames(int count);
    void fetchAll();
    Stamp stamp() const;

    QString m_name;
    QString m_path;
    Statement m_recordSource;
    bool m_open = false;
    Mode m_mode = Mode::Keyed;
    QString m_table; // the table rows are written back to; empty when read-only
    QStringList m_fields;
    QVector<int> m_numeric;

    // Keyed and Names: the rows; m_index -1 before the first, size() after the last.
    // Cursor: m_rows holds the current row then the rows read ahead; m_index 0 on a row,
    // -1 before the first, 1 after the last (m_rows then empty).
    mutable QVector<Row> m_rows; // Keyed: values read on first use
    int m_index = -1;
    qint64 m_lastRowid = -1; // cursor: rowid of the row left when moving past either end

    // Keyed: the statement that reads the values of a block of rows by their rowids.
    QString m_rowSql;
    // Names: more to read after the last name read (its folded copy and its row).
    bool m_more = false;
    QVariant m_lastFolded;
    qint64 m_lastNameRowid = 0;
    QSet<qint64> m_namesRead;
    Stamp m_stamp;
    int m_stores = 0; // attempts to store edits, to tell whether leaving a row stored any

    mutable QHash<QString, QSqlQuery*> m_statements;
    mutable QPointer<QObject> m_statementsDriver;

    QMap<int, QVariant> m_pending;
    bool m_newRow = false;
    bool m_detached = false;
    QList<RowEditor*> m_editors;
};
