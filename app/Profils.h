#pragma once

#include "SearchMemory.h"

#include <QMainWindow>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QVector>
#include <QRect>
#include <memory>
#include <optional>

class BoundComboBox;
class BoundGridModel;
class BoundTextBox;
class DataSource;
class PlotWidget;
class Printers;
class QAction;
class QUndoStack;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class PolarWindow;
class ReynoldsPanel;
class TemplateCommands;
struct DrawSettings;
struct TemplateOptions;
class SEEK_FOIL;
class UserDialogs;

// The file name proposed when a profile is exported: the profile's name made safe for every
// system, with one ".dat".
QString ExportFileName(const QString& name);

// The main window: the name list, the plot of the current profile, its characteristics, the
// display and print settings, and the commands. The current profile is the name list's text.
class Profils : public QMainWindow
{
    Q_OBJECT

public:
    explicit Profils(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~Profils() override;

private:
    // The controls, by the names the program's documentation gives them; each has its name as
    // objectName.

    // Name list
    QLabel* Label7 = nullptr;
    QComboBox* DBCombo1 = nullptr; // profile names of PROFILES; its text is the current profile

    // Plot and comment
    PlotWidget* Frame1 = nullptr;
    QLineEdit* Text5 = nullptr;         // pointer readout: chord position
    QLineEdit* Text7 = nullptr;         // pointer readout: height
    QPlainTextEdit* Text8 = nullptr;    // Commentaire of the current profile
    QLabel* LabelPoints = nullptr;      // at the foot of the plot: why the outline cannot be used
    QLabel* LabelLegende = nullptr;     // over the plot, with "Surimpression": the names in their colours

    // Display controls
    QLabel* Label1 = nullptr;           // "Epaisseur"
    QPushButton* Command3 = nullptr;    // thickness value - 1
    QLineEdit* Text3 = nullptr;         // thickness value used to draw the profile
    QPushButton* Command1 = nullptr;    // thickness value + 1
    QLabel* Label2 = nullptr;           // "Epaisseur du Tracé"
    QPushButton* Command5 = nullptr;    // line width + 1
    QPushButton* Command4 = nullptr;    // line width - 1
    QLabel* Label3 = nullptr;           // "Grille"
    QRadioButton* Option9_0 = nullptr;  // grid shown ("Oui"), objectName "Option9(0)"
    QRadioButton* Option9_1 = nullptr;  // grid hidden ("Non"), objectName "Option9(1)"
    QLabel* Label4 = nullptr;           // "Surimpression"
    QRadioButton* Option4 = nullptr;    // overprint "Oui"
    QRadioButton* Option3 = nullptr;    // overprint "Non": each drawing clears the plot
    QLabel* Label5 = nullptr;           // "Vrillage"

    // Print settings
    QLabel* Label6 = nullptr;           // "Emplanture"
    QLineEdit* Text2 = nullptr;         // chord of the printed template, in centimetres
    QLabel* Label8 = nullptr;           // "Gabarit"
    QRadioButton* Option1 = nullptr;    // template base printed ("Oui")
    QRadioButton* Option2 = nullptr;    // no template base ("Non")
    QLabel* Label9 = nullptr;           // "Axes"
    QRadioButton* Option8 = nullptr;    // page frame printed ("Oui")
    QRadioButton* Option7 = nullptr;    // no page frame ("Non")
    QLabel* Label10 = nullptr;          // "Impression"
    QRadioButton* Option6 = nullptr;    // upright page ("Portrait")
    QRadioButton* Option5 = nullptr;    // page across ("Paysage")
    QToolButton* Command2 = nullptr;    // prints the template
    QToolButton* Command13 = nullptr;   // quits

    // Characteristics panel and the point grid in its place
    QFrame* Frame9 = nullptr;
    QLineEdit* Text9 = nullptr;         // Epaisseur
    QLineEdit* Text10 = nullptr;        // Courbure
    QLineEdit* Text11 = nullptr;        // alpha
    QLineEdit* Text12 = nullptr;        // Cm0
    QLineEdit* Text13 = nullptr;        // Czmax
    QLineEdit* Text14 = nullptr;        // Cz_a_fmax
    QLineEdit* Text15 = nullptr;        // Cx_a_fmax
    QLineEdit* Text16 = nullptr;        // Cxmin
    QLineEdit* Text17 = nullptr;        // Cz_a_Cxmin
    QLineEdit* Text18 = nullptr;        // Fmax
    QToolButton* Command9 = nullptr;    // opens the search window
    QTableView* DBGrid1 = nullptr;      // points of the current profile (editing mode)

    // Point stepping
    QPushButton* Command7 = nullptr;    // previous point "<<"
    QPushButton* Command6 = nullptr;    // next point ">>"
    QLineEdit* Text4 = nullptr;         // X of the current point
    QLineEdit* Text1 = nullptr;         // Y of the current point
    QToolButton* Command8 = nullptr;    // editing mode on or off

    // Menus
    QMenu* IM_Fich = nullptr;
    QAction* IM_IMPORT = nullptr;
    QAction* IM_Export = nullptr;
    QAction* IM_GABARIT = nullptr; // "Exporter le gabarit…": the template as a PDF, SVG or DXF file
    QAction* IM_NERVURES = nullptr; // "Nervures de l'aile…": the window of a wing panel's ribs
    QAction* IM_QUIT = nullptr;
    QMenu* IM_EDITION = nullptr;
    QAction* IM_Add = nullptr;
    QAction* IM_RECORD = nullptr;
    QAction* IM_DELETE = nullptr;
    QAction* IM_RENAME = nullptr;
    QAction* IM_MODIFY = nullptr; // "Modifier le profil…": a modified copy of the current profile
    QAction* IM_PRINT = nullptr;
    QAction* IM_PREVIEW = nullptr; // "Aperçu avant impression…"
    QAction* IM_INSERT_POINT = nullptr; // "Insérer un point" after the current one (editing mode)
    QAction* IM_DELETE_POINT = nullptr; // "Supprimer le point" (editing mode)
    QAction* IM_UNDO = nullptr;         // "Annuler" the last point change (Ctrl+Z)
    QAction* IM_REDO = nullptr;         // "Rétablir" it (Ctrl+Y)
    QMenu* IM_ANALYSE = nullptr;
    QAction* IM_CALCUL = nullptr;      // "Calculer les caractéristiques…" of the current profile, with XFoil
    QAction* IM_CALCUL_TOUT = nullptr; // "Calculer pour toute la collection…"
    QAction* IM_POLAIRE = nullptr;     // opens the window "Polaire" on the current profile
    QAction* IM_POLAIRES_LIVREES = nullptr; // "Ajouter les polaires livrées…" to a collection made before them
    QMenu* IM_AIDE = nullptr;
    QAction* IM_GUIDE = nullptr;   // "Guide" (F1): data/guide/guide.html
    QAction* IM_APROPOS = nullptr; // "À propos": version, the data's sources, the licences

    // Data sources
    DataSource* Data_Profils = nullptr;    // every point, in stored order, for the drawing
    DataSource* Data_Temp = nullptr;       // profile names of the name list
    DataSource* Data_TypeProfil = nullptr; // characteristics, bound to Text8 to Text18
    DataSource* Data_Edit = nullptr;       // points of the current profile, bound to the grid

public:
    ReynoldsPanel* reynoldsPanel() const { return m_reynoldsPanel; }

    // Window events
    void Form_Load();
    void Form_Activate();
    void DBCombo1_Click();
    void Text3_Change();
    void Command13_Click();
    void Command2_Click();
    void IM_PRINT_Click();
    // Prints the template of the current profile at the chord typed in Emplanture, once that
    // chord is checked.
    void PrintTemplate();
    // "Fichiers > Aperçu avant impression…": the pages and the printer, then print or not.
    void IM_PREVIEW_Click();
    // Opens the search window modally; its closing activates this window again.
    void Command9_Click();
    void Command1_Click();
    void Command3_Click();
    void Command5_Click();
    void Command4_Click();
    void Option9_Click(int index);
    // Pointer readout; x and y in the plot's current user units.
    void Frame1_MouseMove(double x, double y);
    void Command8_Click();
    void Command6_Click();
    void Command7_Click();
    void DBGrid1_AfterColUpdate();
    void DBGrid1_OnAddNew();

    // Shared procedures of the main window
    void OpenProfileDatabase();
    void ActivateProfilesWindow();
    // Opens the collection before the data sources do (ProfilsCollection.cpp). False when it
    // cannot be opened: the first activation says why and ends the program. A collection that
    // cannot be written opens for reading, with the commands that change it disabled.
    bool OpenCollection(const QString& path);
    // Damage found while the window works on the collection (ProfilsCollection.cpp): said once,
    // where a step passes over its failure (the drawing); every change after it is refused.
    void tellDamage();
    // At opening, a damaged collection: offers to recover its readable profiles into a new
    // collection beside it, then says what was kept and lost.
    void offerRecovery(const QString& path);
    // True, the user told, when the collection holds no profile to print, search or edit.
    bool refusedWithoutProfile(const QString& title);
    void LoadProfilePoints();
    // Draws the current profile on the screen, and moves Data_Profils and Data_TypeProfil to it.
    void DrawProfile();
    // Shows the point grid in the place of the characteristics panel, or the panel again.
    void ToggleEditMode();
    // Moves the current point and its marker forward (direction 1) or back, wrapping around.
    void StepEditPoint(int direction);
    void RedrawAfterEdit();
    // The window "Polaire" on the current profile, made when it is not open.
    PolarWindow* openPolarWindow();
    // Adds the profile's polar at the working Reynolds number (else its latest) to the window
    // "Polaire", to compare.
    void compareInPolarWindow(const QString& name);
    // "Analyse > Ajouter les polaires livrées…" (ShippedFigures::addShipped), once confirmed.
    void AddShippedPolars();

    // Point editing commands of the editing mode, each stored in one transaction with the
    // profile's Epaisseur and Courbure measured again; every change of the session can be
    // undone and redone.
    void InsertPoint();
    void DeletePoint();
    void UndoPointChange();
    void RedoPointChange();
    // After a point was typed into the grid: the change joins the history.
    void RecordPointChange();

    // Commands that change the collection (menus "&Edition" and "&Fichiers")
    void IM_DELETE_Click();
    void IM_RENAME_Click();
    // Asks a name, creates the profile's characteristics row and opens the point grid for it.
    void IM_Add_Click();
    // Copies the current profile, points and characteristics, under a name asked.
    void IM_RECORD_Click();
    // Reads airfoil files (Selig or Lednicer), one profile each.
    void IM_IMPORT_Click();
    // Writes the current profile to a Selig file.
    void IM_Export_Click();
    // Writes the template of the current profile, at the chord typed in Emplanture, to a file.
    void IM_GABARIT_Click();
    // Opens the window "Nervures de l'aile" (one at a time), the current profile proposed for a
    // new panel.
    void IM_NERVURES_Click();
    // Opens the window that stores a modified copy of the current profile (ProfilsModify.cpp).
    void IM_MODIFY_Click();
    // After confirmation, deletes the current profile's points and characteristics together.
    void DeleteProfile();
    // Renames the current profile's points and characteristics to a name asked, in capitals.
    void RenameProfile();
    // After a point is stored: a profile that has just got its first point joins the name list.
    void ListNewProfile();
    // Reads the name list again after a change; when it cannot, the user is told and the list
    // keeps the names it had.
    void refreshNameList();

    // Menu "Analyse" (ProfilsAnalyse.cpp)
    void IM_CALCUL_Click();
    void IM_CALCUL_TOUT_Click();
    void IM_POLAIRE_Click();
    // Asks the conditions of an XFoil run, then computes the profiles, stores their polars and
    // characteristics and shows them as they come; the window stays responsive meanwhile.
    void AnalyseProfiles(bool wholeCollection);
    // The conditions dialog, the run under way and the polar window, while they exist.
    QWidget* analysisDialog() const { return m_analysisDialog; }
    QObject* analysisRun() const { return m_analysisRun; }
    QWidget* polarWindow() const { return m_polarWindow; }
    // The window "Nervures de l'aile" while it is open.
    QWidget* wingWindow() const { return m_wingWindow; }
    // "Aide > Guide" and "Aide > À propos": their windows, made once and shown again.
    void IM_GUIDE_Click();
    void IM_APROPOS_Click();
    QWidget* guideWindow() const { return m_guideWindow; }
    QWidget* aboutWindow() const { return m_aboutWindow; }
    // "Surimpression": "Oui" keeps the profile shown, in its colour, under those chosen next;
    // "Non" forgets them. Neither redraws: the next drawing reads the choice.
    void OverprintChosen(bool on);

    // The printers the template is printed on (the system's in the program, scripted ones in
    // tests); without them a print request draws on the screen only.
    void setPrinters(Printers* printers);
    UserDialogs& dialogs() const { return m_dialogs; }
    // True after the program was asked to end (a fatal failure or Quitter).
    bool hasEnded() const { return m_ended; }
    // The search window while it is open.
    SEEK_FOIL* searchWindow() const;

signals:
    // The current profile has been drawn (DrawProfile has run).
    void profileDrawn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void relayout();
    // LabelPoints along the foot of the plot, the legend above it at the left.
    void placePlotLabels();
    void buildPointMenu();
    void updatePointActions();
    // Stores the current profile's outline and shows it with the point at row current.
    void applyOutline(const QVector<QPointF>& points, int current);
    // Empty when the outline has a value that is not a number.
    QVector<QPointF> storedOutline() const;
    void buildMenus();
    void buildAnalysisMenu();
    // Shows what a run stored for the current profile, in the boxes and the polar window.
    void ShowAnalysedProfile();
    void bindControls();
    void setToolTips();
    void connectHandlers();
    void fatal(const QString& message);
    // Disables the commands that change the collection, saying why.
    void disableChanges(const QString& reason);
    bool storeTypedValues();
    void setThicknessFromCharacteristics(const QString& fallback);
    void changeThickness(int step);
    // The chord typed in Emplanture, in centimetres; nullopt, the user told, when it is not one
    // the template can have (TemplateLayout::acceptsChord).
    std::optional<double> templateChord();
    // The print settings of the template (Portrait, Gabarit, Axes, the line width).
    TemplateOptions templateOptions() const;

    UserDialogs& m_dialogs;
    // The print, the preview and the template files (TemplateCommands.h).
    std::unique_ptr<TemplateCommands> m_templates;
    // The working Reynolds number beside the characteristics (ReynoldsPanel.h).
    ReynoldsPanel* m_reynoldsPanel = nullptr;
    QButtonGroup* m_gridGroup = nullptr;
    BoundComboBox* m_nameList = nullptr;
    BoundGridModel* m_gridModel = nullptr;
    bool m_activatedOnce = false;
    enum class Stretch { Grow, WidenBelow, Below, RightColumn };
    struct StretchRule
    {
        QWidget* widget = nullptr;
        QRect design;
        Stretch stretch = Stretch::Below;
    };
    QList<StretchRule> m_stretch;
    QWidget* m_client = nullptr;
    QUndoStack* m_pointHistory = nullptr;
    QString m_historyName; // the folded name of the profile the history is about
    QVector<QPointF> m_outline; // the outline as last stored, for the history
    bool m_redrawQueued = false;
    bool m_ended = false;
    bool m_closing = false;
    QPointer<QWidget> m_searchWindow;
    SearchMemory m_searchMemory; // the search's criteria, kept from one opening to the next
    QPointer<QWidget> m_analysisDialog;
    QPointer<QObject> m_analysisRun;
    QPointer<QWidget> m_polarWindow;
    QPointer<QWidget> m_wingWindow;
    QPointer<QWidget> m_guideWindow;
    QPointer<QWidget> m_aboutWindow;
    // The profiles drawn over each other while "Surimpression" is "Oui", in the order they came,
    // each with its colour (Colours::Overlay); the current profile is among them.
    struct Overlaid
    {
        QString name;
        int colour = 0;
    };
    QList<Overlaid> m_overlaid;
    // Adds the current profile to the overlaid ones (the oldest leaves when every colour is taken)
    // and shows their legend; the drawing's settings get their points and colours.
    void overlayCurrentProfile(DrawSettings& settings);
    void buildHelpMenu();
    Printers* m_printers = nullptr; // the printers given to setPrinters, for the ribs' sheets
    QString m_collectionProblem; // why the collection could not be opened
    QString m_damagedCollection; // the collection opening found damaged
    bool m_damageTold = false;
};
