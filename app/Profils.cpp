// The main window as a shell: its collaborators, the bindings of its fields, and the one table
// of which control or menu runs which handler.
//
// What happens when the user...
// - picks a profile in the name list: CurrentProfile::showChosen loads its points and draws it
//   (CurrentProfile.cpp);
// - presses print (Command2, or the menu Imprimer): printTemplate (ProfilsPrinting.cpp) checks the
//   chord and hands the page to TemplateCommands (TemplateCommands.cpp);
// - deletes, renames, adds, copies, imports or exports: CollectionChanges.cpp;
// - computes figures or opens the polar: AnalysisCommands.cpp;
// - edits points: CurrentProfileEdits.cpp.

#include "Profils.h"

#include "AnalysisCommands.h"
#include "Bindings.h"
#include "CollectionChanges.h"
#include "Conversions.h"
#include "CurrentProfile.h"
#include "DataSource.h"
#include "DbError.h"
#include "FieldCaptions.h"
#include "NameBox.h"
#include "PlotWidget.h"
#include "ReynoldsPanel.h"
#include "TemplateCommands.h"
#include "UserDialogs.h"
#include "WingRibsWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

Profils::Profils(UserDialogs& dialogs, QWidget* parent) : QMainWindow(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Profils"));
    setWindowTitle(QStringLiteral("Corvane - Profils"));
    buildLayout();
    buildMenus();
    m_profile = new CurrentProfile(m_dialogs,
                                   {DBCombo1, Frame1, Text3, Text9, Option9_0, Option4, LabelPoints, LabelLegende,
                                    Frame9, DBGrid1, IM_INSERT_POINT, IM_DELETE_POINT, IM_UNDO, IM_REDO},
                                   this);
    m_changes = new CollectionChanges(m_dialogs, *m_profile, this);
    m_templates = std::make_unique<TemplateCommands>(
        m_dialogs, [this] { return m_profile->database(); }, [this] { return templateOptions(); });
    bindControls();
    m_analysis = new AnalysisCommands(m_dialogs, *m_profile, *m_reynoldsPanel, this);
    setToolTips();
    connectHandlers();
    // The window opens at its layout's size.
    resize(m_client->minimumSize() + QSize(0, menuBar()->sizeHint().height()));
}

Profils::~Profils()
{
    // The controls and their bindings go before the data sources they are bound to.
    delete takeCentralWidget();
}

void Profils::bindControls()
{
    DataSource& names = m_profile->names();
    DataSource& characteristics = m_profile->characteristics();
    DataSource& edited = m_profile->editedPoints();
    m_nameList = new BoundComboBox(DBCombo1, names, QStringLiteral("Nom"));
    // Typing completes the text with the first name of the list that begins with it, capitals
    // aside; a list that cannot be read completes nothing (the drawing says why).
    new NameBoxCompletion(DBCombo1, [&names](const QString& typed) {
        try {
            return names.firstNameBeginningWith(typed);
        } catch (const DbError&) {
            return QString();
        }
    });
    const QStringList fields = FieldCaptions::fields();
    QLineEdit* boxes[] = {Text9, Text10, Text11, Text12, Text13, Text14, Text15, Text16, Text17, Text18};
    for (int i = 0; i < fields.size(); ++i)
        new BoundTextBox(boxes[i], characteristics, fields[i], m_dialogs);
    new BoundTextBox(Text8, characteristics, QStringLiteral("Commentaire"), m_dialogs);
    // Connected after the bindings: at another Reynolds number its values go over theirs.
    m_reynoldsPanel = new ReynoldsPanel(Frame9, {Text11, Text12, Text13, Text14, Text15, Text16, Text17, Text18},
                                        characteristics, m_dialogs, [this]() -> double {
                                            const auto chord = StrictNumber(Text2->text());
                                            return chord && *chord > 0 ? *chord * 10 : 0;
                                        });

    m_gridModel = new BoundGridModel(edited, this);
    m_gridModel->setEditable(m_dialogs);
    DBGrid1->setModel(m_gridModel);
    bindCurrentRow(DBGrid1, m_gridModel);
    new BoundTextBox(Text4, edited, QStringLiteral("X"), m_dialogs);
    new BoundTextBox(Text1, edited, QStringLiteral("Y"), m_dialogs);
}

