/*
 * Turns a wing panel's root and tip sections into hot-wire paths for a foam core. Each end outline
 * is grown by half its kerf, cut into upper and lower surfaces, and both surfaces on both faces
 * are resampled to one shared point count, so that point i of the root path pairs with point i of
 * the tip path. The paired paths are ordered from entry edge to entry edge, placed in the block,
 * projected along the wire onto the two tower planes, checked against the axes' travel, and given
 * a feed per move. Every refusal throws a RibError naming the field at fault.
 */
#include "CoreCut.h"

#include "Decimal.h"
#include "RibError.h"

#include <polyclipping/clipper.hpp>

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Foam {

namespace {

using Polygon = QVector<QPointF>;

// Clipper works on integers: units per millimetre, and how far a round join may depart from its arc.
constexpr double ClipperScale = 10000;
// Ten Clipper units, so a round join departs from its arc by at most 0.001 mm.
constexpr double ArcTolerance = ClipperScale / 1000;
// A wire burns a few tenths to a couple of millimetres; more is a typing error.
constexpr double MaximumKerf = 5;
// Bounds of the points on each surface, whatever the step gives.
constexpr int FewestPoints = 40;
// The upper bound on points per surface, applied by the clamp in coreCut whatever the path step
// gives.
constexpr int MostPoints = 20000;

[[noreturn]] void refuse(const QString& field, const QString& message)
{
    throw Ribs::RibError(field, message);
}

QString mm(double value)
{
    return Decimal::brief(value) + QStringLiteral(" mm");
}

// What the program worked out, to a tenth: more would be noise to the builder.
QString tenth(double value)
{
    // For example, 12.345 becomes 123.45, which rounds to 123 and is shown as 12.3.
    return Decimal::brief(std::round(value * 10) / 10) + QStringLiteral(" mm");
}

void requireRange(const QString& field, const QString& label, double value, double low, double high,
                  bool lowIncluded)
{
    // lowIncluded decides whether the lower bound itself passes: a kerf of 0 is accepted, but a
    // tower distance of 0 is not.
    const bool above = lowIncluded ? value >= low : value > low;
    // A NaN fails both comparisons, so it is refused along with any value outside the range.
    if (!(above && value <= high) || !std::isfinite(value)) {
        refuse(field, QStringLiteral("%1 %2 : doit être %3 %4 et au plus %5")
                          .arg(label, mm(value), lowIncluded ? QStringLiteral("d'au moins")
                                                             : QStringLiteral("supérieure à"),
                               mm(low), mm(high)));
    }
}

void checkMachine(const HotWireMachine& m, double span)
{
    const QString letters = QStringLiteral("XYZABCUVW");
    // Exactly four letters, each from the list and each found first at its own index, so no letter
    // repeats: "XYUV" passes, and "XYXV" fails at index 2 because indexOf finds its X at index 0.
    bool axesOk = m.axes.size() == 4;
    for (int i = 0; axesOk && i < 4; ++i)
        axesOk = letters.contains(m.axes[i]) && m.axes.indexOf(m.axes[i]) == i;
    if (!axesOk) {
        refuse(QStringLiteral("axes"),
               QStringLiteral("Axes « %1 » : il faut quatre lettres différentes parmi X, Y, Z, A, B, C, U, V "
                              "et W, la tour de l'emplanture d'abord")
                   .arg(m.axes));
    }
    // limits[i] belongs to axes[i]; checkLimits reads them as first tower x and y, then second
    // tower x and y.
    if (m.limits.size() != 4)
        refuse(QStringLiteral("limits"), QStringLiteral("Courses des axes : il en faut une par axe"));
    for (int i = 0; i < 4; ++i) {
        const AxisTravel& t = m.limits[i];
        if (!(t.low < t.high) || !std::isfinite(t.low) || !std::isfinite(t.high)) {
            refuse(QStringLiteral("limits"),
                   QStringLiteral("Course de l'axe %1 : de %2 à %3 : le minimum doit être inférieur au maximum")
                       .arg(m.axes[i])
                       .arg(Decimal::brief(t.low), mm(t.high)));
        }
    }
    // The tower distance is checked first because it is the upper bound for the root face just
    // below.
    requireRange(QStringLiteral("towerDistance"), QStringLiteral("Distance entre les tours"), m.towerDistance,
                 0, 1e5, false);
    requireRange(QStringLiteral("rootFace"), QStringLiteral("Face du bloc"), m.rootFace, 0, m.towerDistance,
                 false);
    // The block must end strictly before the second tower: with a root face at 100, a span of 800
    // and towers 900 apart, 900 is not below 900, so it is refused.
    if (!(m.rootFace + span < m.towerDistance)) {
        refuse(QStringLiteral("rootFace"),
               QStringLiteral("Face du bloc à %1 de la première tour : le bloc de %2 d'envergure finirait à "
                              "%3, au-delà de la seconde tour (%4)")
                   .arg(mm(m.rootFace), mm(span), mm(m.rootFace + span), mm(m.towerDistance)));
    }
    // Besides being positive, the feed is capped at 1e5 and must be finite.
    if (!(m.feed > 0) || !std::isfinite(m.feed) || m.feed > 1e5)
        refuse(QStringLiteral("feed"),
               QStringLiteral("Vitesse de coupe %1 mm/min : doit être supérieure à 0").arg(Decimal::brief(m.feed)));
    requireRange(QStringLiteral("kerfRoot"), QStringLiteral("Trait de coupe à l'emplanture"), m.kerfRoot, 0,
                 MaximumKerf, true);
    requireRange(QStringLiteral("kerfTip"), QStringLiteral("Trait de coupe au saillant"), m.kerfTip, 0,
                 MaximumKerf, true);
    requireRange(QStringLiteral("leadIn"), QStringLiteral("Entrée du fil"), m.leadIn, 0, 1000, false);
    requireRange(QStringLiteral("block"), QStringLiteral("Marge du bloc"), m.blockMargin, 0, 1000, true);
    // A block length or height of 0 passes here; coreCut then works the size out from the paths.
    for (const auto& [value, label] : {std::pair{m.blockLength, QStringLiteral("Longueur du bloc")},
                                       std::pair{m.blockHeight, QStringLiteral("Hauteur du bloc")}})
        requireRange(QStringLiteral("block"), label, value, 0, 1e5, true);
    // The block's position may be any finite number, negative ones included.
    for (const double value : {m.blockFront, m.blockBottom}) {
        if (!std::isfinite(value))
            refuse(QStringLiteral("block"), QStringLiteral("Place du bloc : n'est pas un nombre"));
    }
}

// Millimetres are rounded to integer units: 1.23456 mm becomes 12346.
ClipperLib::Path toPath(const Polygon& polygon)
{
    ClipperLib::Path path;
    for (const QPointF& p : polygon)
        path.push_back({ClipperLib::cInt(std::llround(p.x() * ClipperScale)),
                        ClipperLib::cInt(std::llround(p.y() * ClipperScale))});
    return path;
}

// Shoelace sum, positive for a counterclockwise loop when y points up: the unit square (0,0),
// (1,0), (1,1), (0,1) sums to 2, which gives an area of 1.
double signedArea(const Polygon& p)
{
    double area = 0;
    for (int i = 0, j = int(p.size()) - 1; i < p.size(); j = i++)
        area += p[j].x() * p[i].y() - p[i].x() * p[j].y();
    return area / 2;
}

// The outline moved out by `distance`, round joins: every point of it that far from the outline.
// Counterclockwise.
Polygon grown(const Polygon& outline, double distance)
{
    Polygon result = outline;
    // With no kerf, the outline is kept as given but still loses a repeated closing point and is
    // turned counterclockwise below.
    if (distance > 0) {
        ClipperLib::ClipperOffset offset;
        offset.ArcTolerance = ArcTolerance;
        offset.AddPath(toPath(outline), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths paths;
        offset.Execute(paths, distance * ClipperScale);
        // The offset can return several loops; only the one with the largest absolute area is kept
        // as the wire path.
        const auto largest = std::max_element(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
            return std::abs(ClipperLib::Area(a)) < std::abs(ClipperLib::Area(b));
        });
        result.clear();
        for (const ClipperLib::IntPoint& p : *largest)
            result.append({double(p.X) / ClipperScale, double(p.Y) / ClipperScale});
    }
    // The loop holds each point once, which surfacesOf relies on when it walks the loop modulo its
    // size.
    if (!result.isEmpty() && result.first() == result.last())
        result.removeLast();
    if (signedArea(result) < 0)
        std::reverse(result.begin(), result.end());
    return result;
}

double lengthOf(const Polygon& line)
{
    double length = 0;
    for (int i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    return length;
}

// count + 1 points along the line, evenly by length, both ends kept.
Polygon resampled(const Polygon& line, int count)
{
    const double total = lengthOf(line);
    Polygon out{line.first()};
    int segment = 1;
    double before = 0; // length up to line[segment - 1]
    for (int k = 1; k < count; ++k) {
        const double at = total * k / count;
        double piece = QLineF(line[segment - 1], line[segment]).length();
        // Skips whole segments that end before the target length; the bound on segment stops
        // rounding from running past the last segment.
        while (before + piece < at && segment < line.size() - 1) {
            before += piece;
            ++segment;
            piece = QLineF(line[segment - 1], line[segment]).length();
        }
        // A zero-length segment yields its start point. As an example, (0,0), (1,0), (3,0) with a
        // count of 3 gives (0,0), (1,0), (2,0), (3,0).
        const double t = piece > 0 ? std::clamp((at - before) / piece, 0.0, 1.0) : 0;
        out.append(line[segment - 1] + t * (line[segment] - line[segment - 1]));
    }
    out.append(line.last());
    return out;
}

// A face's kerf path cut at its edges: the upper surface from the trailing edge to the leading
// edge, the lower from the leading edge back, as the counterclockwise loop runs.
struct Surfaces
{
    Polygon upper;
    Polygon lower;
};

Surfaces surfacesOf(Polygon loop, const Ribs::Rib& rib)
{
    // u is the projection on the chord direction, scaled by the chord's length. aft and fore are
    // the first points with the largest and the smallest u.
    const QPointF along = rib.trailingEdge - rib.leadingEdge;
    const auto u = [&](const QPointF& p) { return QPointF::dotProduct(p, along); };
    int aft = 0, fore = 0;
    for (int i = 1; i < loop.size(); ++i) {
        if (u(loop[i]) > u(loop[aft]))
            aft = i;
        if (u(loop[i]) < u(loop[fore]))
            fore = i;
    }
    // A blunt trailing edge is a face square to the chord: the wire meets it at its middle, so that
    // both faces reach their trailing edges together however their corners fall.
    const int n = int(loop.size());
    // Because u carries the chord's length as a factor, this tolerance amounts to 0.005 outline
    // units measured along the chord.
    const double tolerance = 0.005 * std::sqrt(QPointF::dotProduct(along, along));
    int first = aft, last = aft;
    // The walk goes backward from the aftmost point over points within that tolerance, and stops
    // before it comes round to aft again.
    while (u(loop[(first - 1 + n) % n]) >= u(loop[aft]) - tolerance && (first - 1 + n) % n != aft)
        first = (first - 1 + n) % n;
    // The walk goes forward in the same way, and stops before it reaches first, so the run never
    // covers the loop twice.
    while (u(loop[(last + 1) % n]) >= u(loop[aft]) - tolerance && (last + 1) % n != first)
        last = (last + 1) % n;
    // A run of more than one point is a blunt face; a sharp trailing edge keeps aft as it is.
    if (first != last) {
        // The loop turned to begin with the face, and the face's middle put in as a point of its own.
        std::rotate(loop.begin(), loop.begin() + first, loop.end());
        // After the rotation, the face occupies indices 0 to count - 1.
        const int count = (last - first + n) % n + 1;
        const double half = lengthOf(loop.mid(0, count)) / 2;
        double before = 0;
        int k = 1;
        // The walk finds the segment where half the face's length falls, without going past the
        // face's last segment.
        while (k < count - 1 && before + QLineF(loop[k - 1], loop[k]).length() < half) {
            before += QLineF(loop[k - 1], loop[k]).length();
            ++k;
        }
        const double piece = QLineF(loop[k - 1], loop[k]).length();
        const QPointF middle = loop[k - 1] + (piece > 0 ? (half - before) / piece : 0) * (loop[k] - loop[k - 1]);
        loop.insert(k, middle);
        // Inserting the middle point shifts the later indices, so aft becomes the new point and
        // fore is searched again.
        aft = k;
        fore = 0;
        for (int i = 1; i < loop.size(); ++i) {
            if (u(loop[i]) < u(loop[fore]))
                fore = i;
        }
    }
    Surfaces s;
    const int size = int(loop.size());
    // Upper runs from aft to fore, wrapping; lower runs from fore back to aft. Both include their
    // end points, so the two surfaces share them.
    for (int i = aft;; i = (i + 1) % size) {
        s.upper.append(loop[i]);
        if (i == fore)
            break;
    }
    for (int i = fore;; i = (i + 1) % size) {
        s.lower.append(loop[i]);
        if (i == aft)
            break;
    }
    return s;
}

Polygon reversed(Polygon line)
{
    std::reverse(line.begin(), line.end());
    return line;
}

// Entry edge to entry edge, in the order the machine asks for.
Polygon ordered(const Surfaces& s, const HotWireMachine& m)
{
    Polygon first, second;
    if (m.entry == EntryEdge::TrailingEdge) {
        // From the trailing edge: upper first gives upper then lower; otherwise the lower surface
        // reversed, then the upper reversed. The leading-edge branch mirrors this.
        first = m.upperFirst ? s.upper : reversed(s.lower);
        second = m.upperFirst ? s.lower : reversed(s.upper);
    } else {
        first = m.upperFirst ? reversed(s.upper) : s.lower;
        second = m.upperFirst ? reversed(s.lower) : s.upper;
    }
    // The second surface's first point repeats the first surface's last point, so it is dropped:
    // two surfaces of count + 1 points give 2·count + 1.
    return first + second.mid(1);
}

// The way past the travel's ends, and by how much: the farthest of all.
void checkLimits(const CoreCut& cut, const HotWireMachine& m)
{
    // Only overruns beyond 0 count, and the message kept is the one for the largest overrun.
    double worst = 0;
    QString message;
    for (int i = 0; i < cut.firstTower.size(); ++i) {
        const double values[4] = {cut.firstTower[i].x(), cut.firstTower[i].y(), cut.secondTower[i].x(),
                                  cut.secondTower[i].y()};
        for (int a = 0; a < 4; ++a) {
            const AxisTravel& t = m.limits[a];
            const double over = std::max(values[a] - t.high, t.low - values[a]);
            if (over > worst) {
                worst = over;
                const bool high = values[a] > t.high;
                message = QStringLiteral("Le noyau ne tient pas dans la course de la machine : l'axe %1 irait à "
                                         "%2, %3 %4 de sa course (%5)")
                              .arg(m.axes[a])
                              .arg(tenth(values[a]), tenth(over),
                                   high ? QStringLiteral("au-delà de la fin") : QStringLiteral("en deçà du début"),
                                   mm(high ? t.high : t.low));
            }
        }
    }
    // Within a rounding of the written coordinates, the travel holds.
    if (worst > 0.0005)
        refuse(QStringLiteral("limits"), message);
}

} // namespace

QVector<Ribs::Rib> coreSections(const Ribs::WingPanel& panel, const Ribs::PanelSections& sections)
{
    // A copy of the panel's end data asking ribSet for two ribs; each rib is then shifted aft by
    // its sweep offset so that both ends share one frame.
    Ribs::WingPanel ends;
    ends.rootProfile = panel.rootProfile;
    ends.tipProfile = panel.tipProfile;
    ends.rootChord = panel.rootChord;
    ends.tipChord = panel.tipChord;
    ends.span = panel.span;
    ends.ribCount = 2;
    ends.sweep = panel.sweep;
    ends.washout = panel.washout;
    ends.washoutAxis = panel.washoutAxis;
    ends.sheeting = panel.sheeting;
    QVector<Ribs::Rib> ribs = Ribs::ribSet(ends, sections);
    for (Ribs::Rib& rib : ribs) {
        const QPointF aft(rib.sweepOffset, 0);
        for (QVector<QPointF>* loop : {&rib.outline, &rib.section}) {
            for (QPointF& p : *loop)
                p += aft;
        }
        rib.leadingEdge += aft;
        rib.trailingEdge += aft;
    }
    return ribs;
}

CoreCut coreCut(const Ribs::WingPanel& panel, const Ribs::PanelSections& sections, const HotWireMachine& m)
{
    // The sections are built before the machine is checked; either step may throw.
    const QVector<Ribs::Rib> ends = coreSections(panel, sections);
    checkMachine(m, panel.span);

    const double kerfs[2] = {m.kerfRoot, m.kerfTip};
    Polygon paths[2];
    Surfaces surfaces[2];
    double longest = 0;
    for (int f = 0; f < 2; ++f) {
        // The wire's centre runs half a burn width outside the outline, so a 1 mm kerf is offset
        // by 0.5 mm.
        paths[f] = grown(ends[f].outline, kerfs[f] / 2);
        surfaces[f] = surfacesOf(paths[f], ends[f]);
        longest = std::max({longest, lengthOf(surfaces[f].upper), lengthOf(surfaces[f].lower)});
    }
    // One count taken from the longest surface of either face keeps all four surfaces the same
    // size. Fewer than 40 steps are raised to 40.
    const int count = std::clamp(int(std::ceil(longest / PathStep)), FewestPoints, MostPoints);
    for (Surfaces& s : surfaces) {
        s.upper = resampled(s.upper, count);
        s.lower = resampled(s.lower, count);
    }

    // The block's side holds both faces' paths, a margin ahead and below (and aft and above unless
    // its size is given).
    double xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
    for (const Polygon& path : paths) {
        for (const QPointF& p : path) {
            xMin = std::min(xMin, p.x());
            xMax = std::max(xMax, p.x());
            yMin = std::min(yMin, p.y());
            yMax = std::max(yMax, p.y());
        }
    }
    const double margin = m.blockMargin;
    const double needLength = xMax - xMin + 2 * margin, needHeight = yMax - yMin + 2 * margin;
    // The block's given sizes are the builder's own measures; a hundredth short is a rounding.
    const auto checkSize = [](double given, double needed, const QString& label) {
        // A given size of 0 means the size is worked out. One short by more than 0.01 is refused:
        // a block of 149.9 fails where 150.004 is needed, but 150 passes.
        if (given > 0 && given < needed - 0.01) {
            refuse(QStringLiteral("block"), QStringLiteral("%1 %2 : les noyaux en demandent %3 avec les marges")
                                                .arg(label, mm(given), tenth(needed)));
        }
    };
    checkSize(m.blockLength, needLength, QStringLiteral("Longueur du bloc"));
    checkSize(m.blockHeight, needHeight, QStringLiteral("Hauteur du bloc"));
    const double length = m.blockLength > 0 ? m.blockLength : needLength;
    const double height = m.blockHeight > 0 ? m.blockHeight : needHeight;
    // The shift moves the paths' lowest x and y to a margin inside the block's front and bottom.
    const QPointF shift(m.blockFront + margin - xMin, m.blockBottom + margin - yMin);

    CoreCut cut;
    cut.block = QRectF(m.blockFront, m.blockBottom, length, height);
    const double near = m.rootFace, far = m.rootFace + panel.span;
    const bool trailingFirst = m.entry == EntryEdge::TrailingEdge;
    // The wire starts leadIn outside the block on the entry side, at the height of the path's
    // first point, and the path ends back at that start.
    const double startX = trailingFirst ? m.blockFront + length + m.leadIn : m.blockFront - m.leadIn;
    FaceCut* faces[2] = {&cut.root, &cut.tip};
    for (int f = 0; f < 2; ++f) {
        FaceCut& face = *faces[f];
        face.profile = f == 0 ? panel.rootProfile : panel.tipProfile;
        face.chord = ends[f].chord;
        face.kerf = kerfs[f];
        // The root face is the near one unless the machine is mirrored.
        face.distance = (f == 0) != m.mirror ? near : far;
        for (const QPointF& p : ends[f].outline)
            face.section.append(p + shift);
        face.section.append(face.section.first());
        Polygon path = ordered(surfaces[f], m);
        for (QPointF& p : path)
            p += shift;
        face.pathLength = lengthOf(path);
        const QPointF start(startX, path.first().y());
        face.path = Polygon{start} + path + Polygon{start};
    }
    // Index 0 is the start, 1 is the entry edge, and 1 + count is the far edge, where the second
    // surface begins.
    cut.entryIndex = 1;
    cut.leadingEdgeIndex = trailingFirst ? 1 + count : 1;
    cut.trailingEdgeIndex = trailingFirst ? 1 : 1 + count;

    // The wire through the two faces' points, met with the towers' planes.
    const double zRoot = cut.root.distance, zTip = cut.tip.distance;
    // Both paths have the same size, 2·count + 3 points, so each pair (r, t) is one wire position,
    // interpolated in z to the towers at 0 and at towerDistance.
    for (int i = 0; i < cut.root.path.size(); ++i) {
        const QPointF r = cut.root.path[i], t = cut.tip.path[i];
        const auto at = [&](double z) { return r + (t - r) * ((z - zRoot) / (zTip - zRoot)); };
        cut.firstTower.append(at(0));
        cut.secondTower.append(at(m.towerDistance));
    }
    checkLimits(cut, m);

    // Controllers read F as the speed along all the axes of a move together; the face that moves
    // farther is to go at the feed, so the move's F is the feed scaled by the axes' length over
    // that face's.
    cut.feeds.append(0);
    for (int i = 1; i < cut.root.path.size(); ++i) {
        const double face = std::max(QLineF(cut.root.path[i - 1], cut.root.path[i]).length(),
                                     QLineF(cut.tip.path[i - 1], cut.tip.path[i]).length());
        const QPointF a = cut.firstTower[i] - cut.firstTower[i - 1];
        const QPointF b = cut.secondTower[i] - cut.secondTower[i - 1];
        const double axes = std::sqrt(QPointF::dotProduct(a, a) + QPointF::dotProduct(b, b));
        // If the faster face moves 1 mm while the four axes together move 1.2 mm, F is 1.2 times
        // the feed. A move of zero length on both faces takes the plain feed.
        cut.feeds.append(face > 0 ? m.feed * axes / face : m.feed);
        cut.length += face;
    }
    // Minutes of cutting, as the feed is in mm per minute and the length counts only the faster
    // face's moves.
    cut.minutes = cut.length / m.feed;
    return cut;
}

} // namespace Foam
