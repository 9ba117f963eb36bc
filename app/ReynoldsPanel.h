#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "ReynoldsDialog.h"
#include "WorkingConditions.h"
#include "WorkingReynolds.h"

#include <functional>

class DataSource;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class UserDialogs;

// The working conditions beside the characteristic boxes of the main window: their label
// ("Re 100 000", or "Charge 35 g/dm², corde 220 mm"), the button that chooses or computes them,
// and where the values shown come from.
// At the collection's own figures (Re 200 000) the boxes are TYPE_PROFILS's, typed in as always;
// at another Reynolds number they show the characteristics there (WorkingReynolds::at), read
// only, and the line under them says whether they are a polar's or interpolated.
class ReynoldsPanel : public QObject
{
    Q_OBJECT

public:
    // valueBoxes: the eight boxes of the polar's characteristics, in TYPE_PROFILS's order;
    // characteristics: the data source they are bound to; chordMm: the chord proposed to the
    // calculator (that of the template).
    ReynoldsPanel(QWidget* frame, const QList<QLineEdit*>& valueBoxes, DataSource& characteristics,
                  UserDialogs& dialogs, std::function<double()> chordMm);

    // The working Reynolds number (kept when at a wing loading).
    double reynolds() const { return m_conditions.reynolds; }
    const WorkingReynolds::Conditions& conditions() const { return m_conditions; }
    // Reads the settings of the collection again and shows the current profile's values.
    void reload();
    // Shows the current profile's values at the working Reynolds number.
    void show();
    // "Choisir…": the dialog, then the setting written once it is accepted.
    void choose();
    ReynoldsDialog* dialog() const { return m_dialog; }
    // Writes the working conditions of the collection and shows the values there; told to the
    // user when the collection refuses them.
    void apply(const WorkingReynolds::Conditions& conditions);
    // The same at a working Reynolds number, the calculator's inputs kept.
    void apply(double reynolds);

    QLabel* LabelReynolds = nullptr;
    QPushButton* CommandReynolds = nullptr;
    QLabel* LabelSource = nullptr;

signals:
    void reynoldsChanged(double reynolds);
    void conditionsChanged(const WorkingReynolds::Conditions& conditions);

private:
    void showDoubts(const WorkingReynolds::AtReynolds& at);

    QList<QLineEdit*> m_boxes;
    QList<QLabel*> m_marks; // "Doute" + the field (DouteFmax): an orange "?" on a doubtful value
    DataSource& m_source;
    UserDialogs& m_dialogs;
    std::function<double()> m_chordMm;
    WorkingReynolds::Conditions m_conditions;
    QPointer<ReynoldsDialog> m_dialog;
};
