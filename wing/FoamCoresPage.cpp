/*
 * Builds the page where a hot-wire machine is typed in field by field and the current panel's cut
 * is previewed. Every field change calls UpdateCut. UpdateCut reads the fields through
 * typedMachine, builds the cut from the stored panel and sections, and shows either its summary or
 * the refusal in red. Saved machines are loaded and saved as JSON by name through the editable
 * combo box. showMachine sets m_filling while it fills the fields, so the many change signals lead
 * to a single UpdateCut. The G-code button writes the last cut with m_machine, the machine that
 * cut was made for.
 */
#include "FoamCoresPage.h"

#include "Conversions.h"
#include "CoreCutView.h"
#include "Database.h"
#include "DbError.h"
#include "Decimal.h"
#include "HotWireGcode.h"
#include "HotWireMachines.h"
#include "MachineJson.h"
#include "RibError.h"
#include "Twips.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using Ribs::RibError;

namespace {

const QString Title = QStringLiteral("Noyaux au fil chaud");

using Twips::named;

// An empty field, text that is not a number, or an infinite or NaN value throws a RibError. The
// error carries the field's key and a message with the caption and the trimmed text.
double typed(const QLineEdit* box, const QString& field, const QString& caption)
{
    const std::optional<double> value = TypedNumber(box->text());
    if (!value || !std::isfinite(*value))
        throw RibError(field, QStringLiteral("%1 : « %2 » n'est pas un nombre").arg(caption, box->text().trimmed()));
    return *value;
}

// Only a blank field becomes 0. Anything else typed must still be a finite number.
double typedOrZero(const QLineEdit* box, const QString& field, const QString& caption)
{
    return IsBlank(box->text()) ? 0 : typed(box, field, caption);
}

} // namespace

