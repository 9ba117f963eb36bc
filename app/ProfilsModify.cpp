// "Edition > Modifier le profil…": a modified copy of the current profile.

#include "Profils.h"

#include "DataSource.h"
#include "DbError.h"
#include "ModifyProfileWindow.h"

#include <QComboBox>

// The window works on the points as they stand: what was typed into the grid is stored first.
// It is modal, so that the profile it started from stays the current one while it is open; a
// profile it stores joins the name list and becomes the current one.
void Profils::IM_MODIFY_Click()
{
    if (refusedWithoutProfile(QStringLiteral("Modifier le profil")) || !storeTypedValues())
        return;
    auto* window =
        new ModifyProfileWindow(m_dialogs, Data_Profils->database(), DBCombo1->currentText(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    connect(window, &ModifyProfileWindow::profileStored, this, [this](const QString& name) {
        refreshNameList();
        DBCombo1->setEditText(name);
        DBCombo1_Click();
    });
    window->show();
}
