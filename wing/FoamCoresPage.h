#pragma once

#include "CoreCut.h"
#include "HotWireMachine.h"
#include "RibSet.h"
#include "WingPanel.h"

#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class CoreCutView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UserDialogs;

// "Noyaux au fil chaud", a page of "Nervures de l'aile": the hot-wire machine described field by
// field (saved with the collection under a name, HotWireMachines.h), the cut of the window's panel
// on it drawn to scale with its length and time, and "Enregistrer le G-code…". A panel or machine
// the cut refuses is said under the drawing, and no G-code can be written.
class FoamCoresPage : public QWidget
{
    Q_OBJECT

public:
    FoamCoresPage(UserDialogs& dialogs, const QSqlDatabase& db, QWidget* parent = nullptr);

    // The window's panel, its sections and name, each time it changes; or why it has none.
    void setPanel(const Ribs::WingPanel& panel, const Ribs::PanelSections& sections, const QString& name);
    void setPanelRefused(const QString& reason);
    // The panel's name as the window's list shows it, for the G-code's header and file name.
    void setPanelName(const QString& name) { m_panelName = name; }
    // A collection opened for reading: no machine can be saved (why in the tooltip).
    void setReadOnly(const QString& reason);

    // The machine as the fields describe it. Throws Ribs::RibError naming the machine's key of a
    // value that is not a number.
    Foam::HotWireMachine typedMachine() const;
    void showMachine(const Foam::HotWireMachine& machine);

    const std::optional<Foam::CoreCut>& cut() const { return m_cut; }
    QString refusal() const { return m_refusal; }

    // Reads the fields and makes the cut again (on every change).
    void UpdateCut();
    // A machine picked in the list of saved machines: its fields are loaded.
    void ComboMachine_Click();
    // "Enregistrer la machine": saved under the name in the list, in place of one of that name.
    void CommandSaveMachine_Click();
    // "Enregistrer le G-code…": the program written to a file asked for.
    void CommandSaveGcode_Click();

private:
    void buildLayout();
    void refreshMachines(const QString& current);

    UserDialogs& m_dialogs;
    QSqlDatabase m_db;
    bool m_filling = false;
    std::optional<Ribs::WingPanel> m_panel;
    Ribs::PanelSections m_sections;
    QString m_panelName;
    QString m_panelRefusal;
    std::optional<Foam::CoreCut> m_cut;
    Foam::HotWireMachine m_machine; // the one the cut was made for
    QString m_refusal;

    // The controls; each has its name as objectName.
    QComboBox* ComboMachine = nullptr;      // the saved machines; its text is the name saved under
    QLineEdit* TextAxes = nullptr;          // four letters, the root's tower first: "XYUV"
    QLineEdit* TextTowerDistance = nullptr; // mm between the towers
    QLineEdit* TextRootFace = nullptr;      // mm from the first tower to the block's near face
    QLineEdit* TextLimitLow[4] = {};        // each axis's travel, mm, in the order of the letters
    QLineEdit* TextLimitHigh[4] = {};
    QLabel* LabelLimit[4] = {};             // "Course X" and the others, as the letters say
    QLineEdit* TextFeed = nullptr;          // mm/min at the face moving farther
    QLineEdit* TextKerfRoot = nullptr;      // mm burnt at the root face
    QLineEdit* TextKerfTip = nullptr;       // and at the tip face
    QLineEdit* TextLeadIn = nullptr;        // mm outside the block where the wire starts
    QLineEdit* TextBlockFront = nullptr;    // the block's front and bottom in the axes' coordinates
    QLineEdit* TextBlockBottom = nullptr;
    QLineEdit* TextBlockMargin = nullptr;   // foam kept ahead of and under the cores
    QLineEdit* TextBlockLength = nullptr;   // empty: as the cores need
    QLineEdit* TextBlockHeight = nullptr;
    QComboBox* ComboEntry = nullptr;        // "Bord de fuite d'abord" or "Bord d'attaque d'abord"
    QComboBox* ComboFirstSurface = nullptr; // "Extrados d'abord" or "Intrados d'abord"
    QCheckBox* CheckMirror = nullptr;       // the other wing: the root on the second tower's side
    CoreCutView* PreviewCores = nullptr;
    QLabel* LabelCut = nullptr;             // the cut's length and time, or why there is none
    QPushButton* CommandSaveMachine = nullptr;
    QPushButton* CommandSaveGcode = nullptr;
};
