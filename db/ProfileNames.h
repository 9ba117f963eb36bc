#pragma once

#include <QString>

// The names of the collection's profiles: the reserved profile and how names compare.
namespace ProfileNames {

// The reserved profile, which cannot be deleted, renamed or edited.
QString reservedName();

// How a text is compared with the reserved name. The window's guards take only the exact
// text (capitals, accents and blanks count); a name being stored matches it whatever its
// capitals.
enum class Match { Exact, IgnoringCapitals };

bool isReserved(const QString& name, Match match = Match::Exact);

} // namespace ProfileNames
