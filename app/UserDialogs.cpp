/*
 * Shows Qt message boxes, text input and file dialogs for the UserDialogs interface, each parented
 * to m_parent. An empty title is replaced by the application's name, except in the file dialogs,
 * which take the title as given.
 */
#include "UserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Icon::None falls out of the switch to NoIcon, so the box shows no icon.
QMessageBox::Icon toQt(UserDialogs::Icon icon)
{
    switch (icon) {
    case UserDialogs::Icon::Information:
        return QMessageBox::Information;
    case UserDialogs::Icon::Warning:
        return QMessageBox::Warning;
    case UserDialogs::Icon::Critical:
        return QMessageBox::Critical;
    case UserDialogs::Icon::Question:
        return QMessageBox::Question;
    case UserDialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

} // namespace

void QtUserDialogs::message(const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(toQt(icon), titleOr(title), text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtUserDialogs::askYesNo(const QString& text, const QString& title, Icon icon, bool defaultYes)
{
    QMessageBox box(toQt(icon), titleOr(title), text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Escape or closing the box counts as No, so it returns false even when defaultYes is true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtUserDialogs::input(const QString& prompt, const QString& title, const QString& proposed)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(m_parent, titleOr(title), prompt, QLineEdit::Normal, proposed, &ok);
    // Cancel yields nullopt, which keeps it apart from an accepted empty answer.
    if (!ok)
        return std::nullopt;
    return answer;
}

QStringList QtUserDialogs::openFiles(const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileNames(m_parent, title, {}, filter);
}

QString QtUserDialogs::saveFile(const QString& title, const QString& proposed, const QString& filter)
{
    return QFileDialog::getSaveFileName(m_parent, title, proposed, filter);
}

void QtUserDialogs::endProgram(int exitCode)
{
    // This only asks the event loop to stop, so the caller returns and goes on running first.
    QCoreApplication::exit(exitCode);
}
