/*
 * Sorts polar points by angle and keeps the first of angles lying within 0.0005° of each other.
 */
#include "Polar.h"

#include <algorithm>
#include <cmath>

void sortByAlpha(QList<PolarPoint>& points)
{
    // Stable, so points at equal angles keep their input order for unique.
    std::stable_sort(points.begin(), points.end(),
                     [](const PolarPoint& a, const PolarPoint& b) { return a.alpha < b.alpha; });
    const auto sameAngle = [](const PolarPoint& a, const PolarPoint& b) {
        return std::abs(a.alpha - b.alpha) < 0.0005;
    };
    points.erase(std::unique(points.begin(), points.end(), sameAngle), points.end());
}