FoamCoresPage::FoamCoresPage(UserDialogs& dialogs, const QSqlDatabase& db, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_db(db)
{
    // The controls must exist before anything below fills or connects them.
    buildLayout();
    try {
        ComboMachine->addItems(HotWireMachines::names(m_db));
    } catch (const DbError& e) {
        m_refusal = e.message();
    }
    // Every field gets text from a default machine before any saved one is loaded. No signals are
    // connected yet, so this only runs the one UpdateCut at its end.
    showMachine(Foam::HotWireMachine{});
    // The first saved machine, so that the builder's own is there at once.
    if (ComboMachine->count() > 0) {
        ComboMachine->setCurrentIndex(0);
        ComboMachine_Click();
    } else {
        ComboMachine->setEditText(QString());
    }

    // The connections come after the first fill. From here on, each keystroke in any field
    // rebuilds the whole cut.
    const auto update = [this] { UpdateCut(); };
    for (QLineEdit* box : {TextAxes, TextTowerDistance, TextRootFace, TextFeed, TextKerfRoot, TextKerfTip, TextLeadIn,
                           TextBlockFront, TextBlockBottom, TextBlockMargin, TextBlockLength, TextBlockHeight})
        connect(box, &QLineEdit::textChanged, this, update);
    for (int a = 0; a < 4; ++a) {
        connect(TextLimitLow[a], &QLineEdit::textChanged, this, update);
        connect(TextLimitHigh[a], &QLineEdit::textChanged, this, update);
    }
    for (QComboBox* box : {ComboEntry, ComboFirstSurface})
        connect(box, &QComboBox::currentIndexChanged, this, update);
    connect(CheckMirror, &QCheckBox::toggled, this, update);
    // activated fires only on a user's pick, so the index changes made in refreshMachines do not
    // reload the fields.
    connect(ComboMachine, &QComboBox::activated, this, [this] { ComboMachine_Click(); });
    connect(CommandSaveMachine, &QPushButton::clicked, this, [this] { CommandSaveMachine_Click(); });
    connect(CommandSaveGcode, &QPushButton::clicked, this, [this] { CommandSaveGcode_Click(); });
}

void FoamCoresPage::buildLayout()
{
    const auto box = [](const char* name, int width = 60) {
        auto* edit = named(new QLineEdit, name);
        edit->setFixedWidth(width);
        return edit;
    };
    // The row puts two fields with a label between them, and the stretch keeps them left-aligned.
    const auto pair = [](QWidget* a, QWidget* b, const QString& between) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(a);
        layout->addWidget(new QLabel(between));
        layout->addWidget(b);
        layout->addStretch(1);
        return row;
    };

    auto* machine = named(new QGroupBox(QStringLiteral("Machine à fil chaud")), "FrameMachine");
    auto* form = new QFormLayout(machine);
    form->setLabelAlignment(Qt::AlignRight);
    ComboMachine = named(new QComboBox, "ComboMachine");
    // The typed text is the name a machine is saved under. NoInsert keeps Enter from adding it as
    // an item, and the completer is off.
    ComboMachine->setEditable(true);
    ComboMachine->setInsertPolicy(QComboBox::NoInsert);
    ComboMachine->setCompleter(nullptr);
    ComboMachine->lineEdit()->setPlaceholderText(QStringLiteral("nom de la machine"));
    form->addRow(QStringLiteral("Machine"), ComboMachine);
    TextAxes = box("TextAxes");
    TextAxes->setToolTip(QStringLiteral("Les lettres des axes : horizontal et vertical de la première tour, "
                                        "puis de la seconde."));
    form->addRow(QStringLiteral("Axes"), TextAxes);
    TextTowerDistance = box("TextTowerDistance");
    form->addRow(QStringLiteral("Entre les tours (mm)"), TextTowerDistance);
    TextRootFace = box("TextRootFace");
    TextRootFace->setToolTip(QStringLiteral("Distance de la première tour à la face proche du bloc."));
    form->addRow(QStringLiteral("Face du bloc (mm)"), TextRootFace);
    for (int a = 0; a < 4; ++a) {
        TextLimitLow[a] = named(new QLineEdit, QStringLiteral("TextLimitLow%1").arg(a + 1));
        TextLimitHigh[a] = named(new QLineEdit, QStringLiteral("TextLimitHigh%1").arg(a + 1));
        TextLimitLow[a]->setFixedWidth(50);
        TextLimitHigh[a]->setFixedWidth(50);
        // The captions stay empty until UpdateCut sets them from the axis letters.
        LabelLimit[a] = new QLabel;
        form->addRow(LabelLimit[a], pair(TextLimitLow[a], TextLimitHigh[a], QStringLiteral("à")));
    }
    TextFeed = box("TextFeed");
    form->addRow(QStringLiteral("Vitesse (mm/min)"), TextFeed);
    TextKerfRoot = box("TextKerfRoot", 50);
    TextKerfTip = box("TextKerfTip", 50);
    form->addRow(QStringLiteral("Trait de coupe (mm)"), pair(TextKerfRoot, TextKerfTip, QStringLiteral("saillant")));
    TextLeadIn = box("TextLeadIn");
    form->addRow(QStringLiteral("Entrée hors du bloc (mm)"), TextLeadIn);
    TextBlockFront = box("TextBlockFront", 50);
    TextBlockBottom = box("TextBlockBottom", 50);
    form->addRow(QStringLiteral("Bloc : avant, dessous"), pair(TextBlockFront, TextBlockBottom, QStringLiteral(",")));
    TextBlockMargin = box("TextBlockMargin");
    form->addRow(QStringLiteral("Marge du bloc (mm)"), TextBlockMargin);
    TextBlockLength = box("TextBlockLength", 50);
    TextBlockHeight = box("TextBlockHeight", 50);
    // An empty length or height reads as 0 in typedMachine, and showMachine shows 0 or less as
    // empty again.
    for (QLineEdit* edit : {TextBlockLength, TextBlockHeight})
        edit->setPlaceholderText(QStringLiteral("auto"));
    form->addRow(QStringLiteral("Bloc : long. × haut."), pair(TextBlockLength, TextBlockHeight, QStringLiteral("×")));
    ComboEntry = named(new QComboBox, "ComboEntry");
    ComboEntry->addItems({QStringLiteral("Bord de fuite d'abord"), QStringLiteral("Bord d'attaque d'abord")});
    form->addRow(QStringLiteral("Entrée"), ComboEntry);
    ComboFirstSurface = named(new QComboBox, "ComboFirstSurface");
    ComboFirstSurface->addItems({QStringLiteral("Extrados d'abord"), QStringLiteral("Intrados d'abord")});
    form->addRow(QStringLiteral("Ordre"), ComboFirstSurface);
    CheckMirror = named(new QCheckBox(QStringLiteral("Aile en miroir")), "CheckMirror");
    CheckMirror->setToolTip(QStringLiteral("L'autre aile : l'emplanture du côté de la seconde tour."));
    form->addRow(QString(), CheckMirror);
    CommandSaveMachine = named(new QPushButton(QStringLiteral("Enregistrer la machine")), "CommandSaveMachine");
    CommandSaveMachine->setAutoDefault(false);
    form->addRow(QString(), CommandSaveMachine);

    PreviewCores = named(new CoreCutView, "PreviewCores");
    LabelCut = named(new QLabel, "LabelCut");
    LabelCut->setWordWrap(true);
    // Two lines of room keep the drawing from moving when a two-line message replaces a one-line
    // summary.
    LabelCut->setMinimumHeight(2 * LabelCut->fontMetrics().height());
    CommandSaveGcode = named(new QPushButton(QStringLiteral("Enregistrer le G-code…")), "CommandSaveGcode");
    CommandSaveGcode->setAutoDefault(false);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Faces du bloc et tours, vues de la première tour, à l'échelle")));
    right->addWidget(PreviewCores, 1);
    right->addWidget(LabelCut);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CommandSaveGcode);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(machine);
    layout->addLayout(right, 1);
}

