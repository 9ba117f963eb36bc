/*
 * Builds a wing panel's ribs. ribSet resamples the root and tip sections, checks the description,
 * lays out the stations, then makes each rib through a RibMaker. Each rib is shaped untwisted in
 * millimetres from its leading edge and then turned by its share of the washout about the washout
 * axis on its chord line. Feet are hung only after every rib exists, because the board line comes
 * from the first rib. Refusals go through refuse, which throws a RibError naming the field.
 * cutPath and cutHoles offset finished shapes by half the kerf.
 */
#include "RibSet.h"

#include "Decimal.h"
#include "RibMaker.h"
#include "RibMessages.h"
#include "RibOutline.h"

#include "GeometryError.h"
#include "SectionGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Ribs {

using detail::mm;
using detail::percent;
using detail::Polygon;
using detail::refuse;
using detail::RibMaker;
using detail::tenth;

namespace {

// More twist than this is a typing error, not a wing.
constexpr double MaximumWashout = 45;
// More ribs than this is a typing error, and no sheet would hold them.
constexpr int MaximumRibs = 1000;
// More lightening holes than this in one rib is a typing error.
constexpr int MaximumHoles = 20;
// A laser's kerf is a few tenths; more is a typing error.
constexpr double MaximumKerf = 2;
// A foot shorter than this under a rib's lowest point leaves the rib lying on the board.
constexpr double ShortestFoot = 1;
// How far a foot reaches into the rib it hangs from, so that the two are one piece.
constexpr double FootOverlap = 0.5;

// Written as a negation so that NaN fails too; infinity is refused separately.
void requirePositive(const QString& field, const QString& label, double value)
{
    if (!(value > 0) || !std::isfinite(value))
        refuse(field, QString("%1 %2 : doit être supérieure à 0").arg(label, mm(value)));
}

// An empty name is refused before a missing loop. A geometry error's message is joined after the
// label and name, with its first letter lowered; refuse never returns, so the catch needs no
// return.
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
    // Width and height both zero mean no stock cut-out; any other pair must be positive in both.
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
    // The negated test also refuses a NaN washout.
    if (!(std::abs(panel.washout) <= MaximumWashout)) {
        refuse("washout", QString("Vrillage %1° : doit être compris entre -%2 et %2°")
                              .arg(Decimal::brief(panel.washout))
                              .arg(MaximumWashout));
    }
    // The axis is a fraction of the chord, from 0 to 1, shown as a percent.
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
    // A width of 0 means no jig tabs, and their other checks are skipped.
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
    // The margin matters only when holes are asked for.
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
    // The copy keeps the root's stations, and both loops were resampled to SectionStations, so the
    // indices match. A fraction of 0 gives (1-0)*root + 0*tip, which is the root exactly.
    Geom::Surfaces s = root;
    for (int k = 0; k < s.x.size(); ++k) {
        s.upper[k] = (1 - fraction) * root.upper[k] + fraction * tip.upper[k];
        s.lower[k] = (1 - fraction) * root.lower[k] + fraction * tip.lower[k];
    }
    return s;
}

QPointF turned(QPointF p, QPointF pivot, double degrees)
{
    // Counterclockwise with y up: the nose, ahead of the pivot, goes down.
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    // For example, pivot (25,0), point (0,0) and 2° give about (0.015, -0.873).
    const QPointF d = p - pivot;
    return pivot + QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
}

