// The steps that make one rib: the sheeting taken off, carried on to the stocks, the cuts made, the
// holes laid in and the ticks marked.

#include "RibMaker.h"

#include "Decimal.h"
#include "RibMessages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Ribs::detail {

namespace {

// Pieces smaller than this (mm²) are the integer grid's rounding where a cut grazes the outline,
// not material.
constexpr double Dust = 0.01;
// How far a cutting rectangle reaches past the outline, mm.
constexpr double Overreach = 1;
// A hole smaller than this (its diameter, or a slot's height) saves nothing worth the cut.
constexpr double SmallestHole = 3;
// Points on a round hole's circle: the polygon stays within 2 µm of a 10 mm circle.
constexpr int CircleSegments = 64;
// Clearance between a foot and a cut in the rib's underside.
constexpr double FootClearance = 1;
// Length of the ticks marking the spar's faces and where the skins begin to be thinned.
constexpr double TickLength = 2;

// The mean line at x (fraction of chord), straight between the stations as the outline is.
double meanLineAt(const Geom::Surfaces& s, double x)
{
    // Needs at least two stations with x increasing. The segment index is clamped to 1..n-1, so an
    // x outside the stations extends the first or last segment: with stations 0, 0.5 and 1, x =
    // 0.25 gives k = 1 and t = 0.5, and x = 1 gives k = 2 and t = 1.
    const int n = int(s.x.size());
    const int k = std::clamp(int(std::upper_bound(s.x.begin(), s.x.end(), x) - s.x.begin()), 1, n - 1);
    const double t = (x - s.x[k - 1]) / (s.x[k] - s.x[k - 1]);
    const auto at = [&](const QVector<double>& y) { return y[k - 1] + t * (y[k] - y[k - 1]); };
    return (at(s.upper) + at(s.lower)) / 2;
}

} // namespace

// Takes the sheeting's thickness off the whole outline and keeps the first piece the shrink gives.
Polygon RibMaker::sheeted(const Polygon& outline) const
{
    const double sheeting = m_panel.sheeting;
    if (sheeting == 0)
        return outline;
    double thickest = 0;
    for (int k = 0; k < m_section.x.size(); ++k)
        thickest = std::max(thickest, (m_section.upper[k] - m_section.lower[k]) * m_chord);
    if (2 * sheeting >= thickest) {
        refuse("sheeting", QString("Coffrage %1 : plus de la moitié de l'épaisseur de la nervure %2 "
                                   "(%3 au plus épais)")
                               .arg(mm(sheeting), m_number, tenth(thickest) + " mm"));
    }
    const QVector<Polygon> pieces = detail::shrunk(outline, sheeting);
    // The shrink may come back empty, or as a sliver under Dust, when the outline is too thin to
    // hold the sheeting.
    if (pieces.isEmpty() || std::abs(detail::signedArea(pieces.first())) < Dust) {
        refuse("sheeting",
               QString("Coffrage %1 : ne laisse rien de la nervure %2").arg(mm(sheeting), m_number));
    }
    return pieces.first();
}

