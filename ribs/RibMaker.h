// RibMaker: one rib from its section to its cut outline, holes and ticks. Inside the library only,
// not part of its interface: RibSet.cpp runs it rib by rib.
#pragma once

#include "RibOutline.h"
#include "SectionGeometry.h"
#include "WingPanel.h"

#include <QLineF>
#include <QString>
#include <QVector>

namespace Ribs::detail {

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
    Polygon sheeted(const Polygon& outline) const;

    // The cut-outs and notches, checked against the rib they go into.
    QVector<Cut> cuts(const Polygon& rib) const;

    // The inner face of a stock, square to the chord: where it stands and its ends, on the section's
    // mean line there.
    struct Face
    {
        double x = 0;
        double low = 0;
        double high = 0;
    };
    Face face(bool trailing) const;

    // The stock's section where the rib would be: a rectangle reaching to `beyond` past the
    // section's edge, or a triangle pointed at the section's edge on its mean line.
    Polygon stockSection(bool trailing, double beyond) const;

    // A rib whose sheeted outline closes short of a stock's face (the section there is thinner
    // than two skins) is carried on to the face, so that the stock has something to be glued to:
    // straight from the last point where the rib is as deep as the stock's face to that face,
    // within the section. The skins, glued over the stock, are thinned inside to lie on it.
    Polygon carriedToStocks(Polygon rib, const Polygon& section) const;

    // The rib with its cuts made one after the other, so that a cut that splits it is named.
    Polygon cutFrom(Polygon rib, const QVector<Cut>& cuts) const;

    // Lightening holes between the spar and the trailing-edge stock: that room split evenly, each
    // hole as large as the rib's depth over its share allows, the margin kept to the outline (so
    // to the sheeting, notches and seats) and between two holes. Holes too small are left out.
    QVector<Polygon> holes(const Polygon& rib) const;

    // Ticks on the surfaces where the spar's faces fall (on a surface the spar is not let into) and
    // where the skins' full thickness ends, when the rib was carried on to a stock: the builder's
    // marks for the spar and for the thinning of the skins.
    QVector<QLineF> ticks(const Polygon& rib) const;

    // Jig tabs must hang from the rib's underside clear of its cuts.
    void checkTabs(const Polygon& rib) const;

private:
    // A hole from x0 to x1 about the height y, its ends round: a circle when x0 == x1.
    static Polygon slot(double x0, double x1, double y, double radius);

    const WingPanel& m_panel;
    QString m_number;
    mutable QVector<double> m_thinnedFrom; // where the skins begin to be thinned for a carried rib
    const Geom::Surfaces& m_section;
    double m_chord;
};

} // namespace Ribs::detail
