// The menu "Aide": the guide of the main tasks and "À propos".

#include "Profils.h"

#include "HelpWindow.h"
#include "Twips.h"

#include <QMenu>
#include <QMenuBar>

using Twips::named;

void Profils::buildHelpMenu()
{
    IM_AIDE = menuBar()->addMenu(QStringLiteral("Ai&de"));
    IM_AIDE->setObjectName(QStringLiteral("IM_AIDE"));
    IM_GUIDE = named(IM_AIDE->addAction(QStringLiteral("&Guide")), QStringLiteral("IM_GUIDE"));
    IM_GUIDE->setShortcut(QKeySequence(Qt::Key_F1));
    IM_APROPOS = named(IM_AIDE->addAction(QStringLiteral("À &propos")), QStringLiteral("IM_APROPOS"));
    connect(IM_GUIDE, &QAction::triggered, this, [this] { IM_GUIDE_Click(); });
    connect(IM_APROPOS, &QAction::triggered, this, [this] { IM_APROPOS_Click(); });
}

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

void Profils::IM_GUIDE_Click()
{
    showPage(m_guideWindow, HelpWindow::Page::Guide, this);
}

void Profils::IM_APROPOS_Click()
{
    showPage(m_aboutWindow, HelpWindow::Page::About, this);
}
