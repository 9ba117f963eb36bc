#pragma once

#include <QString>

// What a profile's name may be, for every way a name comes in: typed for a new profile or a
// rename, or read from an airfoil file.
namespace NameRules {

// Longest name, in characters (Unicode code points), blanks around it not counted.
inline constexpr int MaximumLength = 255;

// Why name cannot name a profile, or an empty string when it can. Blanks around it are not
// part of the name (it is stored trimmed). Control characters are refused, the tab included:
// a name is shown on one line, in lists and titles, and written alone on the first line of an
// exported file, where a tab would read as a blank.
QString whyRefused(const QString& name);

// True when this line, first in an airfoil file, would not read back as a name but as
// coordinates ("1 2", "9.0 2.0", "1.0 ......") or as an XFoil comment ("# ..."). Such names are
// allowed: export writes them between double quotes, which the reader takes off.
bool readsAsData(const QString& line);

} // namespace NameRules