QVector<Cut> RibMaker::cuts(const Polygon& rib) const
{
    // The bounding box of the sheeted rib decides which stock cuts reach it and where notches may
    // go.
    double xMin = rib.first().x(), xMax = xMin, yMin = rib.first().y(), yMax = yMin;
    for (const QPointF& p : rib) {
        xMin = std::min(xMin, p.x());
        xMax = std::max(xMax, p.x());
        yMin = std::min(yMin, p.y());
        yMax = std::max(yMax, p.y());
    }
    QVector<Cut> cuts;
    const StockCutout& le = m_panel.leadingEdgeStock;
    const StockCutout& te = m_panel.trailingEdgeStock;
    // Together the stocks must leave some chord: 20 and 30 mm stocks on a 50 mm chord are refused,
    // reported on the trailing field when that stock has width.
    if (le.width + te.width >= m_chord) {
        const QString field = te.width > 0 ? "trailingEdgeStock" : "leadingEdgeStock";
        QString what;
        if (le.width > 0 && te.width > 0) {
            what = QString("Découpes de bord d'attaque et de fuite : %1 + %2 de large")
                       .arg(Decimal::brief(le.width), mm(te.width));
        } else {
            what = QString("Découpe de bord %1 : largeur %2")
                       .arg(le.width > 0 ? "d'attaque" : "de fuite", mm(le.width + te.width));
        }
        refuse(field,
               QString("%1 : la nervure %2 n'a que %3 mm de corde").arg(what, m_number, tenth(m_chord)));
    }
    // A stock cut is made only when its face lies inside the rib's span, and it reaches Overreach
    // past the rib's end so that no sliver stays.
    if (le.width > xMin) {
        cuts.append({"leadingEdgeStock", "Découpe de bord d'attaque", stockSection(false, xMin - Overreach)});
    }
    if (te.width > 0 && m_chord - te.width < xMax) {
        cuts.append({"trailingEdgeStock", "Découpe de bord de fuite", stockSection(true, xMax + Overreach)});
    }
    for (int i = 0; i < m_panel.notches.size(); ++i) {
        const SparNotch& notch = m_panel.notches[i];
        const QString label = QString("Encoche de longeron %1").arg(i + 1);
        const double centre = notch.position * m_chord;
        const double x0 = centre - notch.width / 2, x1 = centre + notch.width / 2;
        const QVector<double> atCentre = detail::crossings(rib, centre);
        // Each notch must lie strictly inside the rib's span and meet the outline at least twice
        // at both walls and at its centre, so the crossings read below have a first and a last.
        if (!(x0 > xMin && x1 < xMax) || atCentre.size() < 2 || detail::crossings(rib, x0).size() < 2 ||
            detail::crossings(rib, x1).size() < 2) {
            refuse("notches", QString("%1 : de %2 à %3 mm de corde, hors de la nervure %4 (de %5 à %6 "
                                      "mm après coffrage)")
                                  .arg(label, tenth(x0), tenth(x1), m_number, tenth(xMin), tenth(xMax)));
        }
        // The narrowest of the notch's two walls and its centre line.
        double thinnest = INFINITY, thinnestX = centre;
        // Depth is read at the two walls and the centre only: walls of 10 and 12 mm with a centre
        // of 11 mm give 10 mm at the front wall.
        for (double x : {x0, centre, x1}) {
            const QVector<double> ys = detail::crossings(rib, x);
            if (ys.last() - ys.first() < thinnest) {
                thinnest = ys.last() - ys.first();
                thinnestX = x;
            }
        }
        // A notch cut on both faces takes its depth twice: 3 mm top and bottom needs more than 6
        // mm of rib.
        const double depth = (notch.top ? notch.depth : 0) + (notch.bottom ? notch.depth : 0);
        if (depth >= thinnest) {
            refuse("notches",
                   QString("%1 : profondeur %2%3 : la nervure %4 n'a que %5 mm d'épaisseur à %6 % "
                           "de la corde, après coffrage")
                       .arg(label, mm(notch.depth), notch.top && notch.bottom ? " dessus et dessous" : "",
                            m_number, tenth(thinnest), tenth(thinnestX / m_chord * 100)));
        }
        if (notch.top) {
            // Both walls are cut to the depth measured from the centre's crossing, so the notch
            // floor is flat.
            cuts.append({"notches", label + " (dessus)",
                         detail::rectangle(x0, atCentre.last() - notch.depth, x1, yMax + Overreach)});
        }
        if (notch.bottom) {
            cuts.append({"notches", label + " (dessous)",
                         detail::rectangle(x0, yMin - Overreach, x1, atCentre.first() + notch.depth)});
        }
    }
    return cuts;
}

RibMaker::Face RibMaker::face(bool trailing) const
{
    const StockCutout& stock = trailing ? m_panel.trailingEdgeStock : m_panel.leadingEdgeStock;
    // The face is the stock's inner side: a 15 mm trailing stock on a 200 mm chord has it at x =
    // 185, centred on the mean line there with the stock's height.
    const double x = trailing ? m_chord - stock.width : stock.width;
    const double middle = meanLineAt(m_section, x / m_chord) * m_chord;
    return {x, middle - stock.height / 2, middle + stock.height / 2};
}

Polygon RibMaker::stockSection(bool trailing, double beyond) const
{
    const StockCutout& stock = trailing ? m_panel.trailingEdgeStock : m_panel.leadingEdgeStock;
    const Face f = face(trailing);
    // A rectangular stock runs from its face to beyond; any other shape is a triangle from the
    // face's two corners to a point on the mean line just past the section's edge.
    if (stock.shape == StockShape::Rectangle)
        return trailing ? detail::rectangle(f.x, f.low, beyond, f.high)
                        : detail::rectangle(beyond, f.low, f.x, f.high);
    // Its point a little past the section's edge, so that nothing of the edge is left between the forks.
    const double edge = trailing ? m_chord : 0;
    return {{f.x, f.low},
            {edge + (trailing ? Overreach : -Overreach), meanLineAt(m_section, edge / m_chord) * m_chord},
            {f.x, f.high}};
}

