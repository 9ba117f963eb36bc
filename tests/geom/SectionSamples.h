#pragma once

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QRegularExpression>
#include <QString>
#include <QVector>

#include <cmath>
#include <numbers>

// Sections for the geometry tests: NACA four-digit sections from their equations and the airfoil
// files of tests/data/selig.
namespace SectionSamples {

// Half-thickness of a NACA four-digit section of thickness t at x (NACA Report 824).
inline double nacaHalfThickness(double t, double x)
{
    return 5 * t *
           (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
            0.1015 * std::pow(x, 4));
}

// "2412" and the like, cosine spacing, perSurface points on each surface, Selig order.
inline QVector<QPointF> naca(const QString& digits, int perSurface = 81)
{
    const double m = digits.mid(0, 1).toInt() / 100.0, p = digits.mid(1, 1).toInt() / 10.0;
    const double t = digits.mid(2, 2).toInt() / 100.0;
    QVector<QPointF> upper, lower;
    for (int i = 0; i < perSurface; ++i) {
        const double x = (1 - std::cos(std::numbers::pi * i / (perSurface - 1))) / 2;
        double yc = 0, slope = 0;
        if (m > 0) {
            const double q = x < p ? p : 1 - p;
            yc = m / (q * q) * (x < p ? 2 * p * x - x * x : 1 - 2 * p + 2 * p * x - x * x);
            slope = 2 * m / (q * q) * (p - x);
        }
        const double yt = nacaHalfThickness(t, x), theta = std::atan(slope);
        upper.append({x - yt * std::sin(theta), yc + yt * std::cos(theta)});
        lower.append({x + yt * std::sin(theta), yc - yt * std::cos(theta)});
    }
    QVector<QPointF> loop(upper.rbegin(), upper.rend());
    loop.append(lower.mid(1));
    return loop;
}

inline QString dataFolder()
{
    return QStringLiteral(PROFILS_TEST_DATA);
}

// The points of a coordinate file: every line that starts with two numbers (names, headers and
// blank lines are left out).
inline QVector<QPointF> readPoints(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QVector<QPointF> points;
    static const QRegularExpression space("\\s+");
    for (const QString& line : QString::fromLatin1(file.readAll()).split('\n')) {
        const QStringList parts = line.trimmed().split(space);
        bool okX = false, okY = false;
        const double x = parts.value(0).toDouble(&okX), y = parts.value(1).toDouble(&okY);
        if (okX && okY)
            points.append({x, y});
    }
    return points;
}

// A section by name: "NACA 0012" from the equations, anything else a file of tests/data/selig.
inline QVector<QPointF> section(const QString& name)
{
    if (name.startsWith("NACA "))
        return naca(name.mid(5));
    return readPoints(dataFolder() + "/selig/" + name + ".dat");
}

// Largest distance between corresponding points; infinity when the counts differ.
inline double largestShift(const QVector<QPointF>& a, const QVector<QPointF>& b)
{
    if (a.size() != b.size())
        return INFINITY;
    double worst = 0;
    for (int i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::hypot(a[i].x() - b[i].x(), a[i].y() - b[i].y()));
    return worst;
}

} // namespace SectionSamples
