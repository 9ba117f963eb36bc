#pragma once

#include <QColor>

// Colours as whole numbers: red + 256 * green + 65536 * blue.
namespace Colours {

inline constexpr int Black = 0;
inline constexpr int DarkRed = 192;
inline constexpr int Red = 255;
inline constexpr int Green = 65280;
inline constexpr int Yellow = 65535;

// The colours of the profiles drawn over each other ("Surimpression"), in the order they are
// given: clear of the black background, of the red grid and marker and of each other. The first
// is the outline's own green.
inline constexpr int Overlay[] = {
    Green,
    Yellow,
    255 * 65536 + 255 * 256,    // cyan
    255 + 255 * 65536,          // magenta
    255 + 128 * 256,            // orange
    80 + 144 * 256 + 255 * 65536, // sky blue
    255 + 255 * 256 + 255 * 65536, // white
    255 + 128 * 256 + 192 * 65536, // pink
};
inline constexpr int OverlayCount = int(sizeof(Overlay) / sizeof(Overlay[0]));

inline QColor toQColor(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline int fromQColor(const QColor& c)
{
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

} // namespace Colours
