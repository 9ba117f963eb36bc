// The window "Nervures de l'aile" itself: its controls laid out and wired, the ribs drawn on every
// change of a field, and the saved panels loaded, saved and deleted.

#include "WingRibsWindow.h"

#include "CollectionCheck.h"
#include "Conversions.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "FoamCoresPage.h"
#include "ProfileStore.h"
#include "RibError.h"
#include "RibSetView.h"
#include "SheetView.h"
#include "Statements.h"
#include "TemplateLayout.h"
#include "Twips.h"
#include "UserDialogs.h"
#include "WingPanelJson.h"
#include "WingPanels.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using Ribs::RibError;

namespace {

// The caption of every dialog the window opens itself, and its window title.
const QString Title = QStringLiteral("Nervures de l'aile");

using Twips::named;

} // namespace

// Builds the controls, fills the name lists from the database, and sets a new panel's defaults. It
// then connects every field to UpdatePreview and shows the first saved panel or the defaults. A
// database failure while filling the lists is kept and shown at the end, with saving and deleting
// turned off, but the window still opens.
WingRibsWindow::WingRibsWindow(UserDialogs& dialogs, const QSqlDatabase& db, const QString& profile,
                               Printers* printers, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_db(db), m_printers(printers)
{
    setObjectName(QStringLiteral("NERVURES_AILE"));
    setWindowTitle(Title);
    buildLayout();

    // Set from a DbError thrown by either call; m_readOnly then keeps the value it had.
    QString problem;
    try {
        fillNames();
        m_readOnly = Database::isReadOnly(m_db);
    } catch (const DbError& e) {
        problem = e.message();
    }
    // A new panel: one section, tapered, ten ribs.
    m_filling = true;
    ComboRootProfile->setCurrentText(profile.trimmed());
    ComboTipProfile->setCurrentText(profile.trimmed());
    TextRootChord->setText(QStringLiteral("200"));
    TextTipChord->setText(QStringLiteral("150"));
    TextSpan->setText(QStringLiteral("600"));
    TextRibCount->setText(QStringLiteral("10"));
    TextWashoutAxis->setText(QStringLiteral("25"));
    TextTabPositions->setText(QStringLiteral("15 ; 85"));
    TextHoleMargin->setText(QStringLiteral("3"));
    m_filling = false;

    // Every change of a field rebuilds the ribs, the sheets and the foam cores page at once.
    const auto update = [this] { UpdatePreview(); };
    for (QLineEdit* box :
         {TextRootChord, TextTipChord, TextSpan, TextRibCount, TextStations, TextSweep, TextWashout,
          TextWashoutAxis, TextSheeting, TextLeadingStockWidth, TextLeadingStockHeight,
          TextTrailingStockWidth, TextTrailingStockHeight, TextTabPositions, TextTabWidth, TextTabBoard,
          TextHoleCount, TextHoleMargin, TextKerf})
        connect(box, &QLineEdit::textChanged, this, update);
    // The profile combos follow their text, so typing a name updates the preview, not only picking
    // one from the list.
    for (QComboBox* box : {ComboRootProfile, ComboTipProfile})
        connect(box, &QComboBox::currentTextChanged, this, update);
    // The shape combos are not editable, so they only change by index.
    for (QComboBox* box : {ComboLeadingStockShape, ComboTrailingStockShape, ComboHoleShape})
        connect(box, &QComboBox::currentIndexChanged, this, update);
    // Any edit of a notch cell, or any tick of its check boxes.
    connect(GridNotches, &QTableWidget::itemChanged, this, update);
    // Paper and orientation only lay out the same ribs again, without rebuilding them. One toggled
    // signal covers both orientations, because the two radio buttons share a parent and so exclude
    // each other.
    connect(ComboPaper, &QComboBox::currentIndexChanged, this, [this] { updateSheets(); });
    connect(OptionPortrait, &QRadioButton::toggled, this, [this] { updateSheets(); });
    // Only a user's choice in the list loads a saved panel; changes made in code do not emit
    // activated.
    connect(ComboPanel, &QComboBox::activated, this, [this] { ComboPanel_Click(); });
    // The foam cores page follows the name as it is typed, trimmed.
    connect(ComboPanel, &QComboBox::editTextChanged, PageFoamCores,
            [this](const QString& name) { PageFoamCores->setPanelName(name.trimmed()); });
    connect(CommandAddNotch, &QPushButton::clicked, this, [this] {
        // A new notch at 30 % of the chord, 6 mm wide and 3 mm deep, on the top only. Because
        // addNotch blocks itemChanged, the update is called here.
        addNotch(30, 6, 3, true, false);
        UpdatePreview();
    });
    connect(CommandRemoveNotch, &QPushButton::clicked, this, [this] {
        // Removes the current row, or the last one when none is current; an empty grid does
        // nothing.
        const int row =
            GridNotches->currentRow() >= 0 ? GridNotches->currentRow() : GridNotches->rowCount() - 1;
        if (row >= 0) {
            GridNotches->removeRow(row);
            UpdatePreview();
        }
    });
    connect(CommandSave, &QPushButton::clicked, this, [this] { CommandSave_Click(); });
    connect(CommandDelete, &QPushButton::clicked, this, [this] { CommandDelete_Click(); });
    connect(CommandExport, &QPushButton::clicked, this, [this] { CommandExport_Click(); });
    connect(CommandPrint, &QPushButton::clicked, this, [this] { CommandPrint_Click(); });
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::close);

    // A read-only collection can still be drawn, exported and printed. Only the commands that
    // write to it are turned off, with the reason as their tooltip.
    if (m_readOnly) {
        PageFoamCores->setReadOnly(CollectionCheck::readOnlyReason());
        for (QPushButton* button : {CommandSave, CommandDelete}) {
            button->setEnabled(false);
            button->setToolTip(CollectionCheck::readOnlyReason());
        }
    }
    // The first saved panel is shown, so that the work of last time is there at once.
    if (ComboPanel->count() > 0) {
        // setCurrentIndex does not emit activated, so ComboPanel_Click is called directly.
        ComboPanel->setCurrentIndex(0);
        ComboPanel_Click();
    } else {
        UpdatePreview();
    }
    // Set after the preview, so that the message UpdatePreview writes does not replace it.
    if (!problem.isEmpty()) {
        LabelMessage->setText(problem);
        for (QPushButton* button : {CommandSave, CommandDelete})
            button->setEnabled(false);
    }
}

