#include "ReynoldsDialog.h"

#include "Conversions.h"
#include "WorkingReynolds.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace Air {

namespace {
constexpr double SeaLevelPressure = 101325; // Pa
constexpr double GasConstant = 287.053;     // J/(kg·K), dry air
constexpr double Kelvin = 273.15;
} // namespace

double standardTemperature(double altitude)
{
    return 15 - 0.0065 * altitude;
}

double kinematicViscosity(double altitude, double temperature)
{
    const double t = temperature + Kelvin;
    const double mu = 1.458e-6 * std::pow(t, 1.5) / (t + 110.4);
    const double p = SeaLevelPressure * std::pow(1 - 2.25577e-5 * altitude, 5.25588);
    return mu / (p / (GasConstant * t));
}

double reynolds(double speed, double chordMm, double altitude, double temperature)
{
    return speed * chordMm / 1000 / kinematicViscosity(altitude, temperature);
}

} // namespace Air

namespace {

QLineEdit* field(QWidget* parent, const QString& name, const QString& tip)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    return box;
}

QString number(double v, int decimals)
{
    return NumberText(std::round(v * std::pow(10, decimals)) / std::pow(10, decimals));
}

} // namespace

ReynoldsDialog::ReynoldsDialog(double reynolds, double chordMm, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReynoldsDialog"));
    setWindowTitle(QStringLiteral("Nombre de Reynolds de travail"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    Reynolds = field(this, QStringLiteral("Reynolds"),
                     QStringLiteral("Le nombre de Reynolds auquel les caractéristiques sont montrées, classées et "
                                    "filtrées (les polaires livrées vont de 50 000 à 1 000 000)"));
    Reynolds->setText(QString::number(std::llround(reynolds)));
    top->addRow(QStringLiteral("Nombre de Reynolds"), Reynolds);
    layout->addLayout(top);

    auto* calculator = new QGroupBox(QStringLiteral("Calcul : Re = V · c / ν"), this);
    calculator->setObjectName(QStringLiteral("Calcul"));
    auto* form = new QFormLayout(calculator);
    Vitesse = field(calculator, QStringLiteral("Vitesse"), QStringLiteral("Vitesse de vol du modèle, en m/s"));
    Corde = field(calculator, QStringLiteral("Corde"),
                  QStringLiteral("Corde de l'aile, en millimètres (proposée d'après « Emplanture », en centimètres)"));
    if (chordMm > 0)
        Corde->setText(number(chordMm, 1));
    Altitude = field(calculator, QStringLiteral("Altitude"), QStringLiteral("Altitude du terrain, en mètres"));
    Altitude->setText(QStringLiteral("0"));
    Temperature = field(calculator, QStringLiteral("Temperature"),
                        QStringLiteral("Température de l'air, en °C (celle de l'atmosphère type à l'altitude, sauf "
                                       "si vous la changez)"));
    Temperature->setText(number(Air::standardTemperature(0), 1));
    Viscosite = new QLabel(calculator);
    Viscosite->setObjectName(QStringLiteral("Viscosite"));
    form->addRow(QStringLiteral("Vitesse (m/s)"), Vitesse);
    form->addRow(QStringLiteral("Corde (mm)"), Corde);
    form->addRow(QStringLiteral("Altitude (m)"), Altitude);
    form->addRow(QStringLiteral("Température (°C)"), Temperature);
    form->addRow(QStringLiteral("Viscosité de l'air"), Viscosite);
    layout->addWidget(calculator);

    Refus = new QLabel(this);
    Refus->setObjectName(QStringLiteral("Refus"));
    Refus->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    Refus->setWordWrap(true);
    layout->addWidget(Refus);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReynoldsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReynoldsDialog::reject);

    connect(Vitesse, &QLineEdit::textEdited, this, &ReynoldsDialog::compute);
    connect(Corde, &QLineEdit::textEdited, this, &ReynoldsDialog::compute);
    connect(Altitude, &QLineEdit::textEdited, this, [this] {
        if (!m_temperatureTyped)
            temperatureFromAltitude();
        compute();
    });
    connect(Temperature, &QLineEdit::textEdited, this, [this] {
        m_temperatureTyped = true;
        compute();
    });
    compute();
}

void ReynoldsDialog::temperatureFromAltitude()
{
    if (const auto h = StrictNumber(Altitude->text()))
        Temperature->setText(number(Air::standardTemperature(*h), 1));
}

// The viscosity shown for the air given; the Reynolds number computed once speed and chord are.
void ReynoldsDialog::compute()
{
    const auto h = StrictNumber(Altitude->text());
    const auto t = StrictNumber(Temperature->text());
    if (!h || !t || *t <= -273.15 || *h > 11000) {
        Viscosite->setText(QStringLiteral("—"));
        return;
    }
    const double nu = Air::kinematicViscosity(*h, *t);
    Viscosite->setText(QStringLiteral("%1 × 10⁻⁵ m²/s").arg(number(nu * 1e5, 3)));
    const auto v = StrictNumber(Vitesse->text());
    const auto c = StrictNumber(Corde->text());
    if (v && c && *v > 0 && *c > 0)
        Reynolds->setText(QString::number(std::llround(Air::reynolds(*v, *c, *h, *t))));
}

void ReynoldsDialog::accept()
{
    const auto re = StrictNumber(Reynolds->text());
    const QString why = re ? WorkingReynolds::invalidReason(*re) : QStringLiteral("tapez un nombre");
    if (!why.isEmpty()) {
        Refus->setText(QStringLiteral("Nombre de Reynolds refusé : %1.").arg(why));
        return;
    }
    m_reynolds = std::round(*re);
    QDialog::accept();
}
