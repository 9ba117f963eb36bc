#pragma once

#include <QColor>

// Colours as whole numbers: red + 256 * green + 65536 * blue.
namespace Colours {

inline constexpr int Black = 0;
inline constexpr int DarkRed = 192;
inline constexpr int Red = 255;
inline constexpr int Green = 65280;
inline constexpr int Yellow = 65535;

inline QColor toQColor(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline int fromQColor(const QColor& c)
{
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

} // namespace Colours
