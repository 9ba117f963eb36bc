#include "PointValues.h"

#include <QSet>

#include <cmath>

namespace PointValues {

std::optional<double> number(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toDouble();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        if (std::isfinite(v))
            return v;
        return std::nullopt;
    }
    default:
        // Text, BLOB, NULL: SQLite keeps a text that reads as a number as a number in a REAL
        // column, so a text here is not one.
        return std::nullopt;
    }
}

QVariant numberOrEmpty(const QVariant& value)
{
    if (value.isNull() || number(value))
        return value;
    return {};
}

QString problem(const QString& name, const QVector<StoredPoint>& points)
{
    if (points.isEmpty())
        return {};
    QSet<QPair<double, double>> distinct;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const auto x = number(points[i].x);
        const auto y = number(points[i].y);
        if (!x || !y)
            return QStringLiteral("Point %1 de %2 : %3 n'est pas un nombre")
                .arg(QString::number(i + 1), name, !x ? QStringLiteral("X") : QStringLiteral("Y"));
        distinct.insert({*x + 0.0, *y + 0.0}); // -0 and 0 are the same point
    }
    if (distinct.size() < 3)
        return QStringLiteral("%1 : moins de 3 points distincts").arg(name);
    return {};
}

QVector<QPointF> readable(const QVector<StoredPoint>& points)
{
    QVector<QPointF> out;
    out.reserve(points.size());
    for (const StoredPoint& p : points) {
        const auto x = number(p.x);
        const auto y = number(p.y);
        if (x && y)
            out.append({*x, *y});
    }
    return out;
}

} // namespace PointValues
