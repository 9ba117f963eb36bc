#include "NameBox.h"

#include "Database.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

NameBoxEnter::NameBoxEnter(QComboBox* box, std::function<void()> picked)
    : QObject(box), m_box(box), m_picked(std::move(picked))
{
    // The keyboard's keys go to the box, which holds the focus and hands them to its line edit
    // without passing them through the line edit's filters.
    box->installEventFilter(this);
    if (QLineEdit* edit = box->lineEdit())
        edit->installEventFilter(this);
}

bool NameBoxEnter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QObject::eventFilter(watched, event);
    const QString typed = m_box->currentText().trimmed();
    for (int i = 0; i < m_box->count(); ++i) {
        if (Database::compareNames(m_box->itemText(i).trimmed(), typed) == 0) {
            if (m_box->currentText() != m_box->itemText(i))
                m_box->setEditText(m_box->itemText(i));
            break;
        }
    }
    m_picked();
    return true;
}

NameBoxCompletion::NameBoxCompletion(QComboBox* box, std::function<QString(const QString&)> firstBeginningWith)
    : QObject(box), m_box(box), m_firstBeginningWith(std::move(firstBeginningWith))
{
    QLineEdit* edit = box->lineEdit();
    if (!edit)
        return;
    // Qt's own completer would go through every name of the list.
    box->setCompleter(nullptr);
    // The line edit tells of its change once more after textEdited, with the text as typed: the
    // text is completed once that is done, so that the list follows the completed name.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { m_edited = text; });
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_edited || *m_edited != text)
            return;
        m_edited.reset();
        complete(text);
    });
}

void NameBoxCompletion::complete(const QString& text)
{
    QLineEdit* edit = m_box->lineEdit();
    const bool deleting = text.size() <= m_typed.size();
    m_typed = text;
    if (deleting || text.trimmed().isEmpty() || edit->cursorPosition() != text.size())
        return;
    const QString name = m_firstBeginningWith(text);
    if (name.size() <= text.size())
        return;
    edit->setText(text + name.mid(text.size()));
    edit->setSelection(int(text.size()), int(name.size() - text.size()));
}