// Fields are read in this order and the first bad one throws, so the later ones are not read. The
// axis letters are only trimmed and uppercased here.
Foam::HotWireMachine FoamCoresPage::typedMachine() const
{
    Foam::HotWireMachine m;
    m.axes = TextAxes->text().trimmed().toUpper();
    m.towerDistance = typed(TextTowerDistance, QStringLiteral("towerDistance"), QStringLiteral("Entre les tours"));
    m.rootFace = typed(TextRootFace, QStringLiteral("rootFace"), QStringLiteral("Face du bloc"));
    for (int a = 0; a < 4; ++a) {
        const QString caption = LabelLimit[a]->text();
        // Both limits of an axis use the key "limits". Their caption is the label's current text,
        // for example "Course X (mm)".
        m.limits[a] = {typed(TextLimitLow[a], QStringLiteral("limits"), caption),
                       typed(TextLimitHigh[a], QStringLiteral("limits"), caption)};
    }
    m.feed = typed(TextFeed, QStringLiteral("feed"), QStringLiteral("Vitesse"));
    // The kerfs, block margin, length and height may be left blank and read as 0. Every other
    // field is required.
    m.kerfRoot = typedOrZero(TextKerfRoot, QStringLiteral("kerfRoot"), QStringLiteral("Trait de coupe"));
    m.kerfTip = typedOrZero(TextKerfTip, QStringLiteral("kerfTip"), QStringLiteral("Trait de coupe au saillant"));
    m.leadIn = typed(TextLeadIn, QStringLiteral("leadIn"), QStringLiteral("Entrée hors du bloc"));
    m.blockFront = typed(TextBlockFront, QStringLiteral("block"), QStringLiteral("Avant du bloc"));
    m.blockBottom = typed(TextBlockBottom, QStringLiteral("block"), QStringLiteral("Dessous du bloc"));
    m.blockMargin = typedOrZero(TextBlockMargin, QStringLiteral("block"), QStringLiteral("Marge du bloc"));
    m.blockLength = typedOrZero(TextBlockLength, QStringLiteral("block"), QStringLiteral("Longueur du bloc"));
    m.blockHeight = typedOrZero(TextBlockHeight, QStringLiteral("block"), QStringLiteral("Hauteur du bloc"));
    // Index 0 of each combo box stands for the first item added in buildLayout: trailing edge
    // first and upper surface first.
    m.entry = ComboEntry->currentIndex() == 0 ? Foam::EntryEdge::TrailingEdge : Foam::EntryEdge::LeadingEdge;
    m.upperFirst = ComboFirstSurface->currentIndex() == 0;
    m.mirror = CheckMirror->isChecked();
    return m;
}

