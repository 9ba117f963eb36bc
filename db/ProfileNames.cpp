/*
 * Defines the reserved profile's name and tests a text against it, either exactly or after
 * Database::foldName folds both texts.
 */
#include "ProfileNames.h"

#include "Database.h"

namespace ProfileNames {

QString reservedName()
{
    return QStringLiteral("Non Documenté");
}

bool isReserved(const QString& name, Match match)
{
    if (match == Match::Exact)
        return name == reservedName();
    return Database::foldName(name) == Database::foldName(reservedName());
}

} // namespace ProfileNames
