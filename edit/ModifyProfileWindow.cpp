/*
 * Lets the user apply a chain of section edits to a stored profile (blend with another profile,
 * thickness, camber, trailing-edge gap, flap, repanelling), see the result drawn over the
 * original, and save it as a new profile. The constructor builds the widgets, reads the profile's
 * points and fills the boxes, then wires every box, tick and the blend list to UpdatePreview.
 * UpdatePreview rebuilds m_edits and m_result from the boxes each time, and Save is enabled only
 * while both are non-empty and the collection is writable. CommandSave_Click refreshes the preview
 * first, so it saves what the boxes say at that moment. Geometry and database errors go to
 * LabelMessage in red through refuse.
 */
#include "ModifyProfileWindow.h"

#include "AirfoilExchange.h"
#include "CollectionCheck.h"
#include "Conversions.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "Decimal.h"
#include "NameRules.h"
#include "ProfileNames.h"
#include "ProfileStore.h"
#include "SectionGeometry.h"
#include "SectionPreview.h"
#include "Statements.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <cmath>

using Geom::GeometryError;

namespace {

const QString Title = QStringLiteral("Modifier le profil");

// Returns the widget it names, so a widget can be made, named and assigned in one expression; the
// names are what findChild looks up, as with "FrameChanges" in the constructor.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Geom::measure gives fractions of the chord, hence the factors of 100: a thickness of 0.0912 at x
// 0.30 shows as 9.12 with 2 decimals at 30 with none. It can throw GeometryError, which every
// caller catches.
QString measuresText(const QVector<QPointF>& outline)
{
    const Geom::Measures m = Geom::measure(outline);
    return QStringLiteral("épaisseur %1 % à %2 %, cambrure %3 % à %4 % de la corde")
        .arg(Decimal::fixed(m.thickness * 100, 2), Decimal::fixed(m.thicknessX * 100, 0), Decimal::fixed(m.camber * 100, 2),
             Decimal::fixed(m.camberX * 100, 0));
}

// The number typed in a box; a point or a comma for the decimals.
double typed(const QLineEdit* box, const QString& caption)
{
    // A non-finite value is refused as well as unreadable text, and the message quotes the raw
    // text. It throws GeometryError so that UpdatePreview reports it like any geometry failure.
    const std::optional<double> value = TypedNumber(box->text());
    if (!value || !std::isfinite(*value))
        throw GeometryError(QStringLiteral("%1 : « %2 » n'est pas un nombre").arg(caption, box->text()));
    return *value;
}

// The same, where an empty box means "unchanged".
std::optional<double> typedOrNone(const QLineEdit* box, const QString& caption)
{
    // Only a blank box means "unchanged"; text that is not a number still throws.
    if (IsBlank(box->text()))
        return std::nullopt;
    return typed(box, caption);
}

// The names of the collection's profiles, but the one being modified.
QStringList otherNames(const QSqlDatabase& db, const QString& source)
{
    // Names are compared trimmed with Database::compareNames, so the profile is never offered as
    // its own blend partner.
    QStringList names = DataSource::profileNames(db);
    names.removeIf(
        [&source](const QString& name) { return Database::compareNames(name.trimmed(), source.trimmed()) == 0; });
    return names;
}

} // namespace

ModifyProfileWindow::ModifyProfileWindow(UserDialogs& dialogs, const QSqlDatabase& db, const QString& source,
                                         QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_db(db), m_source(source.trimmed())
{
    setObjectName(QStringLiteral("MODIFIER_PROFIL"));
    setWindowTitle(Title + QStringLiteral(" ") + m_source);
    buildLayout();

    // A read failure is kept rather than thrown, so that the window still opens and shows why
    // nothing can be done.
    QString problem;
    try {
        // Edits are applied to the stored points in m_points; the normalised copy in m_original is
        // what gets drawn, measured and used for the defaults. If reading fails, m_original stays
        // empty.
        m_points = ProfileStore::points(m_db, m_source);
        m_original = Geom::normalised(m_points);
        ComboBlend->addItems(otherNames(m_db, m_source));
        m_readOnly = Database::isReadOnly(m_db);
    } catch (const GeometryError& e) {
        problem = e.message();
    } catch (const DbError& e) {
        problem = e.message();
    }
    // The boxes are filled before the signals are connected, so setting their texts does not start
    // a preview for each one.
    fillDefaults();

    const auto update = [this] { UpdatePreview(); };
    for (QCheckBox* box : {CheckBlend, CheckThickness, CheckCamber, CheckGap, CheckFlap, CheckPoints})
        connect(box, &QCheckBox::toggled, this, update);
    // Every line edit made by buildLayout is found here, so a box added there is wired to the
    // preview with no other change.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        connect(box, &QLineEdit::textChanged, this, update);
    connect(ComboBlend, &QComboBox::currentTextChanged, this, update);
    connect(CommandSave, &QPushButton::clicked, this, [this] { CommandSave_Click(); });
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::close);

    if (m_readOnly)
        CommandSave->setToolTip(CollectionCheck::readOnlyReason());
    // The first preview, which draws the original even before any box is ticked.
    UpdatePreview();
    if (!problem.isEmpty()) {
        // Nothing can be done with a profile that cannot be read as a section.
        findChild<QGroupBox*>(QStringLiteral("FrameChanges"))->setEnabled(false);
        CommandSave->setEnabled(false);
        refuse(problem);
    }
}

