#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// The two tables of a collection file, and the one place that creates them.
namespace Schema {

inline constexpr auto FileName = "Profils.mdb";

// Fields of TYPE_PROFILS in stored order; the ten characteristics follow Nom.
QStringList typeProfilFields();
// The ten numeric characteristics, in stored order.
QStringList characteristicFields();

// Creates PROFILES and TYPE_PROFILS with their indexes in an empty database.
// Throws DbError on failure.
void create(const QSqlDatabase& db);

// Builds a new collection file at path: the tables, then what fill stores in them. The file is
// built beside path under a temporary name and moved into place whole, so that a build that
// fails, or a process killed at any moment, leaves no file at path or a complete one. Refuses
// (throws DbError) when a file is at path, also one that appears while the build runs.
void buildFile(const QString& path, const std::function<void(const QSqlDatabase&)>& fill = {});

// Builds an empty collection at path (as buildFile) and opens it.
QSqlDatabase createFile(const QString& path);

} // namespace Schema
