#pragma once

#include "Colours.h"

#include <QImage>

// How many pixels of a picture have the colour (red + 256 * green + 65536 * blue).
inline int countPixels(const QImage& image, int colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += Colours::fromQColor(QColor(image.pixel(x, y))) == colour ? 1 : 0;
    }
    return n;
}
