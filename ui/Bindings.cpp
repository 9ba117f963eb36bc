/*
 * Binds Qt widgets to a DataSource so they show and edit its rows. Text boxes register as row
 * editors: they show one field of the current row and hand typed text back through commitEdits.
 * List and combo models read one field of every row straight from the source. The grid model edits
 * numeric cells and keeps values typed into its extra row in m_typedRow until each numeric column
 * has one, then stores the whole row. bindCurrentRow keeps the view's current row and the source's
 * current row in step, and DbError from the source is caught at each step.
 */
#include "Bindings.h"

#include "Conversions.h"
#include "DbError.h"
#include "UserDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <cmath>

namespace {

// A typed number: in the system's number format, or with a point as decimal separator
// whatever the system's setting.
std::optional<double> typedNumber(const QString& typed)
{
    // The system's number format is tried first; the C locale is tried only when it fails.
    std::optional<double> number = StrictNumber(typed);
    if (!number) {
        // A comma is never read as a group separator here: "1,500" is not 1500.
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        // Spaces around the typed text are ignored.
        const double v = c.toDouble(typed.trimmed(), &ok);
        if (ok)
            number = v;
    }
    // A value that parses but is infinite or NaN is refused like text that is not a number.
    if (number && !std::isfinite(*number))
        return std::nullopt;
    return number;
}

} // namespace

// The box is the QObject parent, so the binding dies with the widget. textEdited fires only for
// the user's edits, so show() never marks the box modified.
BoundTextBox::BoundTextBox(QLineEdit* box, DataSource& source, const QString& field, UserDialogs& dialogs)
    : QObject(box), m_line(box), m_source(&source), m_field(field), m_dialogs(dialogs)
{
    connect(box, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    connect(&source, &DataSource::currentRowChanged, this, &BoundTextBox::show);
    // Registered so the source can call commitEdits on this box.
    source.addEditor(this);
}

BoundTextBox::BoundTextBox(QPlainTextEdit* box, DataSource& source, const QString& field, UserDialogs& dialogs)
    : QObject(box), m_plain(box), m_source(&source), m_field(field), m_dialogs(dialogs)
{
    // textChanged also fires for setPlainText, hence the m_showing guard.
    connect(box, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_modified = true;
    });
    connect(&source, &DataSource::currentRowChanged, this, &BoundTextBox::show);
    source.addEditor(this);
}

BoundTextBox::~BoundTextBox()
{
    // m_source is a QPointer and is null if the source was destroyed first.
    if (m_source)
        m_source->removeEditor(this);
}

QString BoundTextBox::text() const
{
    if (m_line)
        return m_line->text();
    // With neither widget alive the text is empty.
    return m_plain ? m_plain->toPlainText() : QString();
}

void BoundTextBox::setText(const QString& text)
{
    m_showing = true;
    if (m_line) {
        m_line->setText(text);
        // Puts the cursor at the start so a long value shows its beginning.
        m_line->setCursorPosition(0);
    }
    else if (m_plain && m_plain->toPlainText() != text)
        m_plain->setPlainText(text);
    m_showing = false;
}

void BoundTextBox::show()
{
    // Without a current row or new row there is nothing to show.
    if (!m_source->hasCurrentRow() && !m_source->isNewRow()) {
        setText({});
    } else {
        try {
            setText(FieldText(m_source->field(m_field)));
        } catch (const DbError&) {
            setText({});
        }
    }
    // What was just shown is the source's own value, not a typed edit.
    m_modified = false;
}

bool BoundTextBox::commitEdits(DataSource& source)
{
    // Returning true lets the source go on; nothing typed means nothing to hand over.
    if (!m_modified || (!source.hasCurrentRow() && !source.isNewRow()))
        return true;
    const QString typed = text();
    QVariant value;
    const int position = source.fieldIndex(m_field);
    if (typed.trimmed().isEmpty()) {
        // Blank text stores a null: a null Double for a numeric field, a null QString otherwise.
        value = QVariant(QMetaType(QMetaType::Double));
        if (!source.isNumeric(position))
            value = QVariant(QMetaType(QMetaType::QString));
    } else if (source.isNumeric(position)) {
        const std::optional<double> number = typedNumber(typed);
        if (!number) {
            m_dialogs.message(QStringLiteral("Le champ %1 n'accepte que des nombres : « %2 » n'est pas enregistré.\n"
                                             "Corrigez ou effacez la valeur.")
                                  .arg(m_field, typed),
                              QStringLiteral("Valeur refusée"), UserDialogs::Icon::Warning);
            // Refusing keeps m_modified set, so the next attempt to leave the row checks the text
            // again.
            return false;
        }
        value = *number;
    } else {
        value = typed;
    }
    source.setField(position, value);
    m_modified = false;
    return true;
}

