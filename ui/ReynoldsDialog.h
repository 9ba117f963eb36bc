#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The air a model flies in, for the Reynolds number of its wing: the International Standard
// Atmosphere's pressure at the altitude, the temperature (the standard one at that altitude
// unless told), Sutherland's law for the viscosity.
namespace Air {

// °C of the standard atmosphere at an altitude in metres (15 °C at sea level).
double standardTemperature(double altitude);
// m²/s: 1.46 × 10⁻⁵ at sea level and 15 °C.
double kinematicViscosity(double altitude, double temperature);
// Re = V · c / ν, V in m/s, c in millimetres.
double reynolds(double speed, double chordMm, double altitude, double temperature);

} // namespace Air

// "Nombre de Reynolds de travail": the Reynolds number typed, or computed from the model's speed
// and chord (proposed from the template's chord), at an altitude and temperature.
class ReynoldsDialog : public QDialog
{
    Q_OBJECT

public:
    // reynolds: the working Reynolds number now; chordMm: the chord proposed (0: none).
    ReynoldsDialog(double reynolds, double chordMm, QWidget* parent = nullptr);

    // The Reynolds number accepted (valid once the dialog is accepted).
    double reynolds() const { return m_reynolds; }

    void accept() override;

private:
    void compute();
    void temperatureFromAltitude();

    QLineEdit* Reynolds = nullptr;
    QLineEdit* Vitesse = nullptr;
    QLineEdit* Corde = nullptr;
    QLineEdit* Altitude = nullptr;
    QLineEdit* Temperature = nullptr;
    QLabel* Viscosite = nullptr;
    QLabel* Refus = nullptr;
    double m_reynolds = 0;
    bool m_temperatureTyped = false;
};
