#pragma once

#include <QStringList>
#include <QTextStream>

// profils-cli rank: the profiles ranked by a characteristic at a Reynolds number, each with the
// source of its value. Returns the exit status: 0 when ranked (an empty ranking says so on the
// error output), 1 when the collection cannot be read, 2 for a wrong command.
int rankProfiles(const QStringList& args, QTextStream& out, QTextStream& err);

// profils-cli shipped-polars: the shipped polars added to a collection made before them
// (ShippedFigures::addShipped). Returns 0 when done, 1 when the collection cannot be changed,
// 2 for a wrong command.
int addShippedPolars(const QStringList& args, QTextStream& out, QTextStream& err);

// The usage lines and the help of each.
QString rankSyntax();
QString shippedPolarsSyntax();
QString rankUsage();
QString shippedPolarsUsage();
