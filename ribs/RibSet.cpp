#include "RibSet.h"

#include "Decimal.h"
#include "RibError.h"
#include "RibOutline.h"

#include "GeometryError.h"
#include "SectionGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Ribs {

using detail::Polygon;

namespace {

// More twist than this is a typing error, not a wing.
constexpr double MaximumWashout = 45;
// More ribs than this is a typing error, and no sheet would hold them.
constexpr int MaximumRibs = 1000;
// Pieces smaller than this (mm²) are the integer grid's rounding where a cut grazes the outline,
// not material.
constexpr double Dust = 0.01;
// How far a cutting rectangle reaches past the outline, mm.
constexpr double Overreach = 1;
// More lightening holes than this in one rib is a typing error.
constexpr int MaximumHoles = 20;
// A hole smaller than this (its diameter, or a slot's height) saves nothing worth the cut.
constexpr double SmallestHole = 3;
// Points on a round hole's circle: the polygon stays within 2 µm of a 10 mm circle.
constexpr int CircleSegments = 64;
// A laser's kerf is a few tenths; more is a typing error.
constexpr double MaximumKerf = 2;
// A foot shorter than this under a rib's lowest point leaves the rib lying on the board.
constexpr double ShortestFoot = 1;
// How far a foot reaches into the rib it hangs from, so that the two are one piece.
constexpr double FootOverlap = 0.5;
// Clearance between a foot and a cut in the rib's underside.
constexpr double FootClearance = 1;
// Length of the ticks marking the spar's faces and where the skins begin to be thinned.
constexpr double TickLength = 2;


QString mm(double value)
{
    return Decimal::brief(value) + " mm";
}

QString percent(double fraction)
{
    return Decimal::brief(fraction * 100) + " %";
}

// What the program measured or worked out, to a tenth: more would be noise to the builder.
QString tenth(double value)
{
    return Decimal::brief(std::round(value * 10) / 10);
}

[[noreturn]] void refuse(const QString& field, const QString& message)
{
    throw RibError(field, message);
}

void requirePositive(const QString& field, const QString& label, double value)
{
    if (!(value > 0) || !std::isfinite(value))
        refuse(field, QString("%1 %2 : doit être supérieure à 0").arg(label, mm(value)));
}

Geom::Surfaces resampled(const QString& field, const QString& label, const QString& name,
                         const QVector<QPointF>& loop)
{
    if (name.trimmed().isEmpty())
        refuse(field, label + " : aucun nom donné");
    if (loop.isEmpty())
        refuse(field, QString("%1 « %2 » : absent de la collection").arg(label, name));
    try {
        return Geom::resample(loop, SectionStations);
    } catch (const Geom::GeometryError& e) {
        QString reason = e.message();
        reason[0] = reason[0].toLower();
        refuse(field, QString("%1 « %2 » : %3").arg(label, name, reason));
    }
}

void checkStock(const QString& field, const QString& label, const StockCutout& stock)
{
    if (stock.width == 0 && stock.height == 0)
        return;
    requirePositive(field, label + " : largeur", stock.width);
    requirePositive(field, label + " : hauteur", stock.height);
}

// What can be checked before any rib is made.
void checkDescription(const WingPanel& panel)
{
    requirePositive("rootChord", "Corde d'emplanture", panel.rootChord);
    requirePositive("tipChord", "Corde de saumon", panel.tipChord);
    if (!std::isfinite(panel.sweep))
        refuse("sweep", QString("Flèche %1 : n'est pas un nombre").arg(mm(panel.sweep)));
    if (!(std::abs(panel.washout) <= MaximumWashout)) {
        refuse("washout", QString("Vrillage %1° : doit être compris entre -%2 et %2°")
                              .arg(Decimal::brief(panel.washout))
                              .arg(MaximumWashout));
    }
    if (!(panel.washoutAxis >= 0 && panel.washoutAxis <= 1)) {
        refuse("washoutAxis", QString("Axe du vrillage %1 : doit être compris entre 0 et 100 % de la corde")
                                  .arg(percent(panel.washoutAxis)));
    }
    if (!(panel.sheeting >= 0) || !std::isfinite(panel.sheeting))
        refuse("sheeting", QString("Coffrage %1 : ne peut pas être négatif").arg(mm(panel.sheeting)));
    for (int i = 0; i < panel.notches.size(); ++i) {
        const SparNotch& notch = panel.notches[i];
        const QString label = QString("Encoche de longeron %1").arg(i + 1);
        if (!(notch.position > 0 && notch.position < 1)) {
            refuse("notches", QString("%1 : position %2 : doit être comprise entre 0 et 100 % de la corde, "
                                      "bornes exclues")
                                  .arg(label, percent(notch.position)));
        }
        requirePositive("notches", label + " : largeur", notch.width);
        requirePositive("notches", label + " : profondeur", notch.depth);
        if (!notch.top && !notch.bottom)
            refuse("notches", label + " : ni dessus ni dessous");
    }
    checkStock("leadingEdgeStock", "Découpe de bord d'attaque", panel.leadingEdgeStock);
    checkStock("trailingEdgeStock", "Découpe de bord de fuite", panel.trailingEdgeStock);

    const JigTabs& tabs = panel.jigTabs;
    if (tabs.width != 0) {
        requirePositive("jigTabs", "Pieds de gabarit : largeur", tabs.width);
        if (!(tabs.board >= 0) || !std::isfinite(tabs.board)) {
            refuse("jigTabs",
                   QString("Pieds de gabarit : hauteur au-dessus du chantier %1 : ne peut pas être "
                           "négative")
                       .arg(mm(tabs.board)));
        }
        if (tabs.positions.size() < 2) {
            refuse("jigTabs",
                   QString("Pieds de gabarit : il en faut au moins 2 pour que la nervure tienne son "
                           "vrillage (%1 donné)")
                       .arg(tabs.positions.size()));
        }
        for (int i = 0; i < tabs.positions.size(); ++i) {
            if (!(tabs.positions[i] > 0 && tabs.positions[i] < 1)) {
                refuse("jigTabs",
                       QString("Pied de gabarit %1 : position %2 : doit être comprise entre 0 et 100 % "
                               "de la corde, bornes exclues")
                           .arg(i + 1)
                           .arg(percent(tabs.positions[i])));
            }
        }
    }
    const LighteningHoles& holes = panel.lighteningHoles;
    if (holes.count < 0 || holes.count > MaximumHoles) {
        refuse("lighteningHoles", QString("Évidements : nombre %1 : doit être compris entre 0 et %2")
                                      .arg(holes.count)
                                      .arg(MaximumHoles));
    }
    if (holes.count > 0)
        requirePositive("lighteningHoles", "Évidements : marge", holes.margin);
    if (!(panel.kerf >= 0 && panel.kerf <= MaximumKerf)) {
        refuse("kerf", QString("Largeur du trait de coupe %1 : doit être comprise entre 0 et %2")
                           .arg(mm(panel.kerf), mm(MaximumKerf)));
    }
}

// The section at a share of the span: both surfaces interpolated station by station, in
// fractions of the chord. Written so that the ends give each section exactly.
Geom::Surfaces blended(const Geom::Surfaces& root, const Geom::Surfaces& tip, double fraction)
{
    Geom::Surfaces s = root;
    for (int k = 0; k < s.x.size(); ++k) {
        s.upper[k] = (1 - fraction) * root.upper[k] + fraction * tip.upper[k];
        s.lower[k] = (1 - fraction) * root.lower[k] + fraction * tip.lower[k];
    }
    return s;
}

// The mean line at x (fraction of chord), straight between the stations as the outline is.
double meanLineAt(const Geom::Surfaces& s, double x)
{
    const int n = int(s.x.size());
    const int k = std::clamp(int(std::upper_bound(s.x.begin(), s.x.end(), x) - s.x.begin()), 1, n - 1);
    const double t = (x - s.x[k - 1]) / (s.x[k] - s.x[k - 1]);
    const auto at = [&](const QVector<double>& y) { return y[k - 1] + t * (y[k] - y[k - 1]); };
    return (at(s.upper) + at(s.lower)) / 2;
}

QPointF turned(QPointF p, QPointF pivot, double degrees)
{
    // Counterclockwise with y up: the nose, ahead of the pivot, goes down.
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const QPointF d = p - pivot;
    return pivot + QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
}

// One cut to make in a rib, and whom to blame when it fails.
struct Cut
{
    QString field;
    QString label;
    Polygon shape;
};

// The steps that make one rib, each refusing what it cannot build and naming the rib.
class RibMaker
{
public:
    RibMaker(const WingPanel& panel, const QString& number, const Geom::Surfaces& section, double chord)
        : m_panel(panel), m_number(number), m_section(section), m_chord(chord)
    {
    }

