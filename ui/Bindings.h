#pragma once

#include "DataSource.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QMap>
#include <QObject>
#include <QPointer>

class DbError;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class UserDialogs;

// A text box bound to one field of a data source: it shows the field of the current row, and
// what the user types is handed to the source when the source leaves the row.
class BoundTextBox : public QObject, public RowEditor
{
    Q_OBJECT

public:
    BoundTextBox(QLineEdit* box, DataSource& source, const QString& field, UserDialogs& dialogs);
    BoundTextBox(QPlainTextEdit* box, DataSource& source, const QString& field, UserDialogs& dialogs);
    ~BoundTextBox() override;

    QString field() const { return m_field; }
    // True when the box holds typed text not yet handed to the source.
    bool isModified() const { return m_modified; }
    bool commitEdits(DataSource& source) override;

private:
    void show();
    QString text() const;
    void setText(const QString& text);

    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_plain;
    QPointer<DataSource> m_source;
    QString m_field;
    UserDialogs& m_dialogs;
    bool m_modified = false;
    bool m_showing = false;
};

// One field of every row of a data source, in the source's order, as a list: the values are
// the source's own, read as the list shows them (and, for the list of names, read from the
// collection as the list scrolls).
class BoundListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    BoundListModel(DataSource& source, const QString& field, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // The source's rows were read again.
    void reset();

private:
    // Tells the views of the rows the source has read since they were last told.
    void showReadRows();

    DataSource& m_source;
    QString m_field;
    int m_position = -1;
    int m_rows = 0; // rows shown, as the views were last told
};

// A name list showing one field of every row of a data source, in the source's order.
// Its text is the program's to read and set; filling it keeps the text.
class BoundComboBox : public QObject
{
    Q_OBJECT

public:
    BoundComboBox(QComboBox* box, DataSource& source, const QString& listField);

private:
    void fill();
    void followText(const QString& text);

    QPointer<QComboBox> m_box;
    DataSource& m_source;
    QString m_listField;
    BoundListModel* m_model = nullptr;
};

// The rows and fields of a data source as a table for a grid view.
class BoundGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit BoundGridModel(DataSource& source, QObject* parent = nullptr);

    // Lets the user change the numeric cells and type new rows into an extra row after the
    // last one. A cell that is not a number is refused and the user told through dialogs. A
    // new row is stored once each numeric field has a value. Rows are never deleted.
    void setEditable(UserDialogs& dialogs);
    bool isEditable() const { return m_dialogs != nullptr; }
    // The extra row of an editable grid, where a new row is typed.
    bool isNewRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    DataSource& source() const { return m_source; }

signals:
    // A changed cell, or a new row, has been stored in the database.
    void cellStored(int row, int column);
    // The source has just started a new row; the typed values are set and stored after this,
    // so a handler can fill the fields the user does not type.
    void addingRow();

private:
    bool storeCell(int row, int column, double value);
    bool storeNewRow(int column);
    // A store the collection refused: the source's change cancelled, the error said unless it was.
    void refused(const DbError& e);
    int editableColumns() const;

    DataSource& m_source;
    UserDialogs* m_dialogs = nullptr;
    QMap<int, double> m_typedRow; // values typed into the new row, not stored yet
};

// Keeps a grid's current row and its source's current row together, as a bound grid does:
// moving either moves the other. The grid's model must already be set.
void bindCurrentRow(QTableView* view, BoundGridModel* model);
