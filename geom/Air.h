#pragma once

// The air a model flies in, for the Reynolds number of its wing: the International Standard
// Atmosphere's pressure at the altitude, the temperature (the standard one at that altitude
// unless told), Sutherland's law for the viscosity.
namespace Air {

// °C of the standard atmosphere at an altitude in metres (15 °C at sea level).
double standardTemperature(double altitude);
// kg/m³: 1.225 at sea level and 15 °C.
double density(double altitude, double temperature);
// m²/s: 1.46 × 10⁻⁵ at sea level and 15 °C.
double kinematicViscosity(double altitude, double temperature);
// Re = V · c / ν, V in m/s, c in millimetres.
double reynolds(double speed, double chordMm, double altitude, double temperature);

} // namespace Air
