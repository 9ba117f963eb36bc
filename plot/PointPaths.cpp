/*
 * Builds the pieces that drawings to scale share: a Qt path through mapped points, the box holding
 * a rectangle and points, and a round scale-bar length. The functions keep no state and may be
 * called in any order.
 */
#include "PointPaths.h"

#include <algorithm>
#include <cmath>

namespace PointPaths {

QPainterPath polyline(const QVector<QPointF>& points, const QTransform& t)
{
    QPainterPath path;
    // An empty vector gives an empty path. Otherwise the first point starts the path and each
    // later point adds a line from the one before.
    for (int i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.moveTo(t.map(points[i]));
        else
            path.lineTo(t.map(points[i]));
    }
    return path;
}

QRectF boundsWith(const QVector<QPointF>& points, const QRectF& bounds)
{
    // Starting from bounds' own edges, the result always keeps bounds' corners, even for a
    // zero-size bounds at the origin.
    double x0 = bounds.left(), x1 = bounds.right(), y0 = bounds.top(), y1 = bounds.bottom();
    for (const QPointF& p : points) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

double roundLength(double wanted)
{
    // Example: wanted 37 gives power 10. Of 20, 50 and 100, only 20 is not above 37, so the result
    // is 20. For wanted 10, no step fits and 10 stays.
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    double length = power;
    for (const double step : {2.0, 5.0, 10.0}) {
        if (step * power <= wanted)
            length = step * power;
    }
    return length;
}

} // namespace PointPaths