    // The section less the sheeting: the rib before its cuts.
    Polygon sheeted(const Polygon& outline) const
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
        if (pieces.isEmpty() || std::abs(detail::signedArea(pieces.first())) < Dust) {
            refuse("sheeting",
                   QString("Coffrage %1 : ne laisse rien de la nervure %2").arg(mm(sheeting), m_number));
        }
        return pieces.first();
    }

    // The cut-outs and notches, checked against the rib they go into.
    QVector<Cut> cuts(const Polygon& rib) const
    {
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
        if (le.width > xMin) {
            cuts.append(
                {"leadingEdgeStock", "Découpe de bord d'attaque", stockSection(false, xMin - Overreach)});
        }
        if (te.width > 0 && m_chord - te.width < xMax) {
            cuts.append(
                {"trailingEdgeStock", "Découpe de bord de fuite", stockSection(true, xMax + Overreach)});
        }
        for (int i = 0; i < m_panel.notches.size(); ++i) {
            const SparNotch& notch = m_panel.notches[i];
            const QString label = QString("Encoche de longeron %1").arg(i + 1);
            const double centre = notch.position * m_chord;
            const double x0 = centre - notch.width / 2, x1 = centre + notch.width / 2;
            const QVector<double> atCentre = detail::crossings(rib, centre);
            if (!(x0 > xMin && x1 < xMax) || atCentre.size() < 2 || detail::crossings(rib, x0).size() < 2 ||
                detail::crossings(rib, x1).size() < 2) {
                refuse("notches", QString("%1 : de %2 à %3 mm de corde, hors de la nervure %4 (de %5 à %6 "
                                          "mm après coffrage)")
                                      .arg(label, tenth(x0), tenth(x1), m_number, tenth(xMin), tenth(xMax)));
            }
            // The narrowest of the notch's two walls and its centre line.
            double thinnest = INFINITY, thinnestX = centre;
            for (double x : {x0, centre, x1}) {
                const QVector<double> ys = detail::crossings(rib, x);
                if (ys.last() - ys.first() < thinnest) {
                    thinnest = ys.last() - ys.first();
                    thinnestX = x;
                }
            }
            const double depth = (notch.top ? notch.depth : 0) + (notch.bottom ? notch.depth : 0);
            if (depth >= thinnest) {
                refuse("notches",
                       QString("%1 : profondeur %2%3 : la nervure %4 n'a que %5 mm d'épaisseur à %6 % "
                               "de la corde, après coffrage")
                           .arg(label, mm(notch.depth), notch.top && notch.bottom ? " dessus et dessous" : "",
                                m_number, tenth(thinnest), tenth(thinnestX / m_chord * 100)));
            }
            if (notch.top) {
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

    // The inner face of a stock, square to the chord: where it stands and its ends, on the section's
    // mean line there.
    struct Face
    {
        double x = 0;
        double low = 0;
        double high = 0;
    };
    Face face(bool trailing) const
    {
        const StockCutout& stock = trailing ? m_panel.trailingEdgeStock : m_panel.leadingEdgeStock;
        const double x = trailing ? m_chord - stock.width : stock.width;
        const double middle = meanLineAt(m_section, x / m_chord) * m_chord;
        return {x, middle - stock.height / 2, middle + stock.height / 2};
    }

    // The stock's section where the rib would be: a rectangle reaching to `beyond` past the
    // section's edge, or a triangle pointed at the section's edge on its mean line.
    Polygon stockSection(bool trailing, double beyond) const
    {
        const StockCutout& stock = trailing ? m_panel.trailingEdgeStock : m_panel.leadingEdgeStock;
        const Face f = face(trailing);
        if (stock.shape == StockShape::Rectangle)
            return trailing ? detail::rectangle(f.x, f.low, beyond, f.high)
                            : detail::rectangle(beyond, f.low, f.x, f.high);
        // Its point a little past the section's edge, so that nothing of the edge is left between the forks.
        const double edge = trailing ? m_chord : 0;
        return {{f.x, f.low},
                {edge + (trailing ? Overreach : -Overreach), meanLineAt(m_section, edge / m_chord) * m_chord},
                {f.x, f.high}};
    }

    // A rib whose sheeted outline closes short of a stock's face (the section there is thinner
    // than two skins) is carried on to the face, so that the stock has something to be glued to:
    // straight from the last point where the rib is as deep as the stock's face to that face,
    // within the section. The skins, glued over the stock, are thinned inside to lie on it.
    Polygon carriedToStocks(Polygon rib, const Polygon& section) const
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
            if (trailing ? xMax >= f.x : xMin <= f.x)
                continue;
            const QVector<double> skin = detail::crossings(section, f.x);
            if (skin.size() < 2)
                continue;
            const double low = std::max(f.low, skin.first()), high = std::min(f.high, skin.last());
            // From the rib's end towards its middle, the first place as deep as the face.
            double from = trailing ? xMax : xMin, fromLow = 0, fromHigh = 0, deepest = -1;
            const double step = 0.25 * (trailing ? -1 : 1);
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
            const Polygon tail{{from, fromLow}, {f.x, low}, {f.x, high}, {from, fromHigh}};
            m_thinnedFrom.append(from);
            const QVector<Polygon> within = detail::common(tail, section);
            if (within.isEmpty())
                continue;
            const QVector<Polygon> joined = detail::united(rib, within.first());
            if (!joined.isEmpty())
                rib = joined.first();
        }
        return rib;
    }

    // The rib with its cuts made one after the other, so that a cut that splits it is named.
    Polygon cutFrom(Polygon rib, const QVector<Cut>& cuts) const
    {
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

    // Lightening holes between the spar and the trailing-edge stock: that room split evenly, each
    // hole as large as the rib's depth over its share allows, the margin kept to the outline (so
    // to the sheeting, notches and seats) and between two holes. Holes too small are left out.
    QVector<Polygon> holes(const Polygon& rib) const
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
                    diameter -= std::max(0.05, (diameter - (ceiling - floor)) / 2);
                }
                if (!(diameter >= SmallestHole))
                    continue;
                hole = slot(centre, centre, middle, diameter / 2);
            } else {
                // Shortened from its thinner end while that gives it more room: a long slot is as
                // high as the rib is thin at its end.
                double bestArea = 0, from = a, to = b, floorAt = 0, ceilingAt = 0;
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
                const double radius = std::min(to - from, ceilingAt - floorAt) / 2;
                hole = slot(from + radius, to - radius, (floorAt + ceilingAt) / 2, radius);
            }
            // The band is measured at stations: what slips between them is left out whole.
            QVector<Polygon> outside = detail::cut(hole, inside);
            outside.removeIf([](const Polygon& p) { return std::abs(detail::signedArea(p)) < Dust; });
            if (outside.isEmpty())
                holes.append(hole);
        }
        return holes;
    }

    // Ticks on the surfaces where the spar's faces fall (on a surface the spar is not let into) and
    // where the skins' full thickness ends, when the rib was carried on to a stock: the builder's
    // marks for the spar and for the thinning of the skins.
    QVector<QLineF> ticks(const Polygon& rib) const
    {
        QVector<QLineF> ticks;
        const auto tick = [&](double x, bool top, bool bottom) {
            const QVector<double> ys = detail::crossings(rib, x);
            if (ys.size() < 2)
                return;
            const double length = std::min(TickLength, (ys.last() - ys.first()) / 3);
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
        for (const double x : m_thinnedFrom)
            tick(x, true, true);
        return ticks;
    }

    // Jig tabs must hang from the rib's underside clear of its cuts.
    void checkTabs(const Polygon& rib) const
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
            const double x0 = tabs.positions[i] * m_chord - tabs.width / 2 - FootClearance;
            const double x1 = tabs.positions[i] * m_chord + tabs.width / 2 + FootClearance;
            const QString label =
                QString("Pied de gabarit %1 (à %2 de la corde)").arg(i + 1).arg(percent(tabs.positions[i]));
            const auto over = [&](double a, double b) { return a < x1 && b > x0; };
            for (int k = 0; k < m_panel.notches.size(); ++k) {
                const SparNotch& notch = m_panel.notches[k];
                const double centre = notch.position * m_chord;
                if (notch.bottom && over(centre - notch.width / 2, centre + notch.width / 2)) {
                    refuse("jigTabs", QString("%1 : sous l'encoche de longeron %2 de la nervure %3")
                                          .arg(label)
                                          .arg(k + 1)
                                          .arg(m_number));
                }
            }
            if (m_panel.leadingEdgeStock.width > 0 && over(-INFINITY, face(false).x))
                refuse(
                    "jigTabs",
                    QString("%1 : sous la baguette de bord d'attaque de la nervure %2").arg(label, m_number));
            if (m_panel.trailingEdgeStock.width > 0 && over(face(true).x, INFINITY))
                refuse(
                    "jigTabs",
                    QString("%1 : sous la baguette de bord de fuite de la nervure %2").arg(label, m_number));
            if (x0 < xMin || x1 > xMax) {
                refuse("jigTabs", QString("%1 : hors de la nervure %2 (de %3 à %4 mm)")
                                      .arg(label, m_number, tenth(xMin), tenth(xMax)));
            }
        }
    }

