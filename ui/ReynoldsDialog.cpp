/*
 * Builds the working-conditions dialog. Two exclusive modes choose between two stacked pages, a
 * Reynolds number with its calculator or a wing loading with its chord, and an air box serves
 * both. Each edit of an input calls compute(), which redraws the viscosity and K and may refill
 * the Reynolds box. accept() checks the fields of the chosen mode, then reads the calculator and
 * air boxes, then checks the whole conditions. Any refusal shows its reason in Refus and keeps the
 * dialog open; m_conditions changes only when everything passes.
 */
#include "ReynoldsDialog.h"

#include "Conversions.h"
#include "WorkingReynolds.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using WorkingReynolds::Conditions;

namespace {

// Each box gets an object name and a tooltip; the caller places it in a layout.
QLineEdit* field(QWidget* parent, const QString& name, const QString& tip)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    return box;
}

// Rounds to the given number of decimals before formatting: 3.14159 with 2 gives 314.159, rounded
// to 314, then 3.14.
QString number(double v, int decimals)
{
    return NumberText(std::round(v * std::pow(10, decimals)) / std::pow(10, decimals));
}

// An absent value gives an empty box, which read() later takes as a value not given.
QString number(const std::optional<double>& v, int decimals)
{
    return v ? number(*v, decimals) : QString();
}

// A box left empty is a value not given; one that does not read as a number is refused.
bool read(const QLineEdit* box, std::optional<double>& value)
{
    // A blank or whitespace-only box is accepted and clears the value.
    if (box->text().trimmed().isEmpty()) {
        value.reset();
        return true;
    }
    // The value takes TypedNumber's result, so a refused box also leaves it empty; false makes the
    // caller refuse.
    value = TypedNumber(box->text());
    return value.has_value();
}

} // namespace