// Creates every control and lays them out. The description, notches and sheet settings go on the
// left, the preview tabs and the message on the right, and the command buttons below.
void WingRibsWindow::buildLayout()
{
    // A line edit of fixed width, 70 unless given another.
    const auto box = [](const char* name, int width = 70) {
        auto* edit = named(new QLineEdit, name);
        edit->setFixedWidth(width);
        return edit;
    };
    // Two fields on one row, with a label between them (× unless told otherwise) and a stretch
    // after. Index 3 of its layout is the slot just after the second field, where a combo can be
    // inserted before the stretch.
    const auto pair = [](QWidget* first, QWidget* second, const QString& between = QStringLiteral("×")) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(first);
        layout->addWidget(new QLabel(between));
        layout->addWidget(second);
        layout->addStretch(1);
        return row;
    };

    auto* description = named(new QGroupBox(QStringLiteral("Panneau d'aile")), "FramePanel");
    auto* form = new QFormLayout(description);
    form->setLabelAlignment(Qt::AlignRight);
    ComboPanel = named(new QComboBox, "ComboPanel");
    ComboPanel->setEditable(true);
    // A typed name is not added to the list; the list changes only through refreshPanels.
    ComboPanel->setInsertPolicy(QComboBox::NoInsert);
    // The name typed is the name saved: nothing completes it behind the user's back.
    ComboPanel->setCompleter(nullptr);
    ComboPanel->lineEdit()->setPlaceholderText(QStringLiteral("nom du panneau"));
    ComboPanel->setMinimumContentsLength(16);
    form->addRow(QStringLiteral("Panneau"), ComboPanel);
    ComboRootProfile = named(new QComboBox, "ComboRootProfile");
    ComboTipProfile = named(new QComboBox, "ComboTipProfile");
    for (QComboBox* combo : {ComboRootProfile, ComboTipProfile}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(16);
        // The collection's names complete as they do in the main window's list.
        combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    }
    form->addRow(QStringLiteral("Profil à l'emplanture"), ComboRootProfile);
    form->addRow(QStringLiteral("Profil au saillant"), ComboTipProfile);
    TextRootChord = box("TextRootChord");
    form->addRow(QStringLiteral("Corde à l'emplanture (mm)"), TextRootChord);
    TextTipChord = box("TextTipChord");
    form->addRow(QStringLiteral("Corde au saillant (mm)"), TextTipChord);
    TextSpan = box("TextSpan");
    form->addRow(QStringLiteral("Envergure (mm)"), TextSpan);
    TextRibCount = box("TextRibCount");
    form->addRow(QStringLiteral("Nombre de nervures"), TextRibCount);
    TextStations = box("TextStations", 200);
    TextStations->setPlaceholderText(QStringLiteral("régulières"));
    TextStations->setToolTip(
        QStringLiteral("Les distances des nervures à l'emplanture, séparées par des espaces "
                       "ou des points-virgules ; données, elles remplacent le nombre."));
    form->addRow(QStringLiteral("Stations (mm)"), TextStations);
    TextSweep = box("TextSweep");
    form->addRow(QStringLiteral("Flèche au saillant (mm)"), TextSweep);
    TextWashout = box("TextWashout");
    form->addRow(QStringLiteral("Vrillage au saillant (°)"), TextWashout);
    TextWashoutAxis = box("TextWashoutAxis");
    form->addRow(QStringLiteral("Axe du vrillage (% de la corde)"), TextWashoutAxis);
    TextSheeting = box("TextSheeting");
    form->addRow(QStringLiteral("Coffrage (mm)"), TextSheeting);
    TextLeadingStockWidth = box("TextLeadingStockWidth", 50);
    TextLeadingStockHeight = box("TextLeadingStockHeight", 50);
    form->addRow(QStringLiteral("Baguette de bord d'attaque (l × h mm)"),
                 pair(TextLeadingStockWidth, TextLeadingStockHeight));
    TextTrailingStockWidth = box("TextTrailingStockWidth", 50);
    TextTrailingStockHeight = box("TextTrailingStockHeight", 50);
    form->addRow(QStringLiteral("Baguette de bord de fuite (l × h mm)"),
                 pair(TextTrailingStockWidth, TextTrailingStockHeight));
    // The stocks' sections, next to their sizes.
    const auto shapeCombo = [](const char* name, const QStringList& items) {
        auto* combo = named(new QComboBox, name);
        combo->addItems(items);
        return combo;
    };
    ComboLeadingStockShape =
        shapeCombo("ComboLeadingStockShape", {QStringLiteral("Rectangle"), QStringLiteral("Triangle")});
    ComboTrailingStockShape =
        shapeCombo("ComboTrailingStockShape", {QStringLiteral("Rectangle"), QStringLiteral("Triangle")});
    // The last two rows of the form are the two stock rows just added. Each stock's shape combo is
    // placed after its height field.
    for (const auto& [row, combo] : {std::pair{form->rowCount() - 2, ComboLeadingStockShape},
                                     std::pair{form->rowCount() - 1, ComboTrailingStockShape}}) {
        auto* fields = form->itemAt(row, QFormLayout::FieldRole)->widget();
        // The cast holds because pair gives each such row a QHBoxLayout.
        static_cast<QHBoxLayout*>(fields->layout())->insertWidget(3, combo);
    }
    TextTabWidth = box("TextTabWidth", 50);
    TextTabWidth->setPlaceholderText(QStringLiteral("aucun"));
    TextTabBoard = box("TextTabBoard", 50);
    TextTabBoard->setToolTip(
        QStringLiteral("Hauteur du point le plus bas de la nervure d'emplanture au-dessus du chantier."));
    form->addRow(QStringLiteral("Pieds de gabarit : largeur (mm)"),
                 pair(TextTabWidth, TextTabBoard, QStringLiteral("au-dessus du chantier")));
    TextTabPositions = box("TextTabPositions", 120);
    TextTabPositions->setToolTip(
        QStringLiteral("Les positions des pieds en % de la corde, séparées par des espaces "
                       "ou des points-virgules."));
    form->addRow(QStringLiteral("Positions des pieds (% de la corde)"), TextTabPositions);
    TextHoleCount = box("TextHoleCount", 50);
    TextHoleCount->setPlaceholderText(QStringLiteral("aucun"));
    TextHoleMargin = box("TextHoleMargin", 50);
    ComboHoleShape = shapeCombo("ComboHoleShape", {QStringLiteral("Ronds"), QStringLiteral("Oblongs")});
    auto* holes = pair(TextHoleCount, TextHoleMargin, QStringLiteral("marge"));
    // The hole shape goes after the margin field in the same way.
    static_cast<QHBoxLayout*>(holes->layout())->insertWidget(3, ComboHoleShape);
    form->addRow(QStringLiteral("Évidements : nombre (marge mm)"), holes);
    TextKerf = box("TextKerf");
    TextKerf->setToolTip(
        QStringLiteral("Largeur brûlée par le laser : les contours sont décalés de sa moitié."));
    form->addRow(QStringLiteral("Trait de coupe (mm)"), TextKerf);

    auto* notches = named(new QGroupBox(QStringLiteral("Encoches de longeron")), "FrameNotches");
    auto* notchLayout = new QVBoxLayout(notches);
    // Five columns, in the order typedPanel and addNotch index them.
    GridNotches = named(new QTableWidget(0, 5), "GridNotches");
    GridNotches->setHorizontalHeaderLabels(
        {QStringLiteral("Position\n(% corde)"), QStringLiteral("Largeur\n(mm)"),
         QStringLiteral("Profondeur\n(mm)"), QStringLiteral("Dessus"), QStringLiteral("Dessous")});
    GridNotches->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridNotches->verticalHeader()->setDefaultSectionSize(22);
    GridNotches->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridNotches->setMinimumHeight(120);
    notchLayout->addWidget(GridNotches);
    auto* notchButtons = new QHBoxLayout;
    CommandAddNotch = named(new QPushButton(QStringLiteral("Ajouter une encoche")), "CommandAddNotch");
    CommandRemoveNotch = named(new QPushButton(QStringLiteral("Retirer l'encoche")), "CommandRemoveNotch");
    notchButtons->addWidget(CommandAddNotch);
    notchButtons->addWidget(CommandRemoveNotch);
    notchButtons->addStretch(1);
    notchLayout->addLayout(notchButtons);

    auto* sheets = named(new QGroupBox(QStringLiteral("Planches")), "FrameSheets");
    auto* sheetForm = new QFormLayout(sheets);
    sheetForm->setLabelAlignment(Qt::AlignRight);
    ComboPaper = named(new QComboBox, "ComboPaper");
    // Each item carries its Paper value as data, which updateSheets reads back.
    for (const Paper paper : {Paper::A4, Paper::A3, Paper::Letter})
        ComboPaper->addItem(TemplateLayout::paperName(paper), int(paper));
    sheetForm->addRow(QStringLiteral("Papier"), ComboPaper);
    OptionPortrait = named(new QRadioButton(QStringLiteral("Portrait")), "OptionPortrait");
    OptionLandscape = named(new QRadioButton(QStringLiteral("Paysage")), "OptionLandscape");
    // Across, as the template prints unless told: a rib of up to 287 mm lies whole on an A4.
    OptionLandscape->setChecked(true);
    auto* orientation = new QWidget;
    auto* orientationLayout = new QHBoxLayout(orientation);
    orientationLayout->setContentsMargins(0, 0, 0, 0);
    orientationLayout->addWidget(OptionPortrait);
    orientationLayout->addWidget(OptionLandscape);
    orientationLayout->addStretch(1);
    sheetForm->addRow(QStringLiteral("Orientation"), orientation);

    auto* left = new QVBoxLayout;
    left->addWidget(description);
    left->addWidget(notches, 1);
    left->addWidget(sheets);

    TabPreview = named(new QTabWidget, "TabPreview");
    auto* setPage = new QWidget;
    auto* setLayout = new QVBoxLayout(setPage);
    setLayout->setContentsMargins(4, 4, 4, 4);
    // Both previews draw the same m_ribs, which UpdatePreview sets on both together.
    PreviewPlan = named(new RibSetView(RibSetView::Kind::Plan), "PreviewPlan");
    PreviewRibs = named(new RibSetView(RibSetView::Kind::Ribs), "PreviewRibs");
    setLayout->addWidget(
        new QLabel(QStringLiteral("Vue de dessus, bord d'attaque en haut, emplanture à gauche")));
    setLayout->addWidget(PreviewPlan, 2);
    setLayout->addWidget(new QLabel(QStringLiteral("Nervures à découper, de l'emplanture (R1) au saillant")));
    setLayout->addWidget(PreviewRibs, 3);
    TabPreview->addTab(setPage, QStringLiteral("Panneau et nervures"));

    auto* sheetPage = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    sheetLayout->setContentsMargins(4, 4, 4, 4);
    auto* sheetRow = new QHBoxLayout;
    SpinSheet = named(new QSpinBox, "SpinSheet");
    SpinSheet->setRange(1, 1);
    SpinSheet->setPrefix(QStringLiteral("planche "));
    sheetRow->addWidget(SpinSheet);
    sheetRow->addStretch(1);
    sheetLayout->addLayout(sheetRow);
    PreviewSheet = named(new SheetView, "PreviewSheet");
    sheetLayout->addWidget(PreviewSheet, 1);
    TabPreview->addTab(sheetPage, QStringLiteral("Planches"));
    // The foam cores page is given the same dialogs and database.
    PageFoamCores = named(new FoamCoresPage(m_dialogs, m_db), "PageFoamCores");
    TabPreview->addTab(PageFoamCores, QStringLiteral("Noyaux au fil chaud"));
    // The spin box counts sheets from 1, the view from 0.
    connect(SpinSheet, &QSpinBox::valueChanged, PreviewSheet,
            [this](int sheet) { PreviewSheet->showSheet(sheet - 1); });

    LabelMessage = named(new QLabel, "LabelMessage");
    LabelMessage->setWordWrap(true);
    // Keeps room for two lines, so the label holds its height when a message comes or goes.
    LabelMessage->setMinimumHeight(2 * LabelMessage->fontMetrics().height());

    auto* right = new QVBoxLayout;
    right->addWidget(TabPreview, 1);
    right->addWidget(LabelMessage);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);

    CommandSave = named(new QPushButton(QStringLiteral("Enregistrer")), "CommandSave");
    CommandDelete = named(new QPushButton(QStringLiteral("Supprimer")), "CommandDelete");
    CommandExport = named(new QPushButton(QStringLiteral("Exporter…")), "CommandExport");
    CommandPrint = named(new QPushButton(QStringLiteral("Imprimer")), "CommandPrint");
    CommandClose = named(new QPushButton(QStringLiteral("Fermer")), "CommandClose");
    // No button is auto-default, so Enter in a field does not save, delete or close the dialog.
    for (QPushButton* button : {CommandSave, CommandDelete, CommandExport, CommandPrint, CommandClose})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {CommandSave, CommandDelete, CommandExport, CommandPrint})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(CommandClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(1180, 760);
}