// When the rib stops short of a stock's face, it is lengthened to that face by a tapered tail kept
// within the section, so that the stock has rib to rest on.
Polygon RibMaker::carriedToStocks(Polygon rib, const Polygon& section) const
{
    for (const bool trailing : {false, true}) {
        const StockCutout& stock = trailing ? m_panel.trailingEdgeStock : m_panel.leadingEdgeStock;
        if (stock.width <= 0)
            continue;
        double xMin = rib.first().x(), xMax = xMin;
        for (const QPointF& p : rib) {
            xMin = std::min(xMin, p.x());
            xMax = std::max(xMax, p.x());
        }
        const Face f = face(trailing);
        // A rib that already reaches the face needs nothing.
        if (trailing ? xMax >= f.x : xMin <= f.x)
            continue;
        const QVector<double> skin = detail::crossings(section, f.x);
        if (skin.size() < 2)
            continue;
        // The face's height, clipped to the section's outline at that x.
        const double low = std::max(f.low, skin.first()), high = std::min(f.high, skin.last());
        // From the rib's end towards its middle, the first place as deep as the face.
        double from = trailing ? xMax : xMin, fromLow = 0, fromHigh = 0, deepest = -1;
        const double step = 0.25 * (trailing ? -1 : 1);
        // Scans in 0.25 mm steps, starting 0.01 mm inside the end. Stations without two crossings
        // are passed over, and when none is deep enough, the deepest one found is used.
        for (double x = (trailing ? xMax : xMin) + step / 25; trailing ? x > xMin : x < xMax; x += step) {
            const QVector<double> ys = detail::crossings(rib, x);
            if (ys.size() < 2)
                continue;
            const double depth = ys.last() - ys.first();
            if (depth > deepest) {
                deepest = depth;
                from = x;
                fromLow = ys.first();
                fromHigh = ys.last();
            }
            if (depth >= high - low)
                break;
        }
        if (deepest <= 0)
            continue;
        // The tail joins the rib's full depth at from to the face's clipped height. from is
        // recorded for the ticks before the tail is checked against the section, so ticks must be
        // drawn after this runs.
        const Polygon tail{{from, fromLow}, {f.x, low}, {f.x, high}, {from, fromHigh}};
        m_thinnedFrom.append(from);
        const QVector<Polygon> within = detail::common(tail, section);
        if (within.isEmpty())
            continue;
        // Only the first piece of the intersection and of the union is kept.
        const QVector<Polygon> joined = detail::united(rib, within.first());
        if (!joined.isEmpty())
            rib = joined.first();
    }
    return rib;
}

Polygon RibMaker::cutFrom(Polygon rib, const QVector<Cut>& cuts) const
{
    // Cuts apply in their order, each to what the earlier ones left. Slivers under Dust are
    // dropped before counting, so a cut that grazes the outline does not count as a split.
    for (const Cut& cut : cuts) {
        QVector<Polygon> pieces = detail::cut(rib, cut.shape);
        pieces.removeIf([](const Polygon& p) { return std::abs(detail::signedArea(p)) < Dust; });
        if (pieces.isEmpty())
            refuse(cut.field, QString("%1 : ne laisse rien de la nervure %2").arg(cut.label, m_number));
        if (pieces.size() > 1) {
            refuse(cut.field, QString("%1 : coupe la nervure %2 en %3 morceaux")
                                  .arg(cut.label, m_number)
                                  .arg(pieces.size()));
        }
        rib = pieces.first();
    }
    return rib;
}