private:
    // A hole from x0 to x1 about the height y, its ends round: a circle when x0 == x1.
    static Polygon slot(double x0, double x1, double y, double radius)
    {
        Polygon hole;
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

    const WingPanel& m_panel;
    QString m_number;
    mutable QVector<double> m_thinnedFrom; // where the skins begin to be thinned for a carried rib
    const Geom::Surfaces& m_section;
    double m_chord;
};

// Counterclockwise from the aft-most point (the upper one of a square end), as a Selig loop runs.
Polygon fromAftEnd(Polygon outline)
{
    if (detail::signedArea(outline) < 0)
        std::reverse(outline.begin(), outline.end());
    const auto aft = std::max_element(outline.begin(), outline.end(), [](QPointF a, QPointF b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    std::rotate(outline.begin(), aft, outline.end());
    return outline;
}

// The section a rib is cut from, by name: one of the panel's two, or their blend by its share.
QString sectionNameOf(const WingPanel& panel, double share)
{
    if (share <= 0 || panel.tipProfile.compare(panel.rootProfile, Qt::CaseInsensitive) == 0)
        return panel.rootProfile;
    if (share >= 1)
        return panel.tipProfile;
    const int tip = int(std::lround(share * 100));
    return QString("%1 %2 % + %3 %4 %").arg(panel.rootProfile).arg(100 - tip).arg(panel.tipProfile).arg(tip);
}

Rib makeRib(const WingPanel& panel, const Geom::Surfaces& root, const Geom::Surfaces& tip, double station,
            int index)
{
    Rib rib;
    rib.number = QString("R%1").arg(index + 1);
    rib.station = station;
    const double share = station / panel.span;
    rib.chord = (1 - share) * panel.rootChord + share * panel.tipChord;
    rib.twist = share * panel.washout;
    rib.sweepOffset = share * panel.sweep;
    rib.sectionName = sectionNameOf(panel, share);
    rib.kerf = panel.kerf;

    const Geom::Surfaces section = blended(root, tip, share);
    Polygon outline = Geom::toLoop(section);
    for (QPointF& p : outline)
        p *= rib.chord;
    const RibMaker maker(panel, rib.number, section, rib.chord);
    const Polygon sheeted = maker.carriedToStocks(maker.sheeted(outline), outline);
    const Polygon cut = fromAftEnd(maker.cutFrom(sheeted, maker.cuts(sheeted)));
    maker.checkTabs(cut);
    const QVector<Polygon> holes = maker.holes(cut);
    if (panel.lighteningHoles.count > 0 && holes.isEmpty())
        rib.note = QString("sans évidement : trop mince");

    const QPointF pivot(panel.washoutAxis * rib.chord, 0);
    const auto turn = [&](const Polygon& polygon) {
        Polygon turnedPolygon;
        turnedPolygon.reserve(polygon.size());
        for (const QPointF& p : polygon)
            turnedPolygon.append(turned(p, pivot, rib.twist));
        return turnedPolygon;
    };
    rib.section = turn(outline);
    rib.outline = turn(cut);
    for (const Polygon& hole : holes)
        rib.holes.append(turn(hole));
    for (const QLineF& tick : maker.ticks(cut))
        rib.ticks.append(QLineF(turned(tick.p1(), pivot, rib.twist), turned(tick.p2(), pivot, rib.twist)));
    rib.leadingEdge = turned(QPointF(0, 0), pivot, rib.twist);
    rib.trailingEdge = turned(QPointF(rib.chord, 0), pivot, rib.twist);
    return rib;
}

// Feet under every rib down to one board line. The ribs are in the frame where the washout axis
// is the same straight line for all (x along the root's chord line, y up), so one height of
// board for all sets each at its height and twist; the sweep only slides a rib along the board.
void addJigTabs(QVector<Rib>& ribs, const WingPanel& panel)
{
    const JigTabs& tabs = panel.jigTabs;
    const auto lowest = [](const Polygon& outline) {
        double y = INFINITY;
        for (const QPointF& p : outline)
            y = std::min(y, p.y());
        return y;
    };
    const double board = lowest(ribs.first().outline) - tabs.board;
    for (Rib& rib : ribs) {
        const double clearance = lowest(rib.outline) - board;
        if (clearance < ShortestFoot) {
            refuse("jigTabs",
                   QString("Pieds de gabarit : la nervure %1 descend à %2 mm du chantier ; il faut une "
                           "hauteur au-dessus du chantier d'au moins %3")
                       .arg(rib.number, tenth(clearance),
                            mm(std::ceil((tabs.board + ShortestFoot - clearance) * 10) / 10)));
        }
        const QPointF pivot(panel.washoutAxis * rib.chord, 0);
        Polygon outline = rib.outline;
        for (int i = 0; i < tabs.positions.size(); ++i) {
            const double centre = turned(QPointF(tabs.positions[i] * rib.chord, 0), pivot, rib.twist).x();
            const double x0 = centre - tabs.width / 2, x1 = centre + tabs.width / 2;
            // The rib's underside across the foot, where the foot will be cut off.
            Polygon underside;
            double top = -INFINITY;
            for (int k = 0; k <= 8; ++k) {
                const double x = x0 + (x1 - x0) * k / 8;
                const QVector<double> ys = detail::crossings(rib.outline, x);
                if (ys.size() < 2)
                    refuse("jigTabs",
                           QString("Pied de gabarit %1 : hors de la nervure %2").arg(i + 1).arg(rib.number));
                underside.append({x, ys.first()});
                top = std::max(top, ys.first());
            }
            rib.tabCuts.append(underside);
            const QVector<Polygon> joined =
                detail::united(outline, detail::rectangle(x0, board, x1, top + FootOverlap));
            if (joined.size() != 1) {
                refuse(
                    "jigTabs",
                    QString("Pied de gabarit %1 : ne tient pas à la nervure %2").arg(i + 1).arg(rib.number));
            }
            outline = joined.first();
        }
        rib.outline = fromAftEnd(outline);
        double xMin = INFINITY, xMax = -INFINITY;
        for (const QPointF& p : rib.outline) {
            xMin = std::min(xMin, p.x());
            xMax = std::max(xMax, p.x());
        }
        rib.board = QLineF(xMin, board, xMax, board);
    }
}

} // namespace

QVector<double> ribStations(const WingPanel& panel)
{
    requirePositive("span", "Envergure", panel.span);
    QVector<double> stations;
    if (panel.stations.isEmpty()) {
        if (panel.ribCount < 2)
            refuse("ribCount", QString("Nombre de nervures %1 : il en faut au moins 2").arg(panel.ribCount));
        if (panel.ribCount > MaximumRibs) {
            refuse("ribCount",
                   QString("Nombre de nervures %1 : au plus %2").arg(panel.ribCount).arg(MaximumRibs));
        }
        for (int i = 0; i < panel.ribCount; ++i)
            stations.append(panel.span * (double(i) / (panel.ribCount - 1)));
        return stations;
    }
    if (panel.stations.size() < 2 || panel.stations.size() > MaximumRibs) {
        refuse("stations", QString("Stations des nervures : il en faut de 2 à %1 (%2 %3)")
                               .arg(MaximumRibs)
                               .arg(panel.stations.size())
                               .arg(panel.stations.size() > 1 ? "données" : "donnée"));
    }
    for (int i = 0; i < panel.stations.size(); ++i) {
        const double s = panel.stations[i];
        if (!(s >= 0 && s <= panel.span)) {
            refuse("stations", QString("Station de la nervure R%1 (%2) : hors de l'envergure, de 0 à %3")
                                   .arg(i + 1)
                                   .arg(mm(s), mm(panel.span)));
        }
        if (i > 0 && !(s > panel.stations[i - 1])) {
            refuse("stations", QString("Station de la nervure R%1 (%2) : doit venir après celle de R%3 (%4)")
                                   .arg(i + 1)
                                   .arg(mm(s))
                                   .arg(i)
                                   .arg(mm(panel.stations[i - 1])));
        }
    }
    return panel.stations;
}

QVector<Rib> ribSet(const WingPanel& panel, const PanelSections& sections)
{
    const Geom::Surfaces root =
        resampled("rootProfile", "Profil d'emplanture", panel.rootProfile, sections.root);
    const Geom::Surfaces tip = resampled("tipProfile", "Profil de saumon", panel.tipProfile, sections.tip);
    checkDescription(panel);
    const QVector<double> stations = ribStations(panel);
    QVector<Rib> ribs;
    for (int i = 0; i < stations.size(); ++i)
        ribs.append(makeRib(panel, root, tip, stations[i], i));
    if (panel.jigTabs.width > 0)
        addJigTabs(ribs, panel);
    return ribs;
}

QVector<QPointF> cutPath(const Rib& rib)
{
    return rib.kerf > 0 ? fromAftEnd(detail::grown(rib.outline, rib.kerf / 2)) : rib.outline;
}

QVector<QVector<QPointF>> cutHoles(const Rib& rib)
{
    if (!(rib.kerf > 0))
        return rib.holes;
    QVector<QVector<QPointF>> holes;
    for (const Polygon& hole : rib.holes) {
        const QVector<Polygon> pieces = detail::shrunk(hole, rib.kerf / 2);
        holes.append(pieces.isEmpty() ? hole : pieces.first());
    }
    return holes;
}

} // namespace Ribs
