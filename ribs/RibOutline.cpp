/*
 * Wraps Clipper for outlines in millimetres. Each polygon is scaled by ClipperScale and rounded to
 * integer points, offset or combined by Clipper, then scaled back. The resulting pieces are sorted
 * by absolute area, so callers can take the first as the main piece. Offsets use round joins with
 * a 1 µm arc tolerance, and booleans use the non-zero fill rule on both operands. signedArea and
 * crossings work directly on the floating-point points.
 */
#include "RibOutline.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace Ribs::detail {

namespace {

// Largest gap between a round join and its true arc, in Clipper units (1 µm).
constexpr double ArcTolerance = ClipperScale / 1000;

// Rounds to the nearest 1/10000 mm: 12.34567 mm becomes 123457 units and comes back as 12.3457 mm.
ClipperLib::Path toPath(const Polygon& polygon)
{
    ClipperLib::Path path;
    path.reserve(polygon.size());
    for (const QPointF& p : polygon)
        path.emplace_back(std::llround(p.x() * ClipperScale), std::llround(p.y() * ClipperScale));
    return path;
}

QVector<Polygon> toPolygons(const ClipperLib::Paths& paths)
{
    QVector<Polygon> polygons;
    for (const ClipperLib::Path& path : paths) {
        Polygon polygon;
        polygon.reserve(int(path.size()));
        for (const ClipperLib::IntPoint& p : path)
            polygon.append(QPointF(p.X / ClipperScale, p.Y / ClipperScale));
        polygons.append(polygon);
    }
    // Sorted by absolute area, so a piece's winding direction does not change its rank.
    std::sort(polygons.begin(), polygons.end(), [](const Polygon& a, const Polygon& b) {
        return std::abs(signedArea(a)) > std::abs(signedArea(b));
    });
    return polygons;
}

} // namespace

QVector<Polygon> shrunk(const Polygon& outline, double distance)
{
    ClipperLib::ClipperOffset offset;
    offset.ArcTolerance = ArcTolerance;
    offset.AddPath(toPath(outline), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    // A negative delta moves the outline inwards; a part narrower than twice the distance
    // disappears, and the result can be empty.
    offset.Execute(result, -distance * ClipperScale);
    return toPolygons(result);
}

Polygon grown(const Polygon& outline, double distance)
{
    ClipperLib::ClipperOffset offset;
    offset.ArcTolerance = ArcTolerance;
    offset.AddPath(toPath(outline), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    offset.Execute(result, distance * ClipperScale);
    const QVector<Polygon> pieces = toPolygons(result);
    // When the offset yields nothing, the outline comes back unchanged rather than empty.
    return pieces.isEmpty() ? outline : pieces.first();
}

namespace {

QVector<Polygon> boolean(ClipperLib::ClipType type, const Polygon& subject, const Polygon& clip)
{
    ClipperLib::Clipper clipper;
    clipper.AddPath(toPath(subject), ClipperLib::ptSubject, true);
    clipper.AddPath(toPath(clip), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    // Non-zero fill on both operands counts either winding as filled.
    clipper.Execute(type, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return toPolygons(result);
}

} // namespace

QVector<Polygon> cut(const Polygon& outline, const Polygon& clip)
{
    return boolean(ClipperLib::ctDifference, outline, clip);
}

QVector<Polygon> united(const Polygon& a, const Polygon& b)
{
    return boolean(ClipperLib::ctUnion, a, b);
}

QVector<Polygon> common(const Polygon& a, const Polygon& b)
{
    return boolean(ClipperLib::ctIntersection, a, b);
}

// Shoelace sum: the square (0,0),(1,0),(1,1),(0,1) sums to 2, giving an area of 1; an empty
// polygon gives 0.
double signedArea(const Polygon& polygon)
{
    double sum = 0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2;
}

QVector<double> crossings(const Polygon& outline, double x)
{
    QVector<double> ys;
    for (int i = 0; i < outline.size(); ++i) {
        // The division below never meets a zero width, since the edge's ends lie on opposite sides
        // of x. For example, rectangle(0,0,10,5) at x=4 gives {0, 5}, while at x=10 it gives
        // nothing.
        const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
        // Half-open on x, so that a vertex on the line counts once.
        if ((a.x() <= x) != (b.x() <= x))
            ys.append(a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    }
    std::sort(ys.begin(), ys.end());
    return ys;
}

Polygon rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace Ribs::detail
