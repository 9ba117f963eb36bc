/*
 * Gives the standard-atmosphere pressure from altitude, ideal-gas density from that pressure and
 * the temperature, Sutherland's viscosity divided by that density, and from them the Reynolds
 * number.
 */
#include "Air.h"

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

double density(double altitude, double temperature)
{
    // The standard atmosphere's tropospheric pressure law.
    const double p = SeaLevelPressure * std::pow(1 - 2.25577e-5 * altitude, 5.25588);
    return p / (GasConstant * (temperature + Kelvin));
}

double kinematicViscosity(double altitude, double temperature)
{
    const double t = temperature + Kelvin;
    const double mu = 1.458e-6 * std::pow(t, 1.5) / (t + 110.4);
    return mu / density(altitude, temperature);
}

double reynolds(double speed, double chordMm, double altitude, double temperature)
{
    // The chord is turned into metres: 10 m/s on a 200 mm chord with ν = 1.46e-5 gives about 137
    // 000.
    return speed * chordMm / 1000 / kinematicViscosity(altitude, temperature);
}

} // namespace Air