// DbErrors from the database calls reach the constructor, which catches them. Both profile combos
// get the same collection names.
void WingRibsWindow::fillNames()
{
    const QStringList names = DataSource::profileNames(m_db);
    for (QComboBox* combo : {ComboRootProfile, ComboTipProfile})
        combo->addItems(names);
    ComboPanel->addItems(WingPanels::names(m_db));
}

// Reloads the saved names and selects the one matching current, compared with
// Database::compareNames, or none. Setting m_panelName to current marks the fields as that
// panel's, so a later activation of the same name keeps them; an empty current lets the next
// choice load.
void WingRibsWindow::refreshPanels(const QString& current)
{
    ComboPanel->clear();
    ComboPanel->addItems(WingPanels::names(m_db));
    m_panelName = current;
    // Reset to -1 first, so that nothing stays selected when no name matches.
    ComboPanel->setCurrentIndex(-1);
    for (int i = 0; i < ComboPanel->count(); ++i) {
        if (Database::compareNames(ComboPanel->itemText(i), current) == 0)
            ComboPanel->setCurrentIndex(i);
    }
    // The edit shows current as given rather than the text of the matching item.
    ComboPanel->setEditText(current);
}

// Profile points by name, read from the store once and then served from the cache. Names that fold
// to the same key share one entry.
QVector<QPointF> WingRibsWindow::sectionOf(const QString& name)
{
    const QString key = Database::foldName(name.trimmed());
    const auto found = m_sections.constFind(key);
    if (found != m_sections.constEnd())
        return *found;
    // The store is asked with the trimmed name as typed, while the cache is keyed by the folded
    // one.
    const QVector<QPointF> points = ProfileStore::points(m_db, name.trimmed());
    m_sections.insert(key, points);
    return points;
}