void FoamCoresPage::showMachine(const Foam::HotWireMachine& m)
{
    // m_filling makes each setText's UpdateCut return at once, and the single UpdateCut at the end
    // does the work.
    m_filling = true;
    TextAxes->setText(m.axes);
    TextTowerDistance->setText(Decimal::field(m.towerDistance));
    TextRootFace->setText(Decimal::field(m.rootFace));
    // The loop stops at the machine's own number of limits, and any remaining fields keep their
    // text.
    for (int a = 0; a < 4 && a < m.limits.size(); ++a) {
        TextLimitLow[a]->setText(Decimal::field(m.limits[a].low));
        TextLimitHigh[a]->setText(Decimal::field(m.limits[a].high));
    }
    TextFeed->setText(Decimal::field(m.feed));
    TextKerfRoot->setText(Decimal::field(m.kerfRoot));
    TextKerfTip->setText(Decimal::field(m.kerfTip));
    TextLeadIn->setText(Decimal::field(m.leadIn));
    TextBlockFront->setText(Decimal::field(m.blockFront));
    TextBlockBottom->setText(Decimal::field(m.blockBottom));
    TextBlockMargin->setText(Decimal::field(m.blockMargin));
    TextBlockLength->setText(m.blockLength > 0 ? Decimal::field(m.blockLength) : QString());
    TextBlockHeight->setText(m.blockHeight > 0 ? Decimal::field(m.blockHeight) : QString());
    ComboEntry->setCurrentIndex(m.entry == Foam::EntryEdge::TrailingEdge ? 0 : 1);
    ComboFirstSurface->setCurrentIndex(m.upperFirst ? 0 : 1);
    CheckMirror->setChecked(m.mirror);
    m_filling = false;
    UpdateCut();
}

void FoamCoresPage::setPanel(const Ribs::WingPanel& panel, const Ribs::PanelSections& sections, const QString& name)
{
    m_panel = panel;
    m_sections = sections;
    m_panelName = name;
    // A panel given clears any earlier reason it was refused.
    m_panelRefusal.clear();
    UpdateCut();
}

void FoamCoresPage::setPanelRefused(const QString& reason)
{
    // With no panel, UpdateCut throws with this reason, which then shows under the drawing.
    m_panel.reset();
    m_panelRefusal = reason;
    UpdateCut();
}

void FoamCoresPage::setReadOnly(const QString& reason)
{
    // Only saving a machine is blocked. Cuts and G-code files can still be made.
    CommandSaveMachine->setEnabled(false);
    CommandSaveMachine->setToolTip(reason);
}

void FoamCoresPage::UpdateCut()
{
    // The call at the end of showMachine does the work instead.
    if (m_filling)
        return;
    // The limits' captions follow the letters typed.
    const QString letters = TextAxes->text().trimmed().toUpper();
    for (int a = 0; a < 4; ++a)
        LabelLimit[a]->setText(QStringLiteral("Course %1 (mm)").arg(a < letters.size() ? QString(letters[a]) : QString()));
    // The old cut is dropped first, so any failure below leaves no cut and disables the G-code
    // button.
    m_cut.reset();
    try {
        if (!m_panel)
            throw RibError(QString(), m_panelRefusal);
        // m_machine changes only when every field reads. After a bad field it keeps the previous
        // machine, whose axes go to the preview with no cut.
        m_machine = typedMachine();
        m_cut = Foam::coreCut(*m_panel, m_sections, m_machine);
        m_refusal.clear();
    } catch (const RibError& e) {
        m_refusal = e.message();
    } catch (const std::exception& e) {
        m_refusal = QString::fromStdString(e.what());
    }
    PreviewCores->setCut(m_cut, m_machine.axes);
    CommandSaveGcode->setEnabled(m_cut.has_value());
    LabelCut->setStyleSheet(m_cut ? QString() : QStringLiteral("color: #b00000;"));
    LabelCut->setText(m_cut ? Foam::cutSummary(*m_cut, m_machine) : m_refusal);
}