BoundListModel::BoundListModel(DataSource& source, const QString& field, QObject* parent)
    : QAbstractListModel(parent), m_source(source), m_field(field)
{
    // Names read by the source on its own (a move past the last one read) are shown too.
    connect(&source, &DataSource::rowsFetched, this, &BoundListModel::showReadRows);
}

void BoundListModel::showReadRows()
{
    // A negative count is taken as no rows.
    const int rows = std::max(0, m_source.rowCount());
    // Only growth is announced; fewer rows wait for reset().
    if (rows <= m_rows)
        return;
    // For example, 50 rows shown and 100 read announces rows 50 to 99.
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

void BoundListModel::reset()
{
    beginResetModel();
    // The field's position is looked up again, since the rows were read again.
    m_position = m_source.fieldIndex(m_field);
    // A closed source shows no rows.
    m_rows = m_source.isOpen() ? std::max(0, m_source.rowCount()) : 0;
    endResetModel();
}

int BoundListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant BoundListModel::data(const QModelIndex& index, int role) const
{
    // Rows read but not yet announced to the views are not served.
    if (!index.isValid() || index.row() >= m_rows || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_source.value(index.row(), m_position).toString();
}

bool BoundListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_source.canFetchMore();
}

void BoundListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    try {
        m_source.fetchMore();
    } catch (const DbError&) {
        // A failed read leaves the list as it was.
        return;
    }
    // If rowsFetched has already announced the rows, this call finds nothing new.
    showReadRows();
}

BoundComboBox::BoundComboBox(QComboBox* box, DataSource& source, const QString& listField)
    : QObject(box), m_box(box), m_source(source), m_listField(listField)
{
    // The list shows the source's rows: no copy of them is made.
    m_model = new BoundListModel(source, listField, this);
    {
        // Setting the model changes the box's text, so the text is saved and put back, with
        // signals blocked.
        const QString text = box->currentText();
        const QSignalBlocker blocker(box);
        box->setModel(m_model);
        box->setEditText(text);
    }
    connect(&source, &DataSource::rowsReset, this, &BoundComboBox::fill);
    connect(box, &QComboBox::editTextChanged, this, &BoundComboBox::followText);
}

// Qt takes the text of an editable list for a pick when the list loses focus and the text names
// another entry than the selected one. Only a pick in the list is a pick here, so the selected
// entry always follows the text, whoever set it.
void BoundComboBox::followText(const QString& text)
{
    if (!m_box)
        return;
    // The index is -1 when no entry matches exactly, case included.
    const int index = m_box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // For example, text naming no entry while nothing is selected needs no change.
    if (index == m_box->currentIndex())
        return;
    const QSignalBlocker blocker(m_box);
    // Choosing an entry, or none, replaces the edit text, so the typed text is restored when it
    // differs.
    m_box->setCurrentIndex(index);
    if (m_box->currentText() != text)
        m_box->setEditText(text);
}

void BoundComboBox::fill()
{
    if (!m_box)
        return;
    const QString text = m_box->currentText();
    const QSignalBlocker blocker(m_box);
    // After the reread no entry is selected; the saved text is restored and then selects its entry
    // if one matches.
    m_model->reset();
    m_box->setCurrentIndex(-1);
    m_box->setEditText(text);
    followText(text);
}

BoundGridModel::BoundGridModel(DataSource& source, QObject* parent) : QAbstractTableModel(parent), m_source(source)
{
    // Values typed into the new row are dropped when the source's rows are read again.
    connect(&source, &DataSource::rowsReset, this, [this] {
        beginResetModel();
        m_typedRow.clear();
        endResetModel();
    });
}

void BoundGridModel::setEditable(UserDialogs& dialogs)
{
    // A reset, since the extra row and the editable flags change at once.
    beginResetModel();
    m_dialogs = &dialogs;
    endResetModel();
}

bool BoundGridModel::isNewRow(int row) const
{
    // The extra row's index is the source's row count: with 10 rows it is row 10.
    return m_dialogs && m_source.isOpen() && row == std::max(0, m_source.rowCount());
}

int BoundGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_source.isOpen())
        return 0;
    return std::max(0, m_source.rowCount()) + (m_dialogs ? 1 : 0);
}

int BoundGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source.fieldCount();
}

QVariant BoundGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (isNewRow(index.row())) {
        const auto typed = m_typedRow.constFind(index.column());
        // A cell of the new row shows its typed value, or nothing.
        return typed == m_typedRow.cend() ? QString() : NumberText(*typed);
    }
    return FieldText(m_source.value(index.row(), index.column()));
}

