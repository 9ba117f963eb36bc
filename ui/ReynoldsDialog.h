#pragma once

#include "Air.h"
#include "WorkingConditions.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

// "Conditions de travail": a working Reynolds number, typed or computed from the model's speed
// and chord, or a wing loading and a chord; the air at an altitude and temperature for both. The
// calculator's inputs come back as they were last accepted.
class ReynoldsDialog : public QDialog
{
    Q_OBJECT

public:
    // now: the collection's conditions, calculator's inputs included; proposedChordMm: the chord
    // proposed (from the template's, 0: none) when now has no calculator chord.
    ReynoldsDialog(const WorkingReynolds::Conditions& now, double proposedChordMm, QWidget* parent = nullptr);

    // The conditions accepted, calculator's inputs included (valid once the dialog is accepted).
    const WorkingReynolds::Conditions& conditions() const { return m_conditions; }
    // The working Reynolds number accepted.
    double reynolds() const { return m_conditions.reynolds; }

    void accept() override;

private:
    // The viscosity and K for the air given; the Reynolds number too when reynoldsToo and speed
    // and chord are given.
    void compute(bool reynoldsToo = true);
    void temperatureFromAltitude();
    void showMode();
    // Shows why the values are refused; the dialog stays open.
    void refuse(const QString& why);
    // The air typed; empty when altitude or temperature is not a number.
    std::optional<WorkingReynolds::Conditions> air() const;

    QRadioButton* ModeReynolds = nullptr; // one working Reynolds number
    QRadioButton* ModeCharge = nullptr;   // along the flight at a wing loading
    QStackedWidget* Pages = nullptr;      // the fields of the mode chosen
    QLineEdit* Reynolds = nullptr;
    QLineEdit* Vitesse = nullptr;     // the calculator's speed, m/s
    QLineEdit* Corde = nullptr;       // the calculator's chord, mm
    QLineEdit* Charge = nullptr;      // wing loading, g/dm²
    QLineEdit* CordeCharge = nullptr; // chord at the wing loading, mm
    QLabel* ConstanteK = nullptr;     // K = Re·√Cz at the loading
    QLineEdit* Altitude = nullptr;    // m
    QLineEdit* Temperature = nullptr; // °C
    QLabel* Viscosite = nullptr;
    QLabel* Refus = nullptr;
    WorkingReynolds::Conditions m_now;
    WorkingReynolds::Conditions m_conditions;
    bool m_temperatureTyped = false;
};