// Reloads the names, then selects the one that compares equal to current through
// Database::compareNames. If several match, the last one wins. The edit text is set to current
// either way.
void FoamCoresPage::refreshMachines(const QString& current)
{
    ComboMachine->clear();
    ComboMachine->addItems(HotWireMachines::names(m_db));
    ComboMachine->setCurrentIndex(-1);
    for (int i = 0; i < ComboMachine->count(); ++i) {
        if (Database::compareNames(ComboMachine->itemText(i), current) == 0)
            ComboMachine->setCurrentIndex(i);
    }
    ComboMachine->setEditText(current);
}

void FoamCoresPage::ComboMachine_Click()
{
    // A name with no saved description changes nothing. An unreadable one or a database failure is
    // reported in a message box.
    const QString name = ComboMachine->currentText().trimmed();
    try {
        const std::optional<QByteArray> json = HotWireMachines::description(m_db, name);
        if (json)
            showMachine(Foam::machineFromJson(*json));
    } catch (const RibError& e) {
        m_dialogs.message(QStringLiteral("La machine « %1 » ne peut pas être lue : %2").arg(name, e.message()), Title,
                          UserDialogs::Icon::Warning);
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), Title, UserDialogs::Icon::Warning);
    }
}

void FoamCoresPage::CommandSaveMachine_Click()
{
    const QString name = ComboMachine->currentText().trimmed();
    try {
        // A bad field throws before anything is saved. The label's message stays until the next
        // field change rebuilds the cut.
        HotWireMachines::save(m_db, name, Foam::machineToJson(typedMachine()));
        refreshMachines(name);
        LabelCut->setStyleSheet(QString());
        LabelCut->setText(QStringLiteral("Machine « %1 » enregistrée dans la collection.").arg(name));
    } catch (const RibError& e) {
        m_dialogs.message(e.message() + QStringLiteral("\nLa machine n'a pas été enregistrée."), Title,
                          UserDialogs::Icon::Warning);
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), Title, UserDialogs::Icon::Warning);
    }
}

void FoamCoresPage::CommandSaveGcode_Click()
{
    // m_refusal says why there is no cut.
    if (!m_cut || !m_panel) {
        m_dialogs.message(m_refusal + QStringLiteral("\nAucun G-code ne peut être écrit."), Title,
                          UserDialogs::Icon::Warning);
        return;
    }
    const QString proposed = (m_panelName.isEmpty() ? QStringLiteral("noyau") : m_panelName) + QStringLiteral(".gcode");
    const QString path = m_dialogs.saveFile(QStringLiteral("Enregistrer le G-code"), proposed,
                                            QStringLiteral("G-code (*.gcode *.nc *.ngc);;Tous les fichiers (*)"));
    // An empty path means the file dialog was closed without choosing a file.
    if (path.isEmpty())
        return;
    try {
        // The G-code is made from the stored cut and m_machine, not from the fields as they are
        // now.
        Foam::writeHotWireGcode(path, Foam::hotWireGcode(*m_cut, *m_panel, m_machine,
                                                          m_panelName.isEmpty() ? QStringLiteral("sans nom") : m_panelName));
        LabelCut->setStyleSheet(QString());
        LabelCut->setText(QStringLiteral("G-code écrit : %1\n%2").arg(path, Foam::cutSummary(*m_cut, m_machine)));
    } catch (const RibError& e) {
        m_dialogs.message(e.message(), Title, UserDialogs::Icon::Warning);
    }
}
