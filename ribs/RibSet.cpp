#include "RibSet.h"

#include "RibError.h"
#include "RibOutline.h"

#include "GeomDetail.h"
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

// Numbers in messages are written as the section operations write them.
using Geom::detail::number;

QString mm(double value)
{
    return number(value) + " mm";
}

QString percent(double fraction)
{
    return number(fraction * 100) + " %";
}

// What the program measured or worked out, to a tenth: more would be noise to the builder.
QString tenth(double value)
{
    return number(std::round(value * 10) / 10);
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
                              .arg(number(panel.washout))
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
                           .arg(number(le.width), mm(te.width));
            } else {
                what = QString("Découpe de bord %1 : largeur %2")
                           .arg(le.width > 0 ? "d'attaque" : "de fuite", mm(le.width + te.width));
            }
            refuse(field,
                   QString("%1 : la nervure %2 n'a que %3 mm de corde").arg(what, m_number, tenth(m_chord)));
        }
        if (le.width > xMin) {
            const double middle = meanLineAt(m_section, le.width / m_chord) * m_chord;
            cuts.append({"leadingEdgeStock", "Découpe de bord d'attaque",
                         detail::rectangle(xMin - Overreach, middle - le.height / 2, le.width,
                                           middle + le.height / 2)});
        }
        if (te.width > 0 && m_chord - te.width < xMax) {
            const double front = m_chord - te.width;
            const double middle = meanLineAt(m_section, front / m_chord) * m_chord;
            cuts.append(
                {"trailingEdgeStock", "Découpe de bord de fuite",
                 detail::rectangle(front, middle - te.height / 2, xMax + Overreach, middle + te.height / 2)});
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

private:
    const WingPanel& m_panel;
    QString m_number;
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

    const Geom::Surfaces section = blended(root, tip, share);
    Polygon outline = Geom::toLoop(section);
    for (QPointF& p : outline)
        p *= rib.chord;
    const RibMaker maker(panel, rib.number, section, rib.chord);
    const Polygon sheeted = maker.sheeted(outline);
    const Polygon cut = fromAftEnd(maker.cutFrom(sheeted, maker.cuts(sheeted)));

    const QPointF pivot(panel.washoutAxis * rib.chord, 0);
    for (const QPointF& p : outline)
        rib.section.append(turned(p, pivot, rib.twist));
    for (const QPointF& p : cut)
        rib.outline.append(turned(p, pivot, rib.twist));
    rib.leadingEdge = turned(QPointF(0, 0), pivot, rib.twist);
    rib.trailingEdge = turned(QPointF(rib.chord, 0), pivot, rib.twist);
    return rib;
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
    return ribs;
}

} // namespace Ribs
