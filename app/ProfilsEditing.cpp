// The point editor in the main window: the editing mode, the point marker and the point grid.

#include "Profils.h"

#include "Conversions.h"
#include "DataSource.h"
#include "DbError.h"
#include "PlotWidget.h"
#include "PointEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

void Profils::Command8_Click()
{
    if (refusedWithoutProfile(QStringLiteral("Edition")))
        return;
    if (PointEditor::mayEdit(DBCombo1->currentText()))
        ToggleEditMode();
}

void Profils::ToggleEditMode()
{
    const bool editing = PointEditor::toggle(Frame9, DBGrid1);
    updatePointActions();
    if (!editing)
        return;
    try {
        LoadProfilePoints();
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            fatal(e.message());
    }
}

void Profils::Command6_Click()
{
    StepEditPoint(1);
}

void Profils::Command7_Click()
{
    StepEditPoint(0);
}

void Profils::StepEditPoint(int direction)
{
    PointEditor::step(Frame1->surface(), *Data_Edit, LeadingNumber(Text3->text()), direction);
    Frame1->update();
}

// The grid has stored the cell before this runs, so the drawing shows the edit.
void Profils::RedrawAfterEdit()
{
    try {
        Data_Profils->refresh();
    } catch (const DbError& e) {
        fatal(e.message());
        return;
    }
    DrawProfile();
}

void Profils::DBGrid1_AfterColUpdate()
{
    RedrawAfterEdit();
}

// A new point belongs to the current profile; the database gives it the next cpteur, so it
// comes last in the profile's order.
void Profils::DBGrid1_OnAddNew()
{
    Data_Edit->setField(0, DBCombo1->currentText());
}
