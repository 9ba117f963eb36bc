#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The two tables of a collection file, and the one place that creates them.
namespace Schema {

inline constexpr auto FileName = "Profils.mdb";

// Fields of TYPE_PROFILS in stored order; the ten characteristics follow Nom.
QStringList typeProfilFields();
// The ten numeric characteristics, in stored order.
QStringList characteristicFields();

// Creates PROFILES and TYPE_PROFILS with their indexes in an empty database.
// Throws DbError on failure.
void create(QSqlDatabase& db);

// Creates a new collection file at path. Refuses (throws DbError) when the file exists;
// leaves no file behind when it fails.
QSqlDatabase createFile(const QString& path);

} // namespace Schema
