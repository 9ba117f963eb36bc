// The search button of the main window.

#include "Profils.h"

#include "AnalysisCommands.h"
#include "CurrentProfile.h"
#include "SEEK_FOIL.h"


void Profils::openSearch()
{
    if (m_profile->refusedWithoutProfile(QStringLiteral("Recherche sur Critères")))
        return;
    if (m_searchWindow) {
        m_searchWindow->raise();
        return;
    }
    auto* search = new SEEK_FOIL(m_dialogs, this);
    search->setAttribute(Qt::WA_DeleteOnClose);
    search->setWindowModality(Qt::ApplicationModal);
    m_searchWindow = search;
    search->setMemory(&m_searchMemory);
    // Coming back from the search window is an activation of this one.
    // A profile chosen there becomes the current one; the activation on return draws it.
    connect(search, &SEEK_FOIL::profileChosen, this, [this](const QString& name) { m_profile->setListText(name); });
    connect(search, &SEEK_FOIL::compareRequested, this, [this](const QString& name) { m_analysis->compareInPolarWindow(name); });
    connect(search, &SEEK_FOIL::unloaded, this, [this] {
        m_searchWindow = nullptr;
        Form_Activate();
    });
    search->Form_Load();
    search->show();
}

SEEK_FOIL* Profils::searchWindow() const
{
    return qobject_cast<SEEK_FOIL*>(m_searchWindow.data());
}
