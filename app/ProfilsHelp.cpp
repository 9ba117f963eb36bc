// The menu "Aide": the guide of the main tasks and "À propos".

#include "Profils.h"

#include "HelpWindow.h"

namespace {

// The window of the page, made the first time and shown again after.
void showPage(QPointer<QWidget>& window, HelpWindow::Page page, QWidget* parent)
{
    if (!window) {
        auto* made = new HelpWindow(page, parent);
        made->setAttribute(Qt::WA_DeleteOnClose);
        window = made;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void Profils::showGuide()
{
    showPage(m_guideWindow, HelpWindow::Page::Guide, this);
}

void Profils::showAbout()
{
    showPage(m_aboutWindow, HelpWindow::Page::About, this);
}
