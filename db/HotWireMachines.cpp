#include "HotWireMachines.h"

#include "DescriptionTable.h"

namespace {

// A failed read ends the rows here, where the panels' throws: the machines' reads were written so.
constexpr DescriptionTable machines{HotWireMachines::Table,
                                    "Nom de la machine : ", DescriptionTable::FailedStep::EndOfRows};

} // namespace

namespace HotWireMachines {

QStringList names(const QSqlDatabase& db)
{
    return machines.names(db);
}

std::optional<QByteArray> description(const QSqlDatabase& db, const QString& name)
{
    return machines.description(db, name);
}

void save(QSqlDatabase db, const QString& name, const QByteArray& description)
{
    machines.save(db, name, description);
}

bool remove(QSqlDatabase db, const QString& name)
{
    return machines.remove(db, name);
}

} // namespace HotWireMachines
