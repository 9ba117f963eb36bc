#pragma once

#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// How the numbers of the collection are read. The file is SQLite's, which another program may
// have written: a coordinate or a characteristic may hold a text, a BLOB, NULL or an infinite
// value. Such a value is missing, never 0: the drawing leaves the point out, and the commands
// that use an outline refuse the profile, naming its first such point.
namespace PointValues {

// The value as a number: an integer or a finite real; nothing for anything else.
std::optional<double> number(const QVariant& value);
// The value itself when it is a number, an empty (null) value otherwise.
QVariant numberOrEmpty(const QVariant& value);

// A point as stored, its coordinates as SQLite gave them.
struct StoredPoint
{
    QVariant x, y;
};

// Why the outline of a profile cannot be used, or an empty string when it can: its first point
// with a value that is not a number ("Point 3 de NACA 2412 : X n'est pas un nombre"), or fewer
// than 3 distinct points ("NACA 2412 : moins de 3 points distincts"). A profile without points
// is left to the commands, which say so in their own words.
QString problem(const QString& name, const QVector<StoredPoint>& points);

// The points that are numbers, in their order (those that are not are left out).
QVector<QPointF> readable(const QVector<StoredPoint>& points);

} // namespace PointValues