// Rebuilds the ribs from the fields, or records why they cannot be built, then passes the result
// to both previews, the label and the sheets. Any failure leaves m_ribs empty, so export and print
// are refused rather than made from earlier ribs.
void WingRibsWindow::UpdatePreview()
{
    // Returns at once while showPanel is filling the fields.
    if (m_filling)
        return;
    // The count is only read when no station is given.
    TextRibCount->setEnabled(IsBlank(TextStations->text()));
    try {
        const Ribs::WingPanel panel = typedPanel();
        // Root and tip sections looked up by profile name; a DbError from the store is reported
        // like a field error.
        const Ribs::PanelSections sections{sectionOf(panel.rootProfile), sectionOf(panel.tipProfile)};
        m_ribs = Ribs::ribSet(panel, sections);
        m_refusal.clear();
        // Reached only when ribSet accepted the panel, so the foam cores page never gets one the
        // ribs refused.
        PageFoamCores->setPanel(panel, sections, ComboPanel->currentText().trimmed());
    } catch (const RibError& e) {
        m_ribs.clear();
        m_refusal = e.message();
    } catch (const DbError& e) {
        m_ribs.clear();
        m_refusal = e.message();
    } catch (const std::exception& e) {
        // Whatever the geometry refuses is said, never a reason to end the program.
        m_ribs.clear();
        m_refusal = QString::fromStdString(e.what());
    }
    // On a refusal the foam cores page is told instead, with the same message.
    if (!m_refusal.isEmpty())
        PageFoamCores->setPanelRefused(m_refusal);
    PreviewPlan->setRibs(m_ribs);
    PreviewRibs->setRibs(m_ribs);
    // Red for a refusal; an empty refusal clears both the colour and the text.
    LabelMessage->setStyleSheet(m_refusal.isEmpty() ? QString() : QStringLiteral("color: #b00000;"));
    LabelMessage->setText(m_refusal);
    // Last, so that the sheets follow the new ribs. updateSheets leaves the label alone while
    // there is a refusal.
    updateSheets();
}