void ModifyProfileWindow::buildLayout()
{
    auto* changes =
        named(new QGroupBox(QStringLiteral("Modifications, appliquées dans cet ordre")), "FrameChanges");
    auto* grid = new QGridLayout(changes);
    int row = 0;
    // One line per change: its box, then caption and field pairs; a field is used only ticked.
    const auto addRow = [&](QCheckBox* check, std::initializer_list<std::pair<QString, QWidget*>> fields) {
        grid->addWidget(check, row, 0);
        int column = 1;
        for (const auto& [caption, field] : fields) {
            if (!caption.isEmpty())
                grid->addWidget(new QLabel(caption), row, column, Qt::AlignRight);
            grid->addWidget(field, row, column + 1);
            field->setEnabled(false);
            connect(check, &QCheckBox::toggled, field, &QWidget::setEnabled);
            column += 2;
        }
        ++row;
    };
    const auto box = [](const char* name, const QString& placeholder = {}) {
        auto* edit = named(new QLineEdit, name);
        edit->setFixedWidth(80);
        edit->setPlaceholderText(placeholder);
        return edit;
    };

    CheckBlend = named(new QCheckBox(QStringLiteral("Mélange avec")), "CheckBlend");
    ComboBlend = named(new QComboBox, "ComboBlend");
    ComboBlend->setMinimumContentsLength(12);
    TextBlendFraction = box("TextBlendFraction");
    addRow(CheckBlend, {{QString(), ComboBlend}, {QStringLiteral("proportion (0 à 1)"), TextBlendFraction}});

    CheckThickness = named(new QCheckBox(QStringLiteral("Épaisseur (%)")), "CheckThickness");
    TextThickness = box("TextThickness");
    TextThicknessX = box("TextThicknessX", QStringLiteral("inchangée"));
    addRow(CheckThickness, {{QString(), TextThickness}, {QStringLiteral("maximum à x/c"), TextThicknessX}});

    CheckCamber = named(new QCheckBox(QStringLiteral("Cambrure (%)")), "CheckCamber");
    TextCamber = box("TextCamber");
    TextCamberX = box("TextCamberX", QStringLiteral("inchangée"));
    addRow(CheckCamber, {{QString(), TextCamber}, {QStringLiteral("maximum à x/c"), TextCamberX}});

    CheckGap = named(new QCheckBox(QStringLiteral("Bord de fuite (%)")), "CheckGap");
    TextGap = box("TextGap");
    TextGapBlend = box("TextGapBlend");
    addRow(CheckGap, {{QString(), TextGap}, {QStringLiteral("raccord sur x/c"), TextGapBlend}});

    CheckFlap = named(new QCheckBox(QStringLiteral("Volet (°, + vers le bas)")), "CheckFlap");
    TextFlapDegrees = box("TextFlapDegrees");
    TextFlapX = box("TextFlapX");
    TextFlapY = box("TextFlapY");
    addRow(CheckFlap, {{QString(), TextFlapDegrees},
                       {QStringLiteral("charnière à x/c"), TextFlapX},
                       {QStringLiteral("y/t"), TextFlapY}});

    CheckPoints = named(new QCheckBox(QStringLiteral("Nombre de points")), "CheckPoints");
    TextPoints = box("TextPoints");
    addRow(CheckPoints, {{QString(), TextPoints}});
    // The stretch on the row below the last one keeps the rows packed at the top of the group.
    grid->setRowStretch(row, 1);

    Preview = named(new SectionPreview, "Preview");
    LabelOriginal = named(new QLabel, "LabelOriginal");
    LabelModified = named(new QLabel, "LabelModified");
    LabelStored = named(new QLabel, "LabelStored");
    LabelName = named(new QLabel, "LabelName");
    LabelMessage = named(new QLabel, "LabelMessage");
    LabelMessage->setWordWrap(true);
    LabelName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* drawing = new QVBoxLayout;
    drawing->addWidget(Preview, 1);
    for (QLabel* label : {LabelOriginal, LabelModified, LabelStored})
        drawing->addWidget(label);

    auto* top = new QHBoxLayout;
    top->addWidget(changes);
    top->addLayout(drawing, 1);

    CommandSave = named(new QPushButton(QStringLiteral("&Enregistrer sous…")), "CommandSave");
    CommandClose = named(new QPushButton(QStringLiteral("&Fermer")), "CommandClose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LabelName, 1);
    buttons->addWidget(CommandSave);
    buttons->addWidget(CommandClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(LabelMessage);
    layout->addLayout(buttons);
    resize(960, 380);
}

// The boxes start from the original's own values, so that ticking a change alone changes nothing
// until a value is typed; the flap and the repanel start from XFoil's usual values.
void ModifyProfileWindow::fillDefaults()
{
    // If there are fewer than two points or the measure throws, m keeps its default values. The
    // gap is the distance from the first point to the last, in chord units: (1, 0.001) and (1,
    // -0.001) give 0.002, shown as 0.20.
    Geom::Measures m;
    double gap = 0;
    if (m_original.size() >= 2) {
        try {
            m = Geom::measure(m_original);
        } catch (const GeometryError&) {
        }
        gap = std::hypot(m_original.first().x() - m_original.last().x(),
                         m_original.first().y() - m_original.last().y());
    }
    // These defaults are typed with a decimal comma, which typed() accepts like a point.
    TextBlendFraction->setText(QStringLiteral("0,5"));
    TextThickness->setText(Decimal::fixed(m.thickness * 100, 2));
    TextCamber->setText(Decimal::fixed(m.camber * 100, 2));
    TextGap->setText(Decimal::fixed(gap * 100, 2));
    TextGapBlend->setText(Decimal::fixed(SectionEdits::DefaultGapBlend, 1));
    TextFlapDegrees->setText(QStringLiteral("5"));
    TextFlapX->setText(QStringLiteral("0,75"));
    TextFlapY->setText(QStringLiteral("0,5"));
    TextPoints->setText(QStringLiteral("160"));
}

// Only ticked changes are read, and the first bad box throws. The blend's points are left empty
// here; UpdatePreview reads them from the collection.
SectionEdits::Edits ModifyProfileWindow::typedEdits() const
{
    SectionEdits::Edits e;
    if (CheckBlend->isChecked()) {
        if (ComboBlend->currentText().trimmed().isEmpty())
            throw GeometryError(QStringLiteral("Mélange : choisissez l'autre profil"));
        e.blend = SectionEdits::Blend{
            ComboBlend->currentText(), typed(TextBlendFraction, QStringLiteral("Proportion du mélange")), {}};
    }
    if (CheckThickness->isChecked()) {
        e.thickness = SectionEdits::Thickness{
            typed(TextThickness, QStringLiteral("Épaisseur")),
            typedOrNone(TextThicknessX, QStringLiteral("Position de l'épaisseur maximale"))};
    }
    if (CheckCamber->isChecked()) {
        e.camber = SectionEdits::Camber{
            typed(TextCamber, QStringLiteral("Cambrure")),
            typedOrNone(TextCamberX, QStringLiteral("Position de la cambrure maximale"))};
    }
    if (CheckGap->isChecked()) {
        e.gap = SectionEdits::Gap{typed(TextGap, QStringLiteral("Épaisseur de bord de fuite")),
                                  typed(TextGapBlend, QStringLiteral("Longueur de raccord"))};
    }
    if (CheckFlap->isChecked()) {
        e.flap = SectionEdits::Flap{typed(TextFlapX, QStringLiteral("Position de la charnière")),
                                    typed(TextFlapY, QStringLiteral("Hauteur de la charnière")),
                                    typed(TextFlapDegrees, QStringLiteral("Braquage"))};
    }
    if (CheckPoints->isChecked()) {
        const double count = typed(TextPoints, QStringLiteral("Nombre de points"));
        // The count must be a whole number: 160.5 is refused. The 1e6 bound keeps the int
        // conversion in range.
        if (count != std::round(count) || std::abs(count) > 1e6)
            throw GeometryError(QStringLiteral("Nombre de points « %1 » : doit être un nombre entier")
                                    .arg(TextPoints->text()));
        e.points = int(count);
    }
    return e;
}

void ModifyProfileWindow::UpdatePreview()
{
    // Everything is reset first, so a failure anywhere leaves m_result and m_edits empty, which
    // disables Save.
    m_edits = {};
    m_result.clear();
    LabelMessage->clear();
    LabelMessage->setStyleSheet(QString());
    try {
        SectionEdits::Edits e = typedEdits();
        if (e.blend)
            e.blend->points = ProfileStore::points(m_db, e.blend->other);
        m_result = SectionEdits::apply(m_points, e);
        // Set only after apply succeeds, so m_edits never describes a result that failed.
        m_edits = e;
    } catch (const GeometryError& e) {
        refuse(e.message());
    } catch (const DbError& e) {
        refuse(e.message());
    }
    // Drawn even after a failure, in which case only the original is shown.
    Preview->setOutlines(m_original, m_result);

    LabelOriginal->clear();
    LabelModified->clear();
    LabelStored->clear();
    LabelName->clear();
    try {
        if (!m_original.isEmpty())
            LabelOriginal->setText(QStringLiteral("Original : ") + measuresText(m_original));
        if (!m_result.isEmpty()) {
            LabelModified->setText(QStringLiteral("Modifié : ") + measuresText(m_result));
            // Measured the same way an import measures, so the Epaisseur and Courbure shown are
            // the ones the save will store.
            const ProfileStore::NewProfile stored = AirfoilExchange::measured(m_source, m_result, {});
            LabelStored->setText(
                QStringLiteral("Enregistré avec Epaisseur %1 % et Courbure %2 % (mesurées comme à "
                               "l'import)")
                    .arg(Decimal::fixed(stored.epaisseur, 2), Decimal::fixed(stored.courbure, 2)));
            LabelName->setText(QStringLiteral("Nom proposé : ") +
                               SectionEdits::proposedName(m_source, m_edits));
        }
    } catch (const GeometryError& e) {
        refuse(e.message());
        // A result whose measures fail cannot be saved, so clearing it here also disables Save.
        m_result.clear();
    }
    // Both branches need a result, so they never overwrite an error message set above.
    if (!m_result.isEmpty() && m_edits.isEmpty())
        LabelMessage->setText(QStringLiteral("Cochez les modifications à appliquer."));
    else if (!m_result.isEmpty() && m_readOnly)
        LabelMessage->setText(CollectionCheck::readOnlyReason());
    CommandSave->setEnabled(!m_result.isEmpty() && !m_edits.isEmpty() && !m_readOnly);
}

void ModifyProfileWindow::refuse(const QString& message)
{
    // Red marks a refusal; UpdatePreview clears this style on its next run.
    LabelMessage->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    LabelMessage->setText(message);
}

// The new profile's points are the result in the chord frame; its Epaisseur and Courbure are
// measured as an import measures them, so that it ranks with the others in the search window.
void ModifyProfileWindow::CommandSave_Click()
{
    // Recomputing here makes the saved profile match the boxes as they are now, and rechecks the
    // three conditions Save depends on.
    UpdatePreview();
    if (m_result.isEmpty() || m_edits.isEmpty() || m_readOnly)
        return;
    try {
        // The proposed name passes through ProfileStore::freeName before it is offered. A
        // cancelled or blank answer saves nothing and shows nothing.
        const QString proposed = ProfileStore::freeName(m_db, SectionEdits::proposedName(m_source, m_edits));
        const std::optional<QString> answer =
            m_dialogs.input(QStringLiteral("Nom du nouveau profil"), Title, proposed);
        if (!answer || answer->trimmed().isEmpty())
            return;
        const QString name = answer->trimmed();
        // The reserved name is checked ignoring capitals, before the general naming rules.
        if (ProfileNames::isReserved(name, ProfileNames::Match::IgnoringCapitals)) {
            refuse(QStringLiteral(
                       "« %1 » est le nom du profil réservé, qui ne peut pas être remplacé : rien n'a été "
                       "enregistré.")
                       .arg(name));
            return;
        }
        const QString why = NameRules::whyRefused(name);
        if (!why.isEmpty()) {
            refuse(why + QStringLiteral(" Rien n'a été enregistré."));
            return;
        }
        // The points are the edited result, with a comment describing the edits. IfTaken::Refuse
        // asks the store to refuse a name that is already taken; that refusal arrives as a DbError
        // and is caught below.
        const ProfileStore::Stored stored = ProfileStore::store(
            m_db, AirfoilExchange::measured(name, m_result, SectionEdits::comment(m_source, m_edits)),
            ProfileStore::IfTaken::Refuse);
        // The message and the signal both use the name the store reports, not the name that was
        // typed.
        LabelMessage->setText(QStringLiteral("Profil « %1 » enregistré.").arg(stored.name));
        emit profileStored(stored.name);
    } catch (const DbError& e) {
        // Every database failure during saving ends here with the same closing words, so the user
        // knows the collection is unchanged.
        refuse(e.message() + QStringLiteral(" Rien n'a été enregistré."));
    }
}
