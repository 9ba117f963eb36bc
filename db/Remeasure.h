#pragma once

#include <QSqlDatabase>
#include <QStringList>

// Brings the measures of a collection made before up to date: Epaisseur and Courbure of every
// profile recomputed from its points, as an import measures them (AirfoilExchange::measured).
namespace Remeasure {

struct Result
{
    int measured = 0; // profiles with points and a characteristics row
    int changed = 0;  // of which Epaisseur or Courbure changed
    QStringList unmeasured; // profiles whose points cannot be measured, left as they were
};

// In one write transaction; throws DbError (WriteTransaction.h) and changes nothing on failure.
Result all(QSqlDatabase db);

} // namespace Remeasure
