#pragma once

#include "SearchMemory.h"

#include <QMainWindow>
#include <QList>
#include <QPointer>
#include <QRect>
#include <memory>
#include <optional>

class AnalysisCommands;
class BoundComboBox;
class BoundGridModel;
class CollectionChanges;
class CurrentProfile;
class PlotWidget;
class Printers;
class QAction;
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
struct TemplateOptions;
class SEEK_FOIL;
class UserDialogs;

// The main window: the name list, the plot of the current profile, its characteristics, the
// display and print settings, and the commands. The window is a shell: it lays the controls
// out, and connectHandlers (Profils.cpp) says which handler each control and menu runs; the
// handlers hand the work to the collaborators below. The current profile is the name list's text.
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

    // Data sources: Data_Profils, Data_Temp, Data_TypeProfil and Data_Edit are the current
    // profile's (CurrentProfile.h).

public:
    // The window's start, in this order: made with the user's dialogs, Form_Load() opens the
    // collection in the working folder, then shown; its first showing is its first activation.
    void Form_Load();
    // Shows the profile of the name list (the first of the collection when it is empty), or
    // says why the collection cannot be used and ends the program.
    void Form_Activate();

    // The collaborators behind the controls.
    CurrentProfile& currentProfile() const { return *m_profile; }
    AnalysisCommands& analysis() const { return *m_analysis; }
    ReynoldsPanel* reynoldsPanel() const { return m_reynoldsPanel; }
    // The conditions dialog of an analysis, the run under way and the polar window, while they exist.
    QWidget* analysisDialog() const;
    QObject* analysisRun() const;
    QWidget* polarWindow() const;
    // The window "Nervures de l'aile" while it is open.
    QWidget* wingWindow() const { return m_wingWindow; }
    // "Aide > Guide" and "Aide > À propos": their windows, made once and shown again.
    QWidget* guideWindow() const { return m_guideWindow; }
    QWidget* aboutWindow() const { return m_aboutWindow; }
    // The search window while it is open.
    SEEK_FOIL* searchWindow() const;

    // The printers the template is printed on (the system's in the program, scripted ones in
    // tests); without them a print request draws on the screen only.
    void setPrinters(Printers* printers);
    UserDialogs& dialogs() const { return m_dialogs; }
    // True after the program was asked to end (a fatal failure or Quitter).
    bool hasEnded() const { return m_ended; }

signals:
    // The current profile has been drawn.
    void profileDrawn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The layout, the tooltips and the menus (ProfilsLayout.cpp).
    void buildLayout();
    void relayout();
    void setToolTips();
    void buildMenus();
    void bindControls();
    // The one table of which control or menu runs which handler (Profils.cpp).
    void connectHandlers();

    // Opening (ProfilsOpening.cpp). Opens the collection before the data sources do. False when
    // it cannot be opened: the first activation says why and ends the program. A collection that
    // cannot be written opens for reading, with the commands that change it disabled.
    bool openCollection(const QString& path);
    // At opening, a damaged collection: offers to recover its readable profiles into a new
    // collection beside it, then says what was kept and lost.
    void offerRecovery(const QString& path);
    // Disables the commands that change the collection, saying why.
    void disableChanges(const QString& reason);
    void fatal(const QString& message);

    // The handlers, named by what they do.
    void quit();
    // The drawing's thickness value up or down by step, redrawn (ProfilsDisplay.cpp).
    void changeThickness(int step);
    void redrawAtThickness();
    void widenLine();
    void narrowLine();
    // Pointer readout; x and y in the plot's current user units.
    void showPointer(double x, double y);
    // Prints the template of the current profile at the chord typed in Emplanture, once that
    // chord is checked (ProfilsPrinting.cpp).
    void printTemplate();
    // The pages and the printer, then print or not.
    void previewTemplate();
    // Writes the template, at the chord typed in Emplanture, to a file.
    void exportTemplate();
    // Opens the search window modally; its closing activates this window again.
    void openSearch();
    // Opens the window "Nervures de l'aile" (one at a time), the current profile proposed for a
    // new panel.
    void openWingRibs();
    void showGuide();
    void showAbout();

    // The chord typed in Emplanture, in centimetres; nullopt, the user told, when it is not one
    // the template can have (TemplateLayout::acceptsChord).
    std::optional<double> templateChord();
    // The print settings of the template (Portrait, Gabarit, Axes, the line width).
    TemplateOptions templateOptions() const;

    UserDialogs& m_dialogs;
    // The profile shown, its data sources and its point editing (CurrentProfile.h).
    CurrentProfile* m_profile = nullptr;
    // Delete, rename, add, copy, import, export, modify (CollectionChanges.h).
    CollectionChanges* m_changes = nullptr;
    // The menu "Analyse" (AnalysisCommands.h).
    AnalysisCommands* m_analysis = nullptr;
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
    bool m_redrawQueued = false;
    bool m_ended = false;
    bool m_closing = false;
    QPointer<QWidget> m_searchWindow;
    SearchMemory m_searchMemory; // the search's criteria, kept from one opening to the next
    QPointer<QWidget> m_wingWindow;
    QPointer<QWidget> m_guideWindow;
    QPointer<QWidget> m_aboutWindow;
    Printers* m_printers = nullptr; // the printers given to setPrinters, for the ribs' sheets
    QString m_collectionProblem; // why the collection could not be opened
    QString m_damagedCollection; // the collection opening found damaged
};
