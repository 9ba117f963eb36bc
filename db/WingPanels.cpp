/*
 * Gives the wing-panel table its functions through one DescriptionTable bound to
 * WingPanels::Table. Each function passes its database straight to that object, so checks, names
 * and errors are all the object's.
 */
#include "WingPanels.h"

#include "DescriptionTable.h"

namespace {

// One constant object shared by every function below, holding no state between calls.
constexpr DescriptionTable panels{WingPanels::Table,
                                  "Nom du panneau : ", DescriptionTable::FailedStep::Thrown};

} // namespace

namespace WingPanels {

bool hasTable(const QSqlDatabase& db)
{
    return panels.exists(db);
}

QStringList names(const QSqlDatabase& db)
{
    return panels.names(db);
}

std::optional<QByteArray> description(const QSqlDatabase& db, const QString& name)
{
    return panels.description(db, name);
}

void save(QSqlDatabase db, const QString& name, const QByteArray& description)
{
    panels.save(db, name, description);
}

bool remove(QSqlDatabase db, const QString& name)
{
    return panels.remove(db, name);
}

} // namespace WingPanels
