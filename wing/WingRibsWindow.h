#pragma once

#include "RibSet.h"
#include "WingPanel.h"

#include <QDialog>
#include <QHash>
#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

class FoamCoresPage;
class Printers;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class RibSetView;
class SheetView;
class UserDialogs;

// "Nervures de l'aile": a wing panel described field by field, its ribs drawn to scale as the
// fields change, saved with the collection under a name of its own (WingPanels.h), written to a
// file for a cutter or printed on sheets. A description the rib set refuses is said in a line
// under the drawing, which it replaces; nothing can be written or printed then.
class WingRibsWindow : public QDialog
{
    Q_OBJECT

public:
    // profile: the profile proposed for both ends of a new panel (the main window's current one).
    // printers: where "Imprimer" prints; without them it says there is no printer.
    WingRibsWindow(UserDialogs& dialogs, const QSqlDatabase& db, const QString& profile, Printers* printers,
                   QWidget* parent = nullptr);
    ~WingRibsWindow() override;

    // The panel as the fields describe it. Throws Ribs::RibError naming the field of a value
    // that is not a number or a list of numbers.
    Ribs::WingPanel typedPanel() const;
    // Shows a panel in the fields.
    void showPanel(const Ribs::WingPanel& panel);

    // The ribs drawn, or none while the description is refused; then why, as the window says it.
    const QVector<Ribs::Rib>& ribs() const { return m_ribs; }
    QString refusal() const { return m_refusal; }
    // Sheets the ribs are laid on, as the sheet preview shows them; 0 without ribs.
    int sheetCount() const;

    // Reads the fields, makes the ribs and draws them (on every change of a field).
    void UpdatePreview();
    // A panel picked in the list of saved panels: its fields are loaded.
    void ComboPanel_Click();
    // "Enregistrer": the panel saved under the name in the list, in place of one of that name.
    void CommandSave_Click();
    // "Supprimer": the saved panel of that name deleted, once the user confirmed.
    void CommandDelete_Click();
    // "Exporter…": the ribs laid on sheets, written as PDF, SVG or DXF to a file asked for.
    void CommandExport_Click();
    // "Imprimer": the same sheets on the system's printer.
    void CommandPrint_Click();

private:
    void buildLayout();
    void fillNames();
    void refreshPanels(const QString& current);
    void addNotch(double position, double width, double depth, bool top, bool bottom);
    QVector<QPointF> sectionOf(const QString& name);
    void updateSheets();
    bool refusedWithoutRibs(const QString& title);

    UserDialogs& m_dialogs;
    QSqlDatabase m_db;
    Printers* m_printers = nullptr;
    bool m_readOnly = false;
    bool m_filling = false;                      // fields being filled from a panel: one drawing at the end
    QHash<QString, QVector<QPointF>> m_sections; // by folded name, as read from the collection
    QVector<Ribs::Rib> m_ribs;
    QString m_refusal;
    QString m_panelName; // the saved panel the fields were loaded from or saved as
    struct Sheets;
    Sheets* m_sheets = nullptr; // owned; WingRibsSheets.cpp knows what it holds

    // The controls; each has its name as objectName.
    QComboBox* ComboPanel = nullptr;       // "Panneau": the saved panels; its text is the name saved under
    QComboBox* ComboRootProfile = nullptr; // the collection's profiles
    QComboBox* ComboTipProfile = nullptr;
    QLineEdit* TextRootChord = nullptr; // mm
    QLineEdit* TextTipChord = nullptr;  // mm
    QLineEdit* TextSpan = nullptr;      // mm
    QLineEdit* TextRibCount = nullptr;
    QLineEdit* TextStations = nullptr; // mm from the root, blanks or semicolons between; replaces the count
    QLineEdit* TextSweep = nullptr;    // the tip's leading edge aft of the root's, mm
    QLineEdit* TextWashout = nullptr;  // degrees at the tip, nose down
    QLineEdit* TextWashoutAxis = nullptr; // % of the chord
    QLineEdit* TextSheeting = nullptr;    // mm
    QTableWidget* GridNotches = nullptr;  // spar notches: position %, width, depth, top, bottom
    QPushButton* CommandAddNotch = nullptr;
    QPushButton* CommandRemoveNotch = nullptr;
    QLineEdit* TextLeadingStockWidth = nullptr; // leading-edge stock, mm; both empty: none
    QLineEdit* TextLeadingStockHeight = nullptr;
    QLineEdit* TextTrailingStockWidth = nullptr; // trailing-edge stock, mm
    QLineEdit* TextTrailingStockHeight = nullptr;
    QComboBox* ComboLeadingStockShape = nullptr; // "Rectangle" or "Triangle"
    QComboBox* ComboTrailingStockShape = nullptr;
    QLineEdit* TextTabPositions = nullptr;   // jig tabs: % of the chord, blanks or semicolons between
    QLineEdit* TextTabWidth = nullptr;       // mm; empty: no jig tabs
    QLineEdit* TextTabBoard = nullptr;       // the root rib's lowest point above the board, mm
    QLineEdit* TextHoleCount = nullptr;      // lightening holes in each rib, at most; empty: none
    QLineEdit* TextHoleMargin = nullptr;     // wood kept round them, mm
    QComboBox* ComboHoleShape = nullptr;     // "Ronds" or "Oblongs"
    QLineEdit* TextKerf = nullptr;           // what the laser burns away, mm
    QComboBox* ComboPaper = nullptr;         // A4, A3, Letter
    QRadioButton* OptionPortrait = nullptr;  // sheets upright
    QRadioButton* OptionLandscape = nullptr; // sheets across

    QTabWidget* TabPreview = nullptr;
    RibSetView* PreviewPlan = nullptr; // the panel from above
    RibSetView* PreviewRibs = nullptr; // every rib, numbered
    QSpinBox* SpinSheet = nullptr;     // the sheet shown
    SheetView* PreviewSheet = nullptr; // one sheet with its ribs
    FoamCoresPage* PageFoamCores = nullptr; // "Noyaux au fil chaud": the same panel cut in foam
    QLabel* LabelMessage = nullptr;    // why the description is refused, or what was done
    QPushButton* CommandSave = nullptr;
    QPushButton* CommandDelete = nullptr;
    QPushButton* CommandExport = nullptr;
    QPushButton* CommandPrint = nullptr;
    QPushButton* CommandClose = nullptr;
};