// Counterclockwise from the aft-most point (the upper one of a square end), as a Selig loop runs.
Polygon fromAftEnd(Polygon outline)
{
    // Made counterclockwise first, so the rotation below yields the Selig order.
    if (detail::signedArea(outline) < 0)
        std::reverse(outline.begin(), outline.end());
    // Greatest x wins, ties going to the greater y: the upper corner of a square trailing edge.
    const auto aft = std::max_element(outline.begin(), outline.end(), [](QPointF a, QPointF b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    std::rotate(outline.begin(), aft, outline.end());
    return outline;
}

// The section a rib is cut from, by name: one of the panel's two, or their blend by its share.
QString sectionNameOf(const WingPanel& panel, double share)
{
    // With share 0.25 and two different sections, the name reads "root 75 % + tip 25 %", with the
    // share rounded to a whole percent.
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
    // Chord, twist and sweep vary linearly with the share. With span 1000, station 250, root chord
    // 200 and tip chord 120, the share is 0.25 and the chord 180.
    const double share = station / panel.span;
    rib.chord = (1 - share) * panel.rootChord + share * panel.tipChord;
    rib.twist = share * panel.washout;
    rib.sweepOffset = share * panel.sweep;
    rib.sectionName = sectionNameOf(panel, share);
    rib.kerf = panel.kerf;

    // The blended section stays in chord fractions for RibMaker; only the outline is scaled to
    // millimetres.
    const Geom::Surfaces section = blended(root, tip, share);
    Polygon outline = Geom::toLoop(section);
    for (QPointF& p : outline)
        p *= rib.chord;
    const RibMaker maker(panel, rib.number, section, rib.chord);
    // Order matters here. The sheeting comes off first, then the rib is carried to the stocks
    // within the unsheeted outline. Cuts are found on that rib and made. The result is reordered
    // from its aft end, and it is the rib that the tabs, holes and ticks are checked against.
    const Polygon sheeted = maker.carriedToStocks(maker.sheeted(outline), outline);
    const Polygon cut = fromAftEnd(maker.cutFrom(sheeted, maker.cuts(sheeted)));
    maker.checkTabs(cut);
    const QVector<Polygon> holes = maker.holes(cut);
    // Holes were asked for, but none fitted.
    if (panel.lighteningHoles.count > 0 && holes.isEmpty())
        rib.note = QString("sans évidement : trop mince");

    // Every shape, including the uncut section, the ticks and both edges, turns about this one
    // point, so the washout axis is the same line for all the ribs.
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
    // The board lies tabs.board below the first rib's lowest point. The suggested height below is
    // ceil((board + 1 - clearance)·10)/10; for example, a board of 5 and a clearance of 0.4
    // suggest 5.6 mm.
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
            // Only x of the turned chord point is used; the feet stay upright under a twisted rib.
            const double centre = turned(QPointF(tabs.positions[i] * rib.chord, 0), pivot, rib.twist).x();
            const double x0 = centre - tabs.width / 2, x1 = centre + tabs.width / 2;
            // The rib's underside across the foot, where the foot will be cut off.
            Polygon underside;
            double top = -INFINITY;
            // Nine samples across the foot. The lowest crossing at each is the underside, and top
            // is the highest of them, so the foot reaches FootOverlap above the underside at every
            // sample. The underside is sampled on rib.outline, the rib without the feet added so
            // far.
            for (int k = 0; k <= 8; ++k) {
                const double x = x0 + (x1 - x0) * k / 8;
                const QVector<double> ys = detail::crossings(rib.outline, x);
                if (ys.size() < 2)
                    refuse("jigTabs",
                           QString("Pied de gabarit %1 : hors de la nervure %2").arg(i + 1).arg(rib.number));
                underside.append({x, ys.first()});
                top = std::max(top, ys.first());
            }
            // The underside line is kept in tabCuts, where each foot is to be cut off.
            rib.tabCuts.append(underside);
            const QVector<Polygon> joined =
                detail::united(outline, detail::rectangle(x0, board, x1, top + FootOverlap));
            // More than one piece means the foot does not join the rib.
            if (joined.size() != 1) {
                refuse(
                    "jigTabs",
                    QString("Pied de gabarit %1 : ne tient pas à la nervure %2").arg(i + 1).arg(rib.number));
            }
            outline = joined.first();
        }
        // The board line spans the rib's width, feet included.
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

// Without explicit stations, ribs are spread evenly: a span of 600 with 4 ribs gives 0, 200, 400
// and 600. Explicit stations must lie within the span and strictly increase, and are returned as
// given.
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
    // The sections are read before the description is checked, so a missing or unreadable section
    // is reported first.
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
    // The outline is grown by half the kerf, so that a cut of that width leaves the rib at its
    // drawn size. It is reordered because the grown outline follows Clipper's point order.
    return rib.kerf > 0 ? fromAftEnd(detail::grown(rib.outline, rib.kerf / 2)) : rib.outline;
}

QVector<QVector<QPointF>> cutHoles(const Rib& rib)
{
    // Holes are shrunk by half the kerf instead, e.g. 0.1 mm for a 0.2 mm kerf. A hole too small
    // to shrink keeps its drawn outline.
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
