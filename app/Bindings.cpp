/*
 * Ties widgets to the fields of a DataSource. BoundTextBox shows one field of the current row in a
 * line edit or plain text edit whenever that row changes. It marks itself modified when the user
 * types, and commitEdits writes the typed text back as a number, a string or a null. Each box
 * registers with its source through addEditor and unregisters when destroyed. BoundComboBox
 * refills a combo box with one field of every row, and BoundGridModel exposes every field and row
 * as a table model; both follow rowsReset and format values through the same displayText.
 */
#include "Bindings.h"

#include "Conversions.h"
#include "DbError.h"
#include "UserDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

namespace {

// A null or invalid value shows as empty text. Double, float, int and long long values all go
// through NumberText, so boxes and grid write numbers alike; any other type uses toString.
QString displayText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return NumberText(value.toDouble());
    default:
        return value.toString();
    }
}

} // namespace

BoundTextBox::BoundTextBox(QLineEdit* box, DataSource& source, const QString& field, UserDialogs& dialogs)
    : QObject(box), m_line(box), m_source(&source), m_field(field), m_dialogs(dialogs)
{
    // A line edit emits textEdited only for user typing, not for setText, so no guard is needed
    // here.
    connect(box, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    connect(&source, &DataSource::currentRowChanged, this, &BoundTextBox::show);
    source.addEditor(this);
}

BoundTextBox::BoundTextBox(QPlainTextEdit* box, DataSource& source, const QString& field, UserDialogs& dialogs)
    : QObject(box), m_plain(box), m_source(&source), m_field(field), m_dialogs(dialogs)
{
    // textChanged also fires when setText replaces the text, so m_showing keeps a value being
    // shown from counting as typed.
    connect(box, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_modified = true;
    });
    connect(&source, &DataSource::currentRowChanged, this, &BoundTextBox::show);
    source.addEditor(this);
}

BoundTextBox::~BoundTextBox()
{
    if (m_source)
        m_source->removeEditor(this);
}

QString BoundTextBox::text() const
{
    if (m_line)
        return m_line->text();
    // The box reads from whichever widget it was built on; with neither, the text is empty.
    return m_plain ? m_plain->toPlainText() : QString();
}

void BoundTextBox::setText(const QString& text)
{
    m_showing = true;
    if (m_line) {
        m_line->setText(text);
        // The cursor goes back to the start so a long value shows its beginning.
        m_line->setCursorPosition(0);
    }
    else if (m_plain && m_plain->toPlainText() != text)
        m_plain->setPlainText(text);
    m_showing = false;
}

void BoundTextBox::show()
{
    // With neither a current row nor a new row, or when reading the field throws a DbError, the
    // box is emptied.
    if (!m_source->hasCurrentRow() && !m_source->isNewRow()) {
        setText({});
    } else {
        try {
            setText(displayText(m_source->field(m_field)));
        } catch (const DbError&) {
            setText({});
        }
    }
    // A value just shown counts as unmodified, so commitEdits writes nothing until the user types
    // again.
    m_modified = false;
}

bool BoundTextBox::commitEdits(DataSource& source)
{
    // Nothing typed, or no row to write to, counts as success.
    if (!m_modified || (!source.hasCurrentRow() && !source.isNewRow()))
        return true;
    const QString typed = text();
    QVariant value;
    const int position = source.fieldIndex(m_field);
    // Blank or whitespace-only text stores a null: a null double for a numeric field, a null
    // string otherwise.
    if (typed.trimmed().isEmpty()) {
        value = QVariant(QMetaType(QMetaType::Double));
        if (!source.isNumeric(position))
            value = QVariant(QMetaType(QMetaType::QString));
    } else if (source.isNumeric(position)) {
        // When StrictNumber refuses the text, the C locale parses the trimmed text, so " 12.5 "
        // gives 12.5 whatever the system's decimal separator.
        std::optional<double> number = StrictNumber(typed);
        if (!number) {
            // A point is a decimal separator whatever the system's setting.
            bool ok = false;
            const double v = QLocale::c().toDouble(typed.trimmed(), &ok);
            if (ok)
                number = v;
        }
        // Unparsable, infinite or NaN input is refused with a warning; m_modified stays true, so
        // the typed text stays in the box to be corrected.
        if (!number || !std::isfinite(*number)) {
            m_dialogs.message(QStringLiteral("Le champ %1 n'accepte que des nombres : « %2 » n'est pas enregistré.\n"
                                             "Corrigez ou effacez la valeur.")
                                  .arg(m_field, typed),
                              QStringLiteral("Valeur refusée"), UserDialogs::Icon::Warning);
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

BoundComboBox::BoundComboBox(QComboBox* box, DataSource& source, const QString& listField)
    : QObject(box), m_box(box), m_source(source), m_listField(listField)
{
    connect(&source, &DataSource::rowsReset, this, &BoundComboBox::fill);
}

void BoundComboBox::fill()
{
    if (!m_box)
        return;
    // The typed text is kept across the refill. Signals are blocked during the clear, and the
    // index is set to -1 so no listed name gets selected before the text is restored.
    const QString text = m_box->currentText();
    const int position = m_source.fieldIndex(m_listField);
    QStringList names;
    const int rows = m_source.rowCount();
    for (int row = 0; row < rows; ++row)
        names.append(m_source.value(row, position).toString());
    const QSignalBlocker blocker(m_box);
    m_box->clear();
    m_box->addItems(names);
    m_box->setCurrentIndex(-1);
    m_box->setEditText(text);
}

BoundGridModel::BoundGridModel(DataSource& source, QObject* parent) : QAbstractTableModel(parent), m_source(source)
{
    connect(&source, &DataSource::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int BoundGridModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: a valid parent, or a source that is not open, has no rows. A
    // negative count becomes 0.
    if (parent.isValid() || !m_source.isOpen())
        return 0;
    return std::max(0, m_source.rowCount());
}

int BoundGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source.fieldCount();
}

QVariant BoundGridModel::data(const QModelIndex& index, int role) const
{
    // The display and edit roles give the same formatted text; other roles give nothing.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return displayText(m_source.value(index.row(), index.column()));
}

QVariant BoundGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Only columns have headers, taken from the field names; rows have none.
    if (orientation == Qt::Horizontal)
        return m_source.fieldName(section);
    return {};
}