QVariant BoundGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_source.fieldName(section);
    // The extra row is marked "*" in the vertical header.
    if (isNewRow(section))
        return QStringLiteral("*");
    return {};
}

Qt::ItemFlags BoundGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only numeric columns of an editable grid can be edited.
    if (index.isValid() && m_dialogs && m_source.isNumeric(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

// The number of values a new row needs before it is stored.
int BoundGridModel::editableColumns() const
{
    int n = 0;
    for (int column = 0; column < m_source.fieldCount(); ++column)
        n += m_source.isNumeric(column) ? 1 : 0;
    return n;
}

bool BoundGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row(), column = index.column();
    const QString typed = value.toString();
    // Clearing a cell of the new row forgets its value; in a stored row blank text goes on to be
    // refused as not a number.
    if (isNewRow(row) && typed.trimmed().isEmpty()) {
        m_typedRow.remove(column);
        emit dataChanged(index, index);
        return true;
    }
    const std::optional<double> number = typedNumber(typed);
    if (!number) {
        // Only a stored row has a previous value to keep.
        const QString kept = isNewRow(row) ? QString() : QStringLiteral("\nLa valeur précédente est conservée.");
        m_dialogs->message(QStringLiteral("Le champ %1 n'accepte que des nombres : « %2 » n'est pas enregistré.%3")
                               .arg(m_source.fieldName(column), typed, kept),
                           QStringLiteral("Valeur refusée"), UserDialogs::Icon::Warning);
        return false;
    }
    if (isNewRow(row)) {
        // For example, with three numeric columns the third value typed stores the row.
        m_typedRow.insert(column, *number);
        emit dataChanged(index, index);
        // A point is stored whole or not at all.
        if (m_typedRow.size() < editableColumns())
            return true;
        return storeNewRow(column);
    }
    return storeCell(row, column, *number);
}

bool BoundGridModel::storeCell(int row, int column, double value)
{
    const QVariant old = m_source.value(row, column);
    // An unchanged value is not written again; a null old value is always written.
    if (!old.isNull() && old.toDouble() == value)
        return true;
    try {
        // Moving can throw when the current row cannot be left.
        m_source.moveTo(row);
        m_source.setField(column, value);
        m_source.update();
    } catch (const DbError& e) {
        refused(e);
        return false;
    }
    // The whole row is refreshed after the update.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit cellStored(row, column);
    return true;
}

void BoundGridModel::refused(const DbError& e)
{
    // Drops the change pending in the source before telling the user.
    m_source.cancelUpdate();
    if (!e.alreadyReported())
        m_dialogs->message(e.message(), QStringLiteral("Valeur refusée"), UserDialogs::Icon::Warning);
}

bool BoundGridModel::storeNewRow(int column)
{
    // The source's row count before addNew is the index the stored row takes.
    const int row = m_source.rowCount();
    try {
        m_source.addNew();
        // Emitted between addNew and the typed fields, so handlers fill the other fields first.
        emit addingRow();
        for (auto it = m_typedRow.cbegin(); it != m_typedRow.cend(); ++it)
            m_source.setField(it.key(), *it);
        m_source.update();
    } catch (const DbError& e) {
        refused(e);
        return false;
    }
    // The stored row now stands where the new row was typed; a fresh one follows it.
    m_typedRow.clear();
    beginInsertRows({}, row + 1, row + 1);
    endInsertRows();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row + 1);
    emit cellStored(row, column);
    return true;
}

void bindCurrentRow(QTableView* view, BoundGridModel* model)
{
    DataSource& source = model->source();
    QObject::connect(&source, &DataSource::currentRowChanged, view, [view, model, &source] {
        // The source's new row has no row of its own in the grid.
        if (!source.hasCurrentRow() || source.isNewRow())
            return;
        const int row = source.currentIndex();
        QModelIndex current = view->currentIndex();
        // Already on that row: the user's column is kept.
        if (current.isValid() && current.row() == row)
            return;
        int column = current.isValid() ? current.column() : 0;
        // Hidden columns are skipped, stopping at the last column.
        while (column < model->columnCount() - 1 && view->isColumnHidden(column))
            ++column;
        view->setCurrentIndex(model->index(row, column));
    });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [model, &source](const QModelIndex& current) {
                         // Entering the grid's extra row, or the row already current, does not
                         // move the source.
                         if (!current.isValid() || model->isNewRow(current.row()) || !source.isOpen() ||
                             current.row() == source.currentIndex())
                             return;
                         try {
                             source.moveTo(current.row());
                         } catch (const DbError&) {
                             // A bound box refused to leave the row; it has told the user.
                         }
                     });
}
