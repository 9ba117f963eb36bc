#pragma once

#include <QFont>

// The font of the windows' captions and buttons.
namespace CaptionFont {

// Bold 8.25 pt MS Sans Serif; where it is missing, a face of Arial's widths keeps the captions
// in their places.
inline QFont bold()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace CaptionFont