// m_conditions starts as now, so conditions() returns the given conditions until an accept
// succeeds.
ReynoldsDialog::ReynoldsDialog(const Conditions& now, double proposedChordMm, QWidget* parent)
    : QDialog(parent), m_now(now), m_conditions(now)
{
    setObjectName(QStringLiteral("ReynoldsDialog"));
    setWindowTitle(QStringLiteral("Conditions de travail"));
    auto* layout = new QVBoxLayout(this);

    ModeReynolds = new QRadioButton(QStringLiteral("À un nombre de Reynolds"), this);
    ModeReynolds->setObjectName(QStringLiteral("ModeReynolds"));
    ModeReynolds->setToolTip(
        QStringLiteral("Les caractéristiques sont lues sur les polaires à un seul nombre de "
                       "Reynolds, tapé ou calculé d'après la vitesse et la corde"));
    ModeCharge = new QRadioButton(QStringLiteral("À une charge alaire"), this);
    ModeCharge->setObjectName(QStringLiteral("ModeCharge"));
    ModeCharge->setToolTip(
        QStringLiteral("Les caractéristiques sont lues le long du vol du modèle : à cette charge "
                       "alaire, chaque point de la polaire est à son propre nombre de Reynolds, "
                       "Re = K / √Cz"));
    // The group makes the two radio buttons exclusive, so checking one unchecks the other.
    auto* modes = new QButtonGroup(this);
    modes->addButton(ModeReynolds);
    modes->addButton(ModeCharge);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(ModeReynolds);
    modeRow->addWidget(ModeCharge);
    modeRow->addStretch();
    layout->addLayout(modeRow);

    // The order in which pages are added fixes the indices that showMode() uses: 0 for the
    // Reynolds page, 1 for the loading page.
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto* atReynolds = new QWidget(Pages);
    auto* reynoldsLayout = new QVBoxLayout(atReynolds);
    reynoldsLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QFormLayout;
    Reynolds =
        field(atReynolds, QStringLiteral("Reynolds"),
              QStringLiteral("Le nombre de Reynolds auquel les caractéristiques sont montrées, classées et "
                             "filtrées, sans unité (les polaires livrées vont de 50 000 à 1 000 000)"));
    // The working Reynolds number is shown as a whole number: 123456.7 shows as 123457.
    Reynolds->setText(QString::number(std::llround(now.reynolds)));
    top->addRow(QStringLiteral("Nombre de Reynolds"), Reynolds);
    reynoldsLayout->addLayout(top);
    auto* calculator = new QGroupBox(QStringLiteral("Calcul : Re = V · c / ν"), atReynolds);
    calculator->setObjectName(QStringLiteral("Calcul"));
    auto* form = new QFormLayout(calculator);
    Vitesse =
        field(calculator, QStringLiteral("Vitesse"), QStringLiteral("Vitesse de vol du modèle, en m/s"));
    Corde = field(
        calculator, QStringLiteral("Corde"),
        QStringLiteral("Corde de l'aile, en millimètres (proposée d'après « Emplanture », en centimètres)"));
    form->addRow(QStringLiteral("Vitesse (m/s)"), Vitesse);
    form->addRow(QStringLiteral("Corde (mm)"), Corde);
    reynoldsLayout->addWidget(calculator);
    Pages->addWidget(atReynolds);

    auto* atLoading = new QWidget(Pages);
    auto* loadingForm = new QFormLayout(atLoading);
    loadingForm->setContentsMargins(0, 0, 0, 0);
    Charge =
        field(atLoading, QStringLiteral("Charge"),
              QStringLiteral("Charge alaire du modèle : sa masse divisée par la surface de l'aile, en g/dm² "
                             "(de 1 à 500)"));
    CordeCharge = field(atLoading, QStringLiteral("CordeCharge"),
                        QStringLiteral("Corde moyenne de l'aile, en millimètres (de 10 à 2 000)"));
    ConstanteK = new QLabel(atLoading);
    ConstanteK->setObjectName(QStringLiteral("ConstanteK"));
    ConstanteK->setWordWrap(true);
    ConstanteK->setToolTip(
        QStringLiteral("K = Re·√Cz est le même en tout point du vol à cette charge alaire : le "
                       "modèle vole à Re = K / √Cz, plus vite et à un nombre de Reynolds plus "
                       "grand quand il porte moins"));
    loadingForm->addRow(QStringLiteral("Charge alaire (g/dm²)"), Charge);
    loadingForm->addRow(QStringLiteral("Corde (mm)"), CordeCharge);
    loadingForm->addRow(ConstanteK);
    Pages->addWidget(atLoading);
    layout->addWidget(Pages);

    auto* airBox = new QGroupBox(QStringLiteral("Air"), this);
    airBox->setObjectName(QStringLiteral("Air"));
    auto* airForm = new QFormLayout(airBox);
    Altitude = field(airBox, QStringLiteral("Altitude"), QStringLiteral("Altitude du terrain, en mètres"));
    Temperature =
        field(airBox, QStringLiteral("Temperature"),
              QStringLiteral("Température de l'air, en °C (celle de l'atmosphère type à l'altitude, sauf "
                             "si vous la changez)"));
    Viscosite = new QLabel(airBox);
    Viscosite->setObjectName(QStringLiteral("Viscosite"));
    Viscosite->setToolTip(QStringLiteral("Viscosité cinématique de l'air ν, en m²/s"));
    airForm->addRow(QStringLiteral("Altitude (m)"), Altitude);
    airForm->addRow(QStringLiteral("Température (°C)"), Temperature);
    airForm->addRow(QStringLiteral("Viscosité de l'air"), Viscosite);
    layout->addWidget(airBox);

    // The inputs as last accepted; the template's chord only for a calculator that never had one.
    Vitesse->setText(number(now.speed, 2));
    // The kept calculator chord comes first, then a positive proposed chord, then nothing. With no
    // kept chord and 180 proposed, the box shows 180.
    const std::optional<double> chord = now.calculatorChord   ? now.calculatorChord
                                        : proposedChordMm > 0 ? std::optional(proposedChordMm)
                                                              : std::nullopt;
    Corde->setText(number(chord, 1));
    // A loading of 0 or less leaves the box empty; accept() stores 0 when the Reynolds mode is
    // chosen.
    if (now.loading > 0)
        Charge->setText(number(now.loading, 2));
    // With no chord of its own, the loading chord copies the calculator chord text, so Corde must
    // be filled first.
    CordeCharge->setText(now.chordMm > 0 ? number(now.chordMm, 1) : Corde->text());
    Altitude->setText(number(now.altitude, 0));
    // The box is always filled from airTemperature(), but the flag records whether the temperature
    // was actually given.
    m_temperatureTyped = now.temperature.has_value();
    Temperature->setText(number(now.airTemperature(), 1));

    Refus = new QLabel(this);
    Refus->setObjectName(QStringLiteral("Refus"));
    Refus->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    Refus->setWordWrap(true);
    layout->addWidget(Refus);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReynoldsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReynoldsDialog::reject);

    // toggled fires when ModeReynolds is checked and also when it is unchecked because ModeCharge
    // was chosen, so one connection covers both directions.
    connect(ModeReynolds, &QRadioButton::toggled, this, &ReynoldsDialog::showMode);
    // A reason shown is for the values refused, not for those typed since.
    for (QLineEdit* box : {Reynolds, Vitesse, Corde, Charge, CordeCharge, Altitude, Temperature})
        connect(box, &QLineEdit::textEdited, Refus, &QLabel::clear);
    // textEdited fires only on user edits, not on setText. The Reynolds and temperature boxes that
    // compute() and temperatureFromAltitude() fill therefore do not call back into compute().
    for (QLineEdit* box : {Vitesse, Corde, Charge, CordeCharge})
        connect(box, &QLineEdit::textEdited, this, [this] { compute(); });
    // While no temperature has been typed, each altitude edit replaces the temperature with the
    // standard one for that altitude.
    connect(Altitude, &QLineEdit::textEdited, this, [this] {
        if (!m_temperatureTyped)
            temperatureFromAltitude();
        compute();
    });
    connect(Temperature, &QLineEdit::textEdited, this, [this] {
        // Once typed, the temperature is no longer replaced by altitude edits for the rest of the
        // dialog.
        m_temperatureTyped = true;
        compute();
    });
    (now.atWingLoading() ? ModeCharge : ModeReynolds)->setChecked(true);
    // Checking ModeCharge emits no toggled from ModeReynolds, which starts unchecked, so the page
    // is set here explicitly.
    showMode();
    // The Reynolds number shown is the working one, even when the inputs kept would give another.
    compute(false);
}