// Loads the saved panel named in the list into the fields.
void WingRibsWindow::ComboPanel_Click()
{
    const QString name = ComboPanel->currentText().trimmed();
    // The list also says "activated" when its text is left as a saved name: the fields, maybe
    // changed since, are kept when they come from that panel already.
    if (!m_panelName.isEmpty() && Database::compareNames(name, m_panelName) == 0)
        return;
    try {
        const std::optional<QByteArray> json = WingPanels::description(m_db, name);
        // A name not in the collection loads nothing and keeps the fields as they are.
        if (!json)
            return;
        showPanel(Ribs::wingPanelFromJson(*json));
        // Recorded only after the panel was read and shown, so a panel that failed to read can be
        // chosen again.
        m_panelName = name;
    } catch (const RibError& e) {
        // The fields are left as they were; only the message says the saved panel cannot be read.
        m_dialogs.message(QStringLiteral("Le panneau « %1 » ne peut pas être lu : %2").arg(name, e.message()),
                          Title, UserDialogs::Icon::Warning);
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), Title, UserDialogs::Icon::Warning);
    }
}

// Saves the fields under the typed name. A field that is not a number stops the save with its own
// message.
void WingRibsWindow::CommandSave_Click()
{
    const QString name = ComboPanel->currentText().trimmed();
    try {
        WingPanels::save(m_db, name, Ribs::wingPanelToJson(typedPanel()));
        // Reloads the list so a new name appears in it, and marks the fields as that panel's.
        refreshPanels(name);
        LabelMessage->setStyleSheet(QString());
        LabelMessage->setText(QStringLiteral("Panneau « %1 » enregistré dans la collection.").arg(name));
    } catch (const RibError& e) {
        m_dialogs.message(e.message() + QStringLiteral("\nLe panneau n'a pas été enregistré."), Title,
                          UserDialogs::Icon::Warning);
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), Title, UserDialogs::Icon::Warning);
    }
}

void WingRibsWindow::CommandDelete_Click()
{
    const QString name = ComboPanel->currentText().trimmed();
    try {
        // Checks that the name is saved before asking, so no question is asked about a panel that
        // does not exist.
        if (!WingPanels::description(m_db, name)) {
            m_dialogs.message(QStringLiteral("Aucun panneau enregistré ne porte le nom « %1 ».").arg(name),
                              Title, UserDialogs::Icon::Information);
            return;
        }
        if (!m_dialogs.askYesNo(QStringLiteral("Supprimer le panneau « %1 » de la collection ?").arg(name),
                                Title, UserDialogs::Icon::Question, false))
            return;
        // Reached only after the user answered yes.
        WingPanels::remove(m_db, name);
        // Afterwards no panel is current, but the fields keep the deleted panel's values.
        refreshPanels(QString());
        LabelMessage->setStyleSheet(QString());
        LabelMessage->setText(QStringLiteral("Panneau « %1 » supprimé.").arg(name));
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), Title, UserDialogs::Icon::Warning);
    }
}
