/*
 * Builds the XFoil conditions dialog and checks it before accepting. The constructor creates named
 * controls, where the Reynolds number comes from the caller and the other numbers from
 * XfoilConditions's defaults. The profile-choice radio buttons exist only for a whole collection.
 * Calculer_Click reads each number box in a fixed order and then asks the assembled conditions for
 * a reason to refuse them. It shows the first problem in Erreur, and copies the values into
 * m_conditions only when nothing is refused. conditions, jobs and selection are meant to be read
 * after the dialog has been accepted.
 */
#include "AnalysisDialog.h"

#include "Conversions.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Sets objectName and returns the same pointer, so a control can be created, named and stored in
// one expression.
template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QLineEdit* numberBox(QWidget* parent, const QString& name, double value)
{
    // The box starts with the value written by NumberText, which is the form TypedNumber reads
    // back.
    auto* box = named(new QLineEdit(NumberText(value), parent), name);
    box->setMaximumWidth(120);
    return box;
}

} // namespace

AnalysisDialog::AnalysisDialog(bool wholeCollection, const QString& subject, double reynolds, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ANALYSE"));
    setWindowTitle(QStringLiteral("Calculer avec XFoil : ") + subject);
    const XfoilConditions defaults;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Reynolds = numberBox(this, QStringLiteral("Reynolds"), reynolds);
    Ncrit = numberBox(this, QStringLiteral("Ncrit"), defaults.ncrit);
    AlphaDebut = numberBox(this, QStringLiteral("AlphaDebut"), defaults.alphaFrom);
    AlphaFin = numberBox(this, QStringLiteral("AlphaFin"), defaults.alphaTo);
    AlphaPas = numberBox(this, QStringLiteral("AlphaPas"), defaults.alphaStep);
    auto* angles = new QHBoxLayout;
    angles->addWidget(AlphaDebut);
    angles->addWidget(new QLabel(QStringLiteral("à"), this));
    angles->addWidget(AlphaFin);
    angles->addWidget(new QLabel(QStringLiteral("par"), this));
    angles->addWidget(AlphaPas);
    Taches = named(new QSpinBox(this), QStringLiteral("Taches"));
    // QSpinBox clamps setValue to 1..64, so a machine with more threads is offered 64. The max
    // with 1 guards against a count below 1.
    Taches->setRange(1, 64);
    Taches->setValue(std::max(1, QThread::idealThreadCount()));
    form->addRow(QStringLiteral("Nombre de Reynolds"), Reynolds);
    form->addRow(QStringLiteral("Ncrit (transition)"), Ncrit);
    form->addRow(QStringLiteral("Incidences (°)"), angles);
    form->addRow(QStringLiteral("Calculs simultanés"), Taches);
    layout->addLayout(form);
    // Without a whole collection both radio pointers stay null, and selection() then answers All.
    if (wholeCollection) {
        TousLesProfils = named(new QRadioButton(QStringLiteral("Tous les profils"), this),
                               QStringLiteral("TousLesProfils"));
        SansCaracteristiques =
            named(new QRadioButton(QStringLiteral("Seulement les profils sans caractéristiques"), this),
                  QStringLiteral("SansCaracteristiques"));
        TousLesProfils->setChecked(true);
        layout->addWidget(TousLesProfils);
        layout->addWidget(SansCaracteristiques);
    }
    Erreur = named(new QLabel(this), QStringLiteral("Erreur"));
    Erreur->setStyleSheet(QStringLiteral("color: #b00000;"));
    Erreur->setWordWrap(true);
    // Erreur stays hidden until a click on Calculer refuses the fields.
    Erreur->hide();
    layout->addWidget(Erreur);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Calculer = named(new QPushButton(QStringLiteral("&Calculer"), this), QStringLiteral("Calculer"));
    // As the default button, Calculer runs the check when Enter is pressed in a field.
    Calculer->setDefault(true);
    Annuler = named(new QPushButton(QStringLiteral("&Annuler"), this), QStringLiteral("Annuler"));
    buttons->addWidget(Calculer);
    buttons->addWidget(Annuler);
    layout->addLayout(buttons);

    connect(Calculer, &QPushButton::clicked, this, [this] { Calculer_Click(); });
    connect(Annuler, &QPushButton::clicked, this, &QDialog::reject);
}

void AnalysisDialog::Calculer_Click()
{
    XfoilConditions c;
    // Each row binds a box to the member of c it fills, and names that value for the message.
    const struct
    {
        QLineEdit* box;
        double* value;
        const char* what;
    } fields[] = {{Reynolds, &c.reynolds, "le nombre de Reynolds"},
                  {Ncrit, &c.ncrit, "Ncrit"},
                  {AlphaDebut, &c.alphaFrom, "la première incidence"},
                  {AlphaFin, &c.alphaTo, "la dernière incidence"},
                  {AlphaPas, &c.alphaStep, "le pas des incidences"}};
    QString why;
    // The first box that does not read as a number stops the loop and takes the focus. Later boxes
    // are not read, which does not matter because the dialog is not accepted.
    for (const auto& f : fields) {
        const std::optional<double> v = TypedNumber(f.box->text());
        if (!v) {
            why = QStringLiteral("« %1 » n'est pas un nombre : %2 est refusé.")
                      .arg(f.box->text(), QLatin1String(f.what));
            f.box->setFocus();
            break;
        }
        *f.value = *v;
    }
    // The conditions are checked as a whole only when every box has read as a number, because
    // invalidReason sees the assembled values.
    if (why.isEmpty()) {
        why = c.invalidReason();
        if (!why.isEmpty())
            why = QStringLiteral("Conditions refusées : ") + why + QLatin1Char('.');
    }
    // On refusal the dialog stays open with the reason shown, and m_conditions keeps its earlier
    // value.
    if (!why.isEmpty()) {
        Erreur->setText(why);
        Erreur->show();
        return;
    }
    m_conditions = c;
    accept();
}

// Before the dialog is accepted, this returns default-constructed conditions.
XfoilConditions AnalysisDialog::conditions() const
{
    return m_conditions;
}

int AnalysisDialog::jobs() const
{
    return Taches->value();
}

Analysis::Selection AnalysisDialog::selection() const
{
    // SansCaracteristiques is checked for null first, because it exists only for a whole
    // collection.
    return SansCaracteristiques && SansCaracteristiques->isChecked()
               ? Analysis::Selection::WithoutCharacteristics
               : Analysis::Selection::All;
}
