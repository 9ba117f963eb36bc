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
