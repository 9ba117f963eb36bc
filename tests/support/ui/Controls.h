#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QObject>
#include <QString>
#include <QTableView>
#include <QtTest>

// A window's control found by its objectName, as a user's script finds it. Controls of another
// window opened over this one (the search window, a dialog) are not taken for its own.
template <typename T>
T* control(const QObject& window, const QString& name)
{
    const QList<T*> found = window.findChildren<T*>(name);
    for (T* candidate : found) {
        const QObject* owner = candidate->parent();
        while (owner && owner != &window && !qobject_cast<const QMainWindow*>(owner) &&
               !qobject_cast<const QDialog*>(owner))
            owner = owner->parent();
        if (owner == &window)
            return candidate;
    }
    qFatal("%s has no control %s of the expected kind", qPrintable(window.objectName()), qPrintable(name));
    return nullptr;
}

// Clicks a window's button (a push or tool button) as the user does: a disabled button does
// nothing.
inline void clickControl(const QObject& window, const QString& name)
{
    control<QAbstractButton>(window, name)->click();
}

// Chooses an entry of the window's menus: a disabled entry does nothing.
inline void triggerMenu(const QObject& window, const QString& name)
{
    control<QAction>(window, name)->trigger();
}

// Makes a profile current in the window's name list (DBCombo1) as the user does: a name of the
// list is chosen in it; any other text is typed into the box and Enter pressed, which writes a
// name of the list typed otherwise (capitals, blanks) as the list does.
inline void chooseProfile(const QObject& window, const QString& name)
{
    auto* list = control<QComboBox>(window, QStringLiteral("DBCombo1"));
    const int index = list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        list->setCurrentIndex(index);
        emit list->activated(index);
        return;
    }
    list->setEditText(name);
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
}

// Types a field as the user does: the old text selected away, then the new one key by key.
inline void typeInto(const QObject& window, const QString& name, const QString& text)
{
    QLineEdit* box = control<QLineEdit>(window, name);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// The same in the editable box of a combo.
inline void typeIntoCombo(const QObject& window, const QString& name, const QString& text)
{
    QComboBox* combo = control<QComboBox>(window, name);
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo->lineEdit(), text);
}

// Types into a cell of the window's grid through its editor, as the user does, and presses
// Enter.
inline void typeInCell(const QObject& window, const QString& grid, int row, int column, const QString& text)
{
    QTableView* view = control<QTableView>(window, grid);
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(index));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!view->indexWidget(index));
}