void ReynoldsDialog::showMode()
{
    Pages->setCurrentIndex(ModeReynolds->isChecked() ? 0 : 1);
    // Any reason shown is cleared whenever the mode changes.
    Refus->clear();
}

void ReynoldsDialog::temperatureFromAltitude()
{
    // An altitude that is not a number leaves the temperature box as it is.
    if (const auto h = TypedNumber(Altitude->text()))
        Temperature->setText(number(Air::standardTemperature(*h), 1));
}

std::optional<Conditions> ReynoldsDialog::air() const
{
    // Only altitude and temperature are set in the returned conditions; the other members keep
    // their defaults.
    const auto h = TypedNumber(Altitude->text());
    const auto t = TypedNumber(Temperature->text());
    if (!h || !t || !WorkingReynolds::invalidAir(*h, t).isEmpty())
        return std::nullopt;
    Conditions c;
    c.altitude = *h;
    c.temperature = t;
    return c;
}

void ReynoldsDialog::compute(bool reynoldsToo)
{
    // Without valid air, the viscosity and K show dashes and the Reynolds box is left unchanged.
    std::optional<Conditions> c = air();
    if (!c) {
        Viscosite->setText(QStringLiteral("—"));
        ConstanteK->setText(QStringLiteral("K = Re·√Cz = —"));
        return;
    }
    const double nu = Air::kinematicViscosity(c->altitude, *c->temperature);
    // The viscosity is shown scaled by 10⁵: ν = 1.4607e-5 shows as 1.461 × 10⁻⁵ m²/s.
    Viscosite->setText(QStringLiteral("%1 × 10⁻⁵ m²/s").arg(number(nu * 1e5, 3)));

    const auto loading = TypedNumber(Charge->text());
    const auto chordMm = TypedNumber(CordeCharge->text());
    // K is shown only when both boxes read as numbers and invalidLoading finds no reason; it is
    // computed on c, which also carries the air read above.
    if (loading && chordMm && WorkingReynolds::invalidLoading(*loading, *chordMm).isEmpty()) {
        c->loading = *loading;
        c->chordMm = *chordMm;
        const QString k = WorkingReynolds::grouped(c->flightConstant());
        // arg replaces both %1 markers with the same grouped K.
        ConstanteK->setText(QStringLiteral("K = Re·√Cz = %1 (Re %1 à Cz 1)").arg(k));
    } else {
        ConstanteK->setText(QStringLiteral("K = Re·√Cz = —"));
    }

    const auto v = TypedNumber(Vitesse->text());
    const auto chord = TypedNumber(Corde->text());
    // The typed Reynolds number is overwritten only when both speed and chord are positive;
    // otherwise it stays as the user left it.
    if (reynoldsToo && v && chord && *v > 0 && *chord > 0)
        Reynolds->setText(
            QString::number(std::llround(Air::reynolds(*v, *chord, c->altitude, *c->temperature))));
}