void Profils::connectHandlers()
{
    CurrentProfile* profile = m_profile;
    const auto action = [this](QAction* a, auto handler) { connect(a, &QAction::triggered, this, handler); };
    const auto button = [this](QAbstractButton* b, auto handler) { connect(b, &QAbstractButton::clicked, this, handler); };

    // The name list and the plot
    connect(DBCombo1, &QComboBox::activated, profile, &CurrentProfile::showChosen);
    new NameBoxEnter(DBCombo1, [profile] { profile->showChosen(); });
    connect(Frame1, &PlotWidget::pointerMoved, this, &Profils::showPointer);
    connect(profile, &CurrentProfile::drawn, this, &Profils::profileDrawn);
    connect(profile, &CurrentProfile::failed, this, &Profils::fatal);
    connect(profile, &CurrentProfile::damaged, this, &Profils::disableChanges);

    // Display controls
    connect(Text3, &QLineEdit::textChanged, this, &Profils::redrawAtThickness);
    button(Command1, [this] { changeThickness(1); });
    button(Command3, [this] { changeThickness(-1); });
    button(Command5, [this] { widenLine(); });
    button(Command4, [this] { narrowLine(); });
    connect(m_gridGroup, &QButtonGroup::idClicked, profile, &CurrentProfile::draw);
    connect(Option4, &QRadioButton::toggled, profile, &CurrentProfile::overprintChosen);

    // Print, quit, search
    button(Command2, [this] { printTemplate(); });
    action(IM_PRINT, [this] { printTemplate(); });
    action(IM_PREVIEW, [this] { previewTemplate(); });
    action(IM_GABARIT, [this] { exportTemplate(); });
    button(Command13, [this] { quit(); });
    action(IM_QUIT, [this] { quit(); });
    button(Command9, [this] { openSearch(); });

    // The collection
    action(IM_DELETE, [this] { m_changes->deleteProfile(); });
    action(IM_RENAME, [this] { m_changes->renameProfile(); });
    action(IM_MODIFY, [this] { m_changes->modifyProfile(); });
    action(IM_Add, [this] { m_changes->addProfile(); });
    action(IM_RECORD, [this] { m_changes->copyProfile(); });
    action(IM_IMPORT, [this] { m_changes->importFiles(); });
    action(IM_Export, [this] { m_changes->exportProfile(); });
    action(IM_NERVURES, [this] { openWingRibs(); });
    connect(m_changes, &CollectionChanges::failed, this, &Profils::fatal);

    // Point editing
    button(Command8, [profile] { profile->toggleEditing(); });
    button(Command6, [profile] { profile->stepPoint(1); });
    button(Command7, [profile] { profile->stepPoint(0); });
    action(IM_INSERT_POINT, [profile] { profile->insertPoint(); });
    action(IM_DELETE_POINT, [profile] { profile->deletePoint(); });
    action(IM_UNDO, [profile] { profile->undoPointChange(); });
    action(IM_REDO, [profile] { profile->redoPointChange(); });
    connect(m_gridModel, &BoundGridModel::cellStored, profile, &CurrentProfile::pointStored);
    connect(m_gridModel, &BoundGridModel::addingRow, profile, &CurrentProfile::pointAdded);

    // Analysis and help
    action(IM_CALCUL, [this] { m_analysis->analyseProfile(); });
    action(IM_CALCUL_TOUT, [this] { m_analysis->analyseCollection(); });
    action(IM_POLAIRE, [this] { m_analysis->showPolar(); });
    action(IM_POLAIRES_LIVREES, [this] { m_analysis->addShippedPolars(); });
    action(IM_GUIDE, [this] { showGuide(); });
    action(IM_APROPOS, [this] { showAbout(); });
}

QWidget* Profils::analysisDialog() const
{
    return m_analysis->dialog();
}

QObject* Profils::analysisRun() const
{
    return m_analysis->run();
}

QWidget* Profils::polarWindow() const
{
    return m_analysis->polarWindow();
}

bool Profils::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        relayout();
    if (watched == Frame1 && event->type() == QEvent::Resize)
        m_profile->placePlotLabels();
    return QMainWindow::eventFilter(watched, event);
}

void Profils::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The first showing is the first activation, whatever the window manager does; it runs
    // once the window is on screen.
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void Profils::closeEvent(QCloseEvent* event)
{
    if (!m_closing && !m_profile->storeTypedValues()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void Profils::fatal(const QString& message)
{
    m_dialogs.message(message, QStringLiteral("Profils"), UserDialogs::Icon::Critical);
    m_ended = true;
    m_dialogs.endProgram(1);
}

void Profils::quit()
{
    if (!m_profile->storeTypedValues())
        return;
    m_closing = true;
    m_ended = true;
    close();
    m_dialogs.endProgram(0);
}

// The window is not modal: the builder goes back to the collection while it stays open. The
// points typed into the grid are stored first, so that the ribs are made of them.
void Profils::openWingRibs()
{
    if (!m_profile->storeTypedValues())
        return;
    if (!m_wingWindow) {
        auto* window = new WingRibsWindow(m_dialogs, m_profile->database(), m_profile->listText(), m_printers, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        m_wingWindow = window;
    }
    m_wingWindow->show();
    m_wingWindow->raise();
}