QVector<Polygon> RibMaker::holes(const Polygon& rib) const
{
    const LighteningHoles& wanted = m_panel.lighteningHoles;
    QVector<Polygon> holes;
    if (wanted.count == 0)
        return holes;
    const QVector<Polygon> room = detail::shrunk(rib, wanted.margin);
    if (room.isEmpty())
        return holes;
    const Polygon& inside = room.first();
    double xMin = inside.first().x(), xMax = xMin;
    for (const QPointF& p : inside) {
        xMin = std::min(xMin, p.x());
        xMax = std::max(xMax, p.x());
    }
    // Half a margin here and half between the holes keeps a whole margin from the spar's and
    // the stock's faces, whatever depth the rib has there.
    double start = xMin, end = xMax;
    // Holes go only behind the rearmost notch's back wall and ahead of the trailing stock's face,
    // each half a margin away, inside the rib shrunk by the margin.
    for (const SparNotch& notch : m_panel.notches)
        start = std::max(start, notch.position * m_chord + notch.width / 2 + wanted.margin / 2);
    if (m_panel.trailingEdgeStock.width > 0)
        end = std::min(end, m_chord - m_panel.trailingEdgeStock.width - wanted.margin / 2);
    if (!(end - start > SmallestHole))
        return holes;
    // The height free over [a, b]: the highest floor and the lowest ceiling of the room.
    const auto band = [&](double a, double b) {
        double floor = -INFINITY, ceiling = INFINITY;
        for (int k = 0; k <= 16; ++k) {
            const QVector<double> ys = detail::crossings(inside, a + (b - a) * k / 16);
            if (ys.size() < 2)
                return std::pair{0.0, 0.0};
            floor = std::max(floor, ys.first());
            ceiling = std::min(ceiling, ys.last());
        }
        return std::pair{floor, ceiling};
    };
    // The span is shared evenly and each hole is inset half a margin: start 40, end 160, three
    // holes and a 6 mm margin give shares of 40 and a first hole from 43 to 77.
    const double share = (end - start) / wanted.count;
    for (int i = 0; i < wanted.count; ++i) {
        const double a = std::max(xMin, start + i * share + wanted.margin / 2);
        const double b = std::min(xMax, start + (i + 1) * share - wanted.margin / 2);
        if (!(b - a >= SmallestHole))
            continue;
        Polygon hole;
        if (wanted.shape == HoleShape::Round) {
            // The circle's own width decides the depth it needs: shrunk until the rib is as
            // deep as the circle is wide over all its width.
            const double centre = (a + b) / 2;
            double diameter = b - a, middle = 0;
            while (diameter >= SmallestHole) {
                const auto [floor, ceiling] = band(centre - diameter / 2, centre + diameter / 2);
                middle = (floor + ceiling) / 2;
                if (ceiling - floor >= diameter)
                    break;
                // Shrinks by half the shortfall, at least 0.05 mm, so the loop ends: a 34 mm
                // circle over a 20 mm band tries 27 mm next.
                diameter -= std::max(0.05, (diameter - (ceiling - floor)) / 2);
            }
            if (!(diameter >= SmallestHole))
                continue;
            hole = slot(centre, centre, middle, diameter / 2);
        } else {
            // Shortened from its thinner end while that gives it more room: a long slot is as
            // high as the rib is thin at its end.
            double bestArea = 0, from = a, to = b, floorAt = 0, ceilingAt = 0;
            // Each length, going down in 0.5 mm steps, is tried against both ends of the share.
            // The height is capped by the length, so a slot is never taller than it is long.
            for (double length = b - a; length >= SmallestHole; length -= 0.5) {
                for (const auto& [x0, x1] : {std::pair{a, a + length}, std::pair{b - length, b}}) {
                    const auto [floor, ceiling] = band(x0, x1);
                    const double height = std::min(length, ceiling - floor);
                    const double area = height * length;
                    if (height >= SmallestHole && area > bestArea) {
                        bestArea = area;
                        from = x0;
                        to = x1;
                        floorAt = floor;
                        ceilingAt = ceiling;
                    }
                }
            }
            if (bestArea == 0)
                continue;
            // Ends are rounded with half the smaller side: from 43 to 77 with floor -5 and ceiling
            // 9 gives radius 7, circle centres at 50 and 70, and y = 2.
            const double radius = std::min(to - from, ceilingAt - floorAt) / 2;
            hole = slot(from + radius, to - radius, (floorAt + ceilingAt) / 2, radius);
        }
        // The band is measured at stations: what slips between them is left out whole.
        QVector<Polygon> outside = detail::cut(hole, inside);
        outside.removeIf([](const Polygon& p) { return std::abs(detail::signedArea(p)) < Dust; });
        // A hole is kept only when no part of it larger than Dust lies outside the room.
        if (outside.isEmpty())
            holes.append(hole);
    }
    return holes;
}