// The dialog grows to show the whole reason: the label wraps it on as many lines as it takes.
void ReynoldsDialog::refuse(const QString& why)
{
    // Text set from code does not emit textEdited, so the reason stays until the next user edit or
    // mode change.
    Refus->setText(why);
    adjustSize();
}

void ReynoldsDialog::accept()
{
    // Starting from m_now keeps every member the dialog does not edit.
    Conditions c = m_now;
    const auto re = TypedNumber(Reynolds->text());
    if (ModeReynolds->isChecked()) {
        // A box that is not a number is refused with its own reason; an empty reason from
        // invalidReason means accepted.
        const QString why = re ? WorkingReynolds::invalidReason(*re) : QStringLiteral("tapez un nombre");
        if (!why.isEmpty()) {
            refuse(QStringLiteral("Nombre de Reynolds refusé : %1.").arg(why));
            return;
        }
        // Zero loading and chord are the values the constructor reads as no loading, which leaves
        // the Charge box empty.
        c.reynolds = std::round(*re);
        c.loading = 0;
        c.chordMm = 0;
    } else {
        // The Reynolds number typed is kept for when the loading is left, if it can be.
        if (re && WorkingReynolds::invalidReason(*re).isEmpty())
            c.reynolds = std::round(*re);
        const auto loading = TypedNumber(Charge->text());
        const auto chordMm = TypedNumber(CordeCharge->text());
        // A box that is not a number stores 0, but a reason is always set below, and c is then
        // discarded.
        c.loading = loading.value_or(0);
        c.chordMm = chordMm.value_or(0);
        QString why;
        // Only the first failure is reported: loading first, then chord, then their ranges.
        if (!loading)
            why = QStringLiteral("tapez la charge alaire en g/dm²");
        else if (!chordMm)
            why = QStringLiteral("tapez la corde en millimètres");
        else
            why = WorkingReynolds::invalidLoading(c.loading, c.chordMm);
        if (!why.isEmpty()) {
            refuse(QStringLiteral("Conditions refusées : %1.").arg(why));
            return;
        }
    }

    // The calculator's inputs are kept with the conditions; a box left empty is not given, the
    // temperature then that of the standard atmosphere.
    std::optional<double> altitude;
    // The four calculator and air boxes are read in this order; the first one that is not a number
    // is refused by name. The altitude goes through a local optional because c.altitude holds a
    // plain number.
    const struct
    {
        const QLineEdit* box;
        std::optional<double>* value;
        const char* what;
    } inputs[] = {{Vitesse, &c.speed, "la vitesse en m/s"},
                  {Corde, &c.calculatorChord, "la corde du calcul en millimètres"},
                  {Altitude, &altitude, "l'altitude en mètres"},
                  {Temperature, &c.temperature, "la température en °C"}};
    for (const auto& input : inputs) {
        if (!read(input.box, *input.value)) {
            // The message quotes the text exactly as typed, followed by what should have been
            // typed.
            refuse(QStringLiteral("Conditions refusées : « %1 » n'est pas un nombre, tapez %2.")
                       .arg(input.box->text(), QString::fromUtf8(input.what)));
            return;
        }
    }
    // An empty altitude box means an altitude of 0.
    c.altitude = altitude.value_or(0);
    // A temperature that was only filled in from the altitude is dropped. For example, editing
    // just the altitude to 1000 stores no temperature, and the standard one then applies.
    if (!m_temperatureTyped)
        c.temperature.reset();
    // The whole conditions are checked last, after each box has read as a number.
    if (const QString why = c.invalidReason(); !why.isEmpty()) {
        refuse(QStringLiteral("Conditions refusées : %1.").arg(why));
        return;
    }
    // m_conditions is set only here, just before closing, so a refusal never changes it.
    m_conditions = c;
    QDialog::accept();
}