QVector<QLineF> RibMaker::ticks(const Polygon& rib) const
{
    QVector<QLineF> ticks;
    const auto tick = [&](double x, bool top, bool bottom) {
        const QVector<double> ys = detail::crossings(rib, x);
        if (ys.size() < 2)
            return;
        // Ticks are at most 2 mm long and at most a third of the depth there: 4.5 mm of rib gives
        // 1.5 mm ticks.
        const double length = std::min(TickLength, (ys.last() - ys.first()) / 3);
        // Ticks point inwards from the outline.
        if (top)
            ticks.append(QLineF(x, ys.last(), x, ys.last() - length));
        if (bottom)
            ticks.append(QLineF(x, ys.first(), x, ys.first() + length));
    };
    for (const SparNotch& notch : m_panel.notches) {
        const double centre = notch.position * m_chord;
        for (const double x : {centre - notch.width / 2, centre + notch.width / 2})
            tick(x, !notch.top, !notch.bottom);
    }
    // Filled by carriedToStocks, which must run first for these ticks to appear.
    for (const double x : m_thinnedFrom)
        tick(x, true, true);
    return ticks;
}

void RibMaker::checkTabs(const Polygon& rib) const
{
    const JigTabs& tabs = m_panel.jigTabs;
    if (tabs.width == 0)
        return;
    double xMin = rib.first().x(), xMax = xMin;
    for (const QPointF& p : rib) {
        xMin = std::min(xMin, p.x());
        xMax = std::max(xMax, p.x());
    }
    for (int i = 0; i < tabs.positions.size(); ++i) {
        // A tab spans its width plus FootClearance on each side: at 0.5 of a 200 mm chord, a 10 mm
        // tab covers 94 to 106 mm.
        const double x0 = tabs.positions[i] * m_chord - tabs.width / 2 - FootClearance;
        const double x1 = tabs.positions[i] * m_chord + tabs.width / 2 + FootClearance;
        const QString label =
            QString("Pied de gabarit %1 (à %2 de la corde)").arg(i + 1).arg(percent(tabs.positions[i]));
        // Overlap of open intervals: a span that only touches the tab's span passes.
        const auto over = [&](double a, double b) { return a < x1 && b > x0; };
        for (int k = 0; k < m_panel.notches.size(); ++k) {
            const SparNotch& notch = m_panel.notches[k];
            const double centre = notch.position * m_chord;
            // Only notches cut in the underside meet a tab.
            if (notch.bottom && over(centre - notch.width / 2, centre + notch.width / 2)) {
                refuse("jigTabs", QString("%1 : sous l'encoche de longeron %2 de la nervure %3")
                                      .arg(label)
                                      .arg(k + 1)
                                      .arg(m_number));
            }
        }
        // A tab must also stay clear of the stocks, from each face out to the edge.
        if (m_panel.leadingEdgeStock.width > 0 && over(-INFINITY, face(false).x))
            refuse("jigTabs",
                   QString("%1 : sous la baguette de bord d'attaque de la nervure %2").arg(label, m_number));
        if (m_panel.trailingEdgeStock.width > 0 && over(face(true).x, INFINITY))
            refuse("jigTabs",
                   QString("%1 : sous la baguette de bord de fuite de la nervure %2").arg(label, m_number));
        if (x0 < xMin || x1 > xMax) {
            refuse("jigTabs", QString("%1 : hors de la nervure %2 (de %3 à %4 mm)")
                                  .arg(label, m_number, tenth(xMin), tenth(xMax)));
        }
    }
}

Polygon RibMaker::slot(double x0, double x1, double y, double radius)
{
    Polygon hole;
    // A right half-circle around x1 from bottom to top, then a left one around x0 from top to
    // bottom, 33 points each, so the slot's straight sides join them.
    for (int k = 0; k <= CircleSegments / 2; ++k) {
        const double a = -std::numbers::pi / 2 + std::numbers::pi * k / (CircleSegments / 2);
        hole.append({x1 + radius * std::cos(a), y + radius * std::sin(a)});
    }
    for (int k = 0; k <= CircleSegments / 2; ++k) {
        const double a = std::numbers::pi / 2 + std::numbers::pi * k / (CircleSegments / 2);
        hole.append({x0 + radius * std::cos(a), y + radius * std::sin(a)});
    }
    if (x0 == x1) {
        // The two halves meet at the top and bottom: each point once.
        hole.removeAt(CircleSegments / 2 + 1);
        hole.removeLast();
    }
    return hole;
}

} // namespace Ribs::detail
