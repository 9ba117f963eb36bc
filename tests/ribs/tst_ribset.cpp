#include "RibError.h"
#include "RibSet.h"
#include "SectionGeometry.h"

#include "../geom/SectionSamples.h"
#include "OutlineChecks.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

using namespace Ribs;
using SectionSamples::largestShift;
using namespace OutlineChecks;

// A change to a good panel, or to the sections the caller hands over, that makes it bad.
using Edit = std::function<void(WingPanel&, PanelSections&)>;
Q_DECLARE_METATYPE(Edit)

class TestRibSet : public QObject
{
    Q_OBJECT

private slots:
    void rootRibIsRootSection_data();
    void rootRibIsRootSection();
    void tipRibIsTurnedTipSection_data();
    void tipRibIsTurnedTipSection();
    void chordsFollowStations_data();
    void chordsFollowStations();
    void blendHalfway_data();
    void blendHalfway();
    void sheetingIsTrueOffset_data();
    void sheetingIsTrueOffset();
    void noSheetingKeepsSection();
    void notchesAreCut_data();
    void notchesAreCut();
    void stockCutouts_data();
    void stockCutouts();
    void taperedPanel();
    void ribsMeetTheStock_data();
    void ribsMeetTheStock();
    void triangularSeat();
    void sectionNames();
    void lighteningHoles_data();
    void lighteningHoles();
    void tooThinForAHole();
    void jigTabs_data();
    void jigTabs();
    void kerf_data();
    void kerf();
    void refusals_data();
    void refusals();
};

namespace {

// The panel of a tapered wing: NACA 2412 at the root, NACA 0009 at the tip, ten ribs. Its spar is
// a 3 × 6 mm strip laid flat, top and bottom: notches 6 mm wide, 3 mm deep.
WingPanel taperedWing()
{
    WingPanel panel;
    panel.rootProfile = "NACA 2412";
    panel.tipProfile = "NACA 0009";
    panel.rootChord = 220;
    panel.tipChord = 140;
    panel.span = 600;
    panel.ribCount = 10;
    panel.washout = 2;
    panel.sheeting = 1.5;
    panel.notches = {{0.3, 6, 3, true, true}};
    return panel;
}

// A panel of one section and one chord, two ribs, nothing cut.
WingPanel plainPanel(const QString& profile, double chord, double sheeting)
{
    WingPanel panel;
    panel.rootProfile = panel.tipProfile = profile;
    panel.rootChord = panel.tipChord = chord;
    panel.span = 300;
    panel.sheeting = sheeting;
    return panel;
}

PanelSections sectionsOf(const WingPanel& panel)
{
    return {SectionSamples::section(panel.rootProfile), SectionSamples::section(panel.tipProfile)};
}

QVector<Rib> ribsOf(const WingPanel& panel)
{
    return ribSet(panel, sectionsOf(panel));
}

// The section as the library resamples it, to scale.
QVector<QPointF> resampledSection(const QString& name, double chord)
{
    return scaled(Geom::toLoop(Geom::resample(SectionSamples::section(name), SectionStations)), chord);
}

} // namespace

void TestRibSet::rootRibIsRootSection_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<double>("rootChord");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<double>("tipChord");
    QTest::newRow("NACA 2412 to 0009") << "NACA 2412" << 220.0 << "NACA 0009" << 140.0;
    QTest::newRow("NACA 0012 to 4412") << "NACA 0012" << 300.0 << "NACA 4412" << 150.0;
    QTest::newRow("e387 file to NACA 0009") << "e387" << 180.0 << "NACA 0009" << 100.0;
}

// The first rib is the root section at the root chord, untwisted whatever the washout.
void TestRibSet::rootRibIsRootSection()
{
    QFETCH(QString, root);
    QFETCH(double, rootChord);
    QFETCH(QString, tip);
    QFETCH(double, tipChord);
    WingPanel panel = taperedWing();
    panel.rootProfile = root;
    panel.rootChord = rootChord;
    panel.tipProfile = tip;
    panel.tipChord = tipChord;
    panel.washout = 3;
    panel.notches.clear();
    const Rib rib = ribsOf(panel).first();
    QCOMPARE(rib.number, QString("R1"));
    QCOMPARE(rib.station, 0.0);
    QCOMPARE(rib.chord, rootChord);
    QCOMPARE(rib.twist, 0.0);
    QVERIFY(largestShift(rib.section, resampledSection(root, rootChord)) < 1e-9);
    QCOMPARE(rib.leadingEdge, QPointF(0, 0));
    QCOMPARE(rib.trailingEdge, QPointF(rootChord, 0));
    // The resampling keeps the section: its chord and thickness as the original's.
    const Geom::Measures original = Geom::measure(SectionSamples::section(root));
    const Geom::Measures ribs = Geom::measure(rib.section);
    QVERIFY2(std::abs(ribs.chord - rootChord) < 1e-3 * rootChord, qPrintable(QString::number(ribs.chord)));
    QVERIFY(std::abs(ribs.thickness - original.thickness) < 1e-3);
}

void TestRibSet::tipRibIsTurnedTipSection_data()
{
    QTest::addColumn<double>("washout");
    QTest::addColumn<double>("axis");
    QTest::newRow("2° about the quarter chord") << 2.0 << 0.25;
    QTest::newRow("-3° about mid chord") << -3.0 << 0.5;
    QTest::newRow("5° about the leading edge") << 5.0 << 0.0;
    QTest::newRow("1.5° about the trailing edge") << 1.5 << 1.0;
}

// The last rib is the tip section at the tip chord, turned nose down by the washout about the
// chosen point of its chord line; the rib outline is turned with it.
void TestRibSet::tipRibIsTurnedTipSection()
{
    QFETCH(double, washout);
    QFETCH(double, axis);
    WingPanel panel = taperedWing();
    panel.washout = washout;
    panel.washoutAxis = axis;
    panel.ribCount = 5;
    const Rib rib = ribsOf(panel).last();
    QCOMPARE(rib.number, QString("R5"));
    QCOMPARE(rib.chord, 140.0);
    QCOMPARE(rib.twist, washout);
    const QPointF pivot(axis * 140, 0);
    QVERIFY(largestShift(rib.section, turned(resampledSection("NACA 0009", 140), pivot, washout)) < 1e-9);

    const QPointF chordLine = rib.trailingEdge - rib.leadingEdge;
    QVERIFY(std::abs(std::atan2(chordLine.y(), chordLine.x()) * 180 / std::numbers::pi - washout) < 1e-9);
    QVERIFY(largestShift({rib.leadingEdge + axis * chordLine}, {pivot}) < 1e-9);
    if (axis > 0)
        QCOMPARE(rib.leadingEdge.y() < 0, washout > 0);

    panel.washout = 0;
    const Rib straight = ribsOf(panel).last();
    QVERIFY(largestShift(rib.outline, turned(straight.outline, pivot, washout)) < 1e-9);
}

void TestRibSet::chordsFollowStations_data()
{
    QTest::addColumn<double>("rootChord");
    QTest::addColumn<double>("tipChord");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<double>>("stations");
    QTest::addColumn<QVector<double>>("expected");
    QTest::newRow("ten evenly spaced")
        << 220.0 << 140.0 << 10 << QVector<double>{}
        << QVector<double>{0,          600.0 / 9, 1200.0 / 9, 200,        2400.0 / 9,
                           3000.0 / 9, 400,       4200.0 / 9, 4800.0 / 9, 600};
    QTest::newRow("given stations") << 220.0 << 140.0 << 2 << QVector<double>{0, 75, 200, 410, 600}
                                    << QVector<double>{0, 75, 200, 410, 600};
    QTest::newRow("inner stations only")
        << 200.0 << 120.0 << 2 << QVector<double>{50, 550} << QVector<double>{50, 550};
    QTest::newRow("chord growing outwards")
        << 100.0 << 180.0 << 4 << QVector<double>{} << QVector<double>{0, 200, 400, 600};
}

// Chord, twist and sweep grow linearly with the station; the ribs are numbered from the root.
void TestRibSet::chordsFollowStations()
{
    QFETCH(double, rootChord);
    QFETCH(double, tipChord);
    QFETCH(int, count);
    QFETCH(QVector<double>, stations);
    QFETCH(QVector<double>, expected);
    WingPanel panel = taperedWing();
    panel.rootChord = rootChord;
    panel.tipChord = tipChord;
    panel.ribCount = count;
    panel.stations = stations;
    panel.sweep = 45;
    panel.washout = 3;
    panel.notches.clear();
    QCOMPARE(ribStations(panel).size(), expected.size());
    const QVector<Rib> ribs = ribsOf(panel);
    QCOMPARE(ribs.size(), expected.size());
    for (int i = 0; i < ribs.size(); ++i) {
        const Rib& rib = ribs[i];
        const double share = expected[i] / 600;
        QCOMPARE(rib.number, QString("R%1").arg(i + 1));
        QVERIFY(std::abs(rib.station - expected[i]) < 1e-9);
        QVERIFY(std::abs(rib.chord - (rootChord + (tipChord - rootChord) * share)) < 1e-9);
        QVERIFY(std::abs(rib.twist - 3 * share) < 1e-9);
        QVERIFY(std::abs(rib.sweepOffset - 45 * share) < 1e-9);
        const QPointF chordLine = rib.trailingEdge - rib.leadingEdge;
        QVERIFY(std::abs(std::hypot(chordLine.x(), chordLine.y()) - rib.chord) < 1e-9);
    }
}

void TestRibSet::blendHalfway_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("tip");
    QTest::newRow("NACA 2412 to 0009") << "NACA 2412"
                                       << "NACA 0009";
    QTest::newRow("e387 to NACA 0012") << "e387"
                                       << "NACA 0012";
    QTest::newRow("s1223 to clarky") << "s1223"
                                     << "clarky";
}

// Halfway along the span the rib is the mean of the two resampled sections, at the mean chord.
void TestRibSet::blendHalfway()
{
    QFETCH(QString, root);
    QFETCH(QString, tip);
    WingPanel panel = taperedWing();
    panel.rootProfile = root;
    panel.tipProfile = tip;
    panel.rootChord = 200;
    panel.tipChord = 120;
    panel.stations = {0, 300, 600};
    panel.washout = 0;
    panel.notches.clear();
    const Rib rib = ribsOf(panel)[1];
    QCOMPARE(rib.chord, 160.0);
    const Geom::Surfaces a = Geom::resample(SectionSamples::section(root), SectionStations);
    const Geom::Surfaces b = Geom::resample(SectionSamples::section(tip), SectionStations);
    Geom::Surfaces mean = a;
    for (int k = 0; k < mean.x.size(); ++k) {
        mean.upper[k] = (a.upper[k] + b.upper[k]) / 2;
        mean.lower[k] = (a.lower[k] + b.lower[k]) / 2;
    }
    QVERIFY(largestShift(rib.section, scaled(Geom::toLoop(mean), 160)) < 1e-9);
}

void TestRibSet::sheetingIsTrueOffset_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<double>("chord");
    QTest::addColumn<double>("sheeting");
    QTest::newRow("NACA 2412, 220 mm, 1.5 mm") << "NACA 2412" << 220.0 << 1.5;
    QTest::newRow("NACA 0009, 140 mm, 1.5 mm") << "NACA 0009" << 140.0 << 1.5;
    QTest::newRow("e387, 180 mm, 0.8 mm") << "e387" << 180.0 << 0.8;
    QTest::newRow("NACA 4412, 300 mm, 3 mm") << "NACA 4412" << 300.0 << 3.0;
    QTest::newRow("s1223 hollow underneath, 200 mm, 1 mm") << "s1223" << 200.0 << 1.0;
}

// The rib lies inside the section at the sheeting thickness from it, all round; it ends where the
// offset closes, where the section is twice the sheeting thick.
void TestRibSet::sheetingIsTrueOffset()
{
    QFETCH(QString, profile);
    QFETCH(double, chord);
    QFETCH(double, sheeting);
    const Rib rib = ribsOf(plainPanel(profile, chord, sheeting)).first();
    double nearest = INFINITY, farthest = 0;
    for (int i = 0; i < rib.outline.size(); ++i) {
        const QPointF p = rib.outline[i], next = rib.outline[(i + 1) % rib.outline.size()];
        QVERIFY2(inside(p, rib.section), qPrintable(describe({p})));
        for (QPointF q : {p, (p + next) / 2}) {
            const double d = distanceToOutline(q, rib.section);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
    }
    QVERIFY2(nearest >= sheeting - Tolerance && farthest <= sheeting + Tolerance,
             qPrintable(QString("%1 to %2 mm").arg(nearest).arg(farthest)));
    QCOMPARE(selfCrossings(rib.outline), 0);
    QVERIFY(signedArea(rib.outline) > 0);

    // The outline starts at its aft end, where the section is twice the sheeting thick (a little
    // more measured upright, as the surfaces slope).
    const QPointF aft = rib.outline.first();
    for (const QPointF& p : rib.outline)
        QVERIFY(p.x() <= aft.x());
    QVERIFY(aft.x() < chord);
    const QVector<double> ys = crossings(rib.section, aft.x());
    const double thickness = ys.last() - ys.first();
    QVERIFY2(thickness >= 2 * sheeting - Tolerance && thickness <= 2.1 * sheeting,
             qPrintable(QString("%1 mm at %2 mm").arg(thickness).arg(aft.x())));
}

// Without sheeting or cuts the rib is the section itself.
void TestRibSet::noSheetingKeepsSection()
{
    for (const QString profile : {"NACA 2412", "s1223"}) {
        const Rib rib = ribsOf(plainPanel(profile, 250, 0)).first();
        QVERIFY(largestShift(rib.outline, rib.section) < 1e-12);
        QVERIFY(largestShift(rib.section, resampledSection(profile, 250)) < 1e-9);
    }
}

void TestRibSet::notchesAreCut_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("depth");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<double>("sheeting");
    QTest::newRow("top at 30 %") << 0.3 << 3.0 << 6.0 << true << false << 1.5;
    QTest::newRow("bottom at 30 %") << 0.3 << 3.0 << 6.0 << false << true << 1.5;
    QTest::newRow("both at 40 %") << 0.4 << 6.0 << 3.0 << true << true << 1.5;
    QTest::newRow("both at 25 %, no sheeting") << 0.25 << 5.0 << 4.0 << true << true << 0.0;
    QTest::newRow("top at 70 %") << 0.7 << 3.0 << 2.0 << true << false << 1.0;
    QTest::newRow("bottom near the nose") << 0.08 << 2.0 << 2.5 << false << true << 1.5;
}

// A notch is a rectangle of the given width centred on its chord position, its floor the given
// depth below (or above) the sheeted surface at its centre line.
void TestRibSet::notchesAreCut()
{
    QFETCH(double, position);
    QFETCH(double, width);
    QFETCH(double, depth);
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    QFETCH(double, sheeting);
    WingPanel panel = plainPanel("NACA 2412", 220, sheeting);
    const QVector<QPointF> whole = ribsOf(panel).first().outline;
    panel.notches = {{position, width, depth, top, bottom}};
    const QVector<QPointF> notched = ribsOf(panel).first().outline;

    const double centre = position * 220, x0 = centre - width / 2, x1 = centre + width / 2;
    const QVector<double> surface = crossings(whole, centre);
    QVector<QPointF> expected;
    if (top)
        expected << QPointF(x0, surface.last() - depth) << QPointF(x1, surface.last() - depth);
    if (bottom)
        expected << QPointF(x0, surface.first() + depth) << QPointF(x1, surface.first() + depth);
    const QVector<QPointF> corners = newCorners(notched, whole);
    QVERIFY2(corners.size() == expected.size(), qPrintable(describe(corners)));
    for (const QPointF& corner : expected)
        QVERIFY2(hasPointNear(corners, corner), qPrintable(describe({corner}) + " in " + describe(corners)));
    // The walls rise square to the chord up to the surface.
    for (double x : {x0, x1}) {
        const QVector<double> ys = crossings(whole, x);
        if (top)
            QVERIFY(hasPointNear(notched, QPointF(x, ys.last())));
        if (bottom)
            QVERIFY(hasPointNear(notched, QPointF(x, ys.first())));
    }
    QCOMPARE(selfCrossings(notched), 0);
}

void TestRibSet::stockCutouts_data()
{
    QTest::addColumn<double>("leWidth");
    QTest::addColumn<double>("leHeight");
    QTest::addColumn<double>("teWidth");
    QTest::addColumn<double>("teHeight");
    QTest::newRow("leading-edge slot") << 6.0 << 4.0 << 0.0 << 0.0;
    QTest::newRow("trailing-edge slot") << 0.0 << 0.0 << 25.0 << 3.0;
    QTest::newRow("both") << 8.0 << 5.0 << 20.0 << 2.0;
    QTest::newRow("trailing edge cut square") << 0.0 << 0.0 << 30.0 << 40.0;
}

// A stock cut-out is a rectangle of the given size at the nose or the tail, centred on the mean
// line at its inner face; one taller than the rib cuts its end square.
void TestRibSet::stockCutouts()
{
    QFETCH(double, leWidth);
    QFETCH(double, leHeight);
    QFETCH(double, teWidth);
    QFETCH(double, teHeight);
    WingPanel panel = plainPanel("NACA 2412", 220, 1.5);
    const Rib whole = ribsOf(panel).first();
    panel.leadingEdgeStock = {leWidth, leHeight};
    panel.trailingEdgeStock = {teWidth, teHeight};
    const QVector<QPointF> cut = ribsOf(panel).first().outline;

    QVector<QPointF> expected;
    const auto slot = [&](double x, double height) {
        const QVector<double> skin = crossings(whole.section, x), rib = crossings(whole.outline, x);
        const double middle = (skin.first() + skin.last()) / 2;
        if (height < rib.last() - rib.first())
            expected << QPointF(x, middle - height / 2) << QPointF(x, middle + height / 2);
    };
    if (leWidth > 0)
        slot(leWidth, leHeight);
    if (teWidth > 0)
        slot(220 - teWidth, teHeight);
    const QVector<QPointF> corners = newCorners(cut, whole.outline);
    QVERIFY2(corners.size() == expected.size(), qPrintable(describe(corners)));
    for (const QPointF& corner : expected)
        QVERIFY2(hasPointNear(corners, corner), qPrintable(describe({corner}) + " in " + describe(corners)));
    double aft = 0;
    for (const QPointF& p : cut)
        aft = std::max(aft, p.x());
    if (teWidth > 0 && teHeight > 20)
        QVERIFY(std::abs(aft - (220 - teWidth)) < Tolerance);
    QCOMPARE(selfCrossings(cut), 0);
}

// The tapered panel: ten closed outlines, each inside its section at the sheeting thickness,
// with the expected chord and the spar notches top and bottom.
void TestRibSet::taperedPanel()
{
    WingPanel panel = taperedWing();
    const QVector<Rib> ribs = ribsOf(panel);
    panel.notches.clear();
    const QVector<Rib> unnotched = ribsOf(panel);
    QCOMPARE(ribs.size(), 10);
    for (int i = 0; i < 10; ++i) {
        const Rib& rib = ribs[i];
        QCOMPARE(rib.number, QString("R%1").arg(i + 1));
        QVERIFY(std::abs(rib.station - 600.0 * i / 9) < 1e-9);
        QVERIFY(std::abs(rib.chord - (220 - 80.0 * i / 9)) < 1e-9);
        QVERIFY(std::abs(rib.twist - 2.0 * i / 9) < 1e-9);
        QVERIFY(rib.outline.size() >= 20);
        QCOMPARE(selfCrossings(rib.outline), 0);
        QVERIFY(signedArea(rib.outline) > 0);
        for (const QPointF& p : rib.outline) {
            QVERIFY(inside(p, rib.section));
            QVERIFY(distanceToOutline(p, rib.section) >= 1.5 - Tolerance);
        }
        // Untwisted, the notches' floors are 3 mm inside the sheeted surface at 30 % of the chord.
        const QPointF pivot(0.25 * rib.chord, 0);
        const QVector<QPointF> straight = turned(rib.outline, pivot, -rib.twist);
        const QVector<QPointF> whole = turned(unnotched[i].outline, pivot, -rib.twist);
        const double centre = 0.3 * rib.chord;
        const QVector<double> notched = crossings(straight, centre), surface = crossings(whole, centre);
        QVERIFY(std::abs(notched.last() - (surface.last() - 3)) < Tolerance);
        QVERIFY(std::abs(notched.first() - (surface.first() + 3)) < Tolerance);
        QCOMPARE(newCorners(straight, whole).size(), 4);
        double front = INFINITY;
        for (const QPointF& p : straight)
            front = std::min(front, p.x());
        QVERIFY(std::abs(front - 1.5) < 0.05);
    }
}

namespace {

// The rib's outline in its own frame, the twist taken off.
QVector<QPointF> untwisted(const Rib& rib, double axis)
{
    return turned(rib.outline, QPointF(axis * rib.chord, 0), -rib.twist);
}

double largestX(const QVector<QPointF>& points)
{
    double x = -INFINITY;
    for (const QPointF& p : points)
        x = std::max(x, p.x());
    return x;
}

} // namespace

void TestRibSet::ribsMeetTheStock_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<double>("chord");
    QTest::addColumn<double>("sheeting");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("washout");
    // The sheeted NACA 2412 of 225 mm closes near 205 mm: a 15 mm stock stands 5 mm aft of that.
    // The sheeted e387 of 225 mm closes short of a 15 mm stock's face.
    QTest::newRow("knife point short of a 15 mm stock")
        << "e387" << 225.0 << 1.5 << 15.0 << 4.0 << int(StockShape::Rectangle) << 0.0;
    QTest::newRow("the same, triangular stock, 3° washout")
        << "e387" << 225.0 << 1.5 << 15.0 << 4.0 << int(StockShape::Triangle) << 3.0;
    QTest::newRow("NACA 2412 reaching a stock taller than it")
        << "NACA 2412" << 225.0 << 1.5 << 15.0 << 4.0 << int(StockShape::Rectangle) << 2.0;
    QTest::newRow("thin tip, stock lower than the section")
        << "NACA 0009" << 150.0 << 1.5 << 12.0 << 1.0 << int(StockShape::Rectangle) << 2.0;
    QTest::newRow("wide stock the rib reaches by itself")
        << "NACA 2412" << 220.0 << 1.5 << 40.0 << 3.0 << int(StockShape::Rectangle) << 0.0;
    QTest::newRow("e387, no sheeting, triangle")
        << "e387" << 200.0 << 0.0 << 20.0 << 3.0 << int(StockShape::Triangle) << 0.0;
}

// Whatever the sheeting leaves near the trailing edge, the rib ends on the stock's face, square to
// its chord, over a height of at least what the section and the stock's face have in common (or
// all the rib has there, when it reaches the face by itself).
void TestRibSet::ribsMeetTheStock()
{
    QFETCH(QString, profile);
    QFETCH(double, chord);
    QFETCH(double, sheeting);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, shape);
    QFETCH(double, washout);
    WingPanel panel = plainPanel(profile, chord, sheeting);
    panel.washout = washout;
    const double faceX = chord - width;
    const Rib bare = ribsOf(panel).last();
    panel.trailingEdgeStock = {width, height, StockShape(shape)};
    const Rib rib = ribsOf(panel).last();
    QCOMPARE(rib.twist, washout);
    const QVector<QPointF> outline = untwisted(rib, panel.washoutAxis);
    // A rib deeper than the stock at its face keeps forks above and below it; any other ends on
    // the face.
    const QVector<double> reached = crossings(untwisted(bare, panel.washoutAxis), faceX - 0.01);
    const bool forks = reached.size() >= 2 && reached.last() - reached.first() > height;
    const double end = largestX(outline);
    QVERIFY2(forks ? end > faceX : std::abs(end - faceX) <= 0.05,
             qPrintable(QString("ends at %1 mm, the stock's face at %2 mm").arg(end).arg(faceX)));
    QCOMPARE(selfCrossings(outline), 0);
    // The end is the face itself: two corners on it, one above the other.
    QVector<double> onFace;
    for (const QPointF& p : outline) {
        if (std::abs(p.x() - faceX) <= 0.05)
            onFace.append(p.y());
    }
    QVERIFY2(onFace.size() >= 2, qPrintable(describe(outline.mid(0, 4))));
    if (QTest::currentDataTag() == QByteArray("knife point short of a 15 mm stock"))
        QVERIFY(reached.isEmpty());
    std::sort(onFace.begin(), onFace.end());
    const QVector<QPointF> skin = turned(rib.section, QPointF(0.25 * chord, 0), -washout);
    const QVector<double> section = crossings(skin, faceX);
    const double middle = (section.first() + section.last()) / 2;
    const double expected = reached.size() >= 2 ? std::min(height, reached.last() - reached.first())
                                                : std::min(middle + height / 2, section.last()) -
                                                      std::max(middle - height / 2, section.first());
    QVERIFY2(onFace.last() - onFace.first() >= expected - Tolerance,
             qPrintable(QString("%1 mm high on the face, %2 expected")
                            .arg(onFace.last() - onFace.first())
                            .arg(expected)));
    // The rib stays within the section, carried on or not.
    for (const QPointF& p : outline)
        QVERIFY(inside(p, skin) || distanceToOutline(p, skin) < 1e-3);
    // Forward of the stock's last 30 mm the sheeting is as it was.
    for (const QPointF& p : outline) {
        if (p.x() < faceX - 30)
            QVERIFY(distanceToOutline(p, skin) >= sheeting - Tolerance);
    }
}

// A triangular stock pointed at the trailing edge: where the rib reaches past the face (no
// sheeting), the seat follows the triangle's sides and nothing of the rib is left inside it.
void TestRibSet::triangularSeat()
{
    WingPanel panel = plainPanel("NACA 2412", 220, 0);
    panel.trailingEdgeStock = {30, 4, StockShape::Triangle};
    const Rib rib = ribsOf(panel).first();
    const double faceX = 190;
    const QVector<double> skin = crossings(rib.section, faceX);
    const double middle = (skin.first() + skin.last()) / 2;
    const QVector<double> atEdge = crossings(rib.section, 219.999);
    const QPointF apex(220, (atEdge.first() + atEdge.last()) / 2);
    const QPointF top(faceX, middle + 2), bottom(faceX, middle - 2);
    QVERIFY2(hasPointNear(rib.outline, top) && hasPointNear(rib.outline, bottom),
             qPrintable(describe(rib.outline.mid(0, 8))));
    const QVector<QPointF> triangle{bottom, apex, top};
    for (const QPointF& p : rib.outline) {
        if (!inside(p, triangle))
            continue;
        QVERIFY2(distanceToOutline(p, triangle) < 1e-3, qPrintable(describe({p})));
    }
    // Forks above and below the stock reach aft past the face along its sides.
    QVERIFY(largestX(rib.outline) > faceX + 10);
}

// The section's name engraved on each rib: the profile of a one-section panel, else the blend.
void TestRibSet::sectionNames()
{
    WingPanel panel = taperedWing();
    panel.stations = {0, 150, 600};
    const QVector<Rib> ribs = ribsOf(panel);
    QCOMPARE(ribs[0].sectionName, QString("NACA 2412"));
    QCOMPARE(ribs[1].sectionName, QString("NACA 2412 75 % + NACA 0009 25 %"));
    QCOMPARE(ribs[2].sectionName, QString("NACA 0009"));
    QCOMPARE(ribsOf(plainPanel("e387", 200, 0)).last().sectionName, QString("e387"));
}

void TestRibSet::lighteningHoles_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("margin");
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("washout");
    QTest::addColumn<int>("fewest"); // holes the root rib gets at least
    QTest::newRow("three round, 3 mm") << 3 << 3.0 << int(HoleShape::Round) << 0.0 << 2;
    QTest::newRow("two slots, 2 mm, twisted") << 2 << 2.0 << int(HoleShape::RoundedSlot) << 3.0 << 2;
    QTest::newRow("five round, 4 mm") << 5 << 4.0 << int(HoleShape::Round) << 2.0 << 3;
    QTest::newRow("one slot") << 1 << 3.0 << int(HoleShape::RoundedSlot) << 0.0 << 1;
}

// Holes between the spar and the trailing-edge stock keep the margin to the rib's outline
// (sheeting, notches, seat, feet) and to each other, and none is smaller than 3 mm.
void TestRibSet::lighteningHoles()
{
    QFETCH(int, count);
    QFETCH(double, margin);
    QFETCH(int, shape);
    QFETCH(double, washout);
    QFETCH(int, fewest);
    WingPanel panel = taperedWing();
    panel.washout = washout;
    panel.notches = {{0.3, 6, 3, true, true}};
    panel.trailingEdgeStock = {15, 4, StockShape::Triangle};
    panel.leadingEdgeStock = {5, 5};
    panel.jigTabs = {{0.15, 0.85}, 6, 5};
    panel.lighteningHoles = {count, margin, HoleShape(shape)};
    const QVector<Rib> ribs = ribsOf(panel);
    QVERIFY2(ribs.first().holes.size() >= fewest, qPrintable(QString::number(ribs.first().holes.size())));
    for (const Rib& rib : ribs) {
        QVERIFY(rib.holes.size() <= count);
        QCOMPARE(rib.note.isEmpty(), !rib.holes.isEmpty());
        for (int i = 0; i < rib.holes.size(); ++i) {
            const QVector<QPointF>& hole = rib.holes[i];
            QVERIFY(signedArea(hole) > 0);
            QVERIFY(inside(hole.first(), rib.outline));
            const double d = distanceBetween(hole, rib.outline);
            QVERIFY2(d >= margin - 0.01,
                     qPrintable(QString("%1 hole %2: %3 mm").arg(rib.number).arg(i + 1).arg(d)));
            for (int j = 0; j < i; ++j)
                QVERIFY(distanceBetween(hole, rib.holes[j]) >= margin - 0.01);
            // Aft of the spar and forward of the stock's face.
            for (const QPointF& p : turned(hole, QPointF(0.25 * rib.chord, 0), -rib.twist)) {
                QVERIFY(p.x() >= 0.3 * rib.chord + 3 + margin - 0.01);
                QVERIFY(p.x() <= rib.chord - 15 - margin + 0.01);
            }
            double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
            for (const QPointF& p : hole) {
                x0 = std::min(x0, p.x());
                x1 = std::max(x1, p.x());
                y0 = std::min(y0, p.y());
                y1 = std::max(y1, p.y());
            }
            QVERIFY(std::min(x1 - x0, y1 - y0) >= 3 - 0.01);
        }
    }
}

// A rib too thin for the smallest hole gets none, and says so.
void TestRibSet::tooThinForAHole()
{
    WingPanel panel = plainPanel("NACA 0009", 60, 1.5);
    panel.lighteningHoles = {2, 3, HoleShape::Round};
    const Rib rib = ribsOf(panel).first();
    QVERIFY(rib.holes.isEmpty());
    QCOMPARE(rib.note, QString("sans évidement : trop mince"));
    panel.rootChord = panel.tipChord = 250;
    QVERIFY(ribsOf(panel).first().note.isEmpty());
}

void TestRibSet::jigTabs_data()
{
    QTest::addColumn<double>("washout");
    QTest::addColumn<double>("axis");
    QTest::addColumn<double>("board");
    QTest::addColumn<QVector<double>>("positions");
    QTest::newRow("3° about the quarter chord") << 3.0 << 0.25 << 5.0 << QVector<double>{0.15, 0.85};
    QTest::newRow("-2° about the leading edge") << -2.0 << 0.0 << 8.0 << QVector<double>{0.2, 0.5, 0.8};
    QTest::newRow("4° about the trailing edge") << 4.0 << 1.0 << 12.0 << QVector<double>{0.15, 0.85};
}

// Every rib stands on feet reaching down to one board line, the same height under the washout
// axis for all: the root rib's lowest point `board` above it. Each foot is a rectangle of the
// width asked, square to the board, with the rib's underside across it to cut it off.
void TestRibSet::jigTabs()
{
    QFETCH(double, washout);
    QFETCH(double, axis);
    QFETCH(double, board);
    QFETCH(QVector<double>, positions);
    WingPanel panel = taperedWing();
    panel.notches = {{0.35, 6, 3, true, false}};
    panel.washout = washout;
    panel.washoutAxis = axis;
    panel.sweep = 30;
    panel.jigTabs = {positions, 6, board};
    const QVector<Rib> ribs = ribsOf(panel);
    panel.jigTabs = {};
    const QVector<Rib> without = ribsOf(panel);
    double rootLowest = INFINITY;
    for (const QPointF& p : without.first().outline)
        rootLowest = std::min(rootLowest, p.y());
    for (int r = 0; r < ribs.size(); ++r) {
        const Rib& rib = ribs[r];
        QCOMPARE(rib.board.y1(), rib.board.y2());
        QVERIFY(std::abs(rib.board.y1() - (rootLowest - board)) < 1e-6);
        QCOMPARE(rib.tabCuts.size(), positions.size());
        QCOMPARE(selfCrossings(rib.outline), 0);
        // The feet's bottoms: two corners each on the board line.
        QVector<QPointF> onBoard;
        for (const QPointF& p : rib.outline) {
            if (std::abs(p.y() - rib.board.y1()) < 1e-3)
                onBoard.append(p);
        }
        QCOMPARE(onBoard.size(), 2 * positions.size());
        const QPointF pivot(axis * rib.chord, 0);
        for (int i = 0; i < positions.size(); ++i) {
            const double centre = turned(QPointF(positions[i] * rib.chord, 0), pivot, rib.twist).x();
            QVERIFY(hasPointNear(onBoard, QPointF(centre - 3, rib.board.y1())));
            QVERIFY(hasPointNear(onBoard, QPointF(centre + 3, rib.board.y1())));
            // The cut line is the rib's own underside, from one side of the foot to the other.
            const QVector<QPointF>& cutLine = rib.tabCuts[i];
            QVERIFY(std::abs(cutLine.first().x() - (centre - 3)) < 1e-9);
            QVERIFY(std::abs(cutLine.last().x() - (centre + 3)) < 1e-9);
            for (const QPointF& p : cutLine)
                QVERIFY(distanceToOutline(p, without[r].outline) < Tolerance);
        }
        // Away from the feet, the rib is the rib without them.
        QCOMPARE(rib.holes.size(), without[r].holes.size());
    }
}

void TestRibSet::kerf_data()
{
    QTest::addColumn<double>("kerf");
    QTest::newRow("0.2 mm") << 0.2;
    QTest::newRow("0.15 mm") << 0.15;
    QTest::newRow("none") << 0.0;
}

// The cutter's paths lie half the kerf outside the outline and inside the holes.
void TestRibSet::kerf()
{
    QFETCH(double, kerf);
    WingPanel panel = taperedWing();
    panel.lighteningHoles = {3, 3, HoleShape::Round};
    panel.jigTabs = {{0.15, 0.85}, 6, 5};
    panel.kerf = kerf;
    const Rib rib = ribsOf(panel).first();
    const QVector<QPointF> path = cutPath(rib);
    for (const QPointF& p : path) {
        QVERIFY(kerf == 0 || !inside(p, rib.outline));
        QVERIFY2(std::abs(distanceToOutline(p, rib.outline) - kerf / 2) <= 0.005,
                 qPrintable(QString::number(distanceToOutline(p, rib.outline))));
    }
    const QVector<QVector<QPointF>> holes = cutHoles(rib);
    QCOMPARE(holes.size(), rib.holes.size());
    QVERIFY(!holes.isEmpty());
    for (int i = 0; i < holes.size(); ++i) {
        for (const QPointF& p : holes[i]) {
            QVERIFY(kerf == 0 || inside(p, rib.holes[i]));
            QVERIFY(std::abs(distanceToOutline(p, rib.holes[i]) - kerf / 2) <= 0.005);
        }
    }
}

namespace {

Edit onPanel(const std::function<void(WingPanel&)>& change)
{
    return [change](WingPanel& panel, PanelSections&) { change(panel); };
}

Edit onSections(const std::function<void(PanelSections&)>& change)
{
    return [change](WingPanel&, PanelSections& sections) { change(sections); };
}

Edit stationsAt(const QVector<double>& stations)
{
    return onPanel([stations](WingPanel& panel) { panel.stations = stations; });
}

// A sheeting without the notches, which a thinner rib would refuse first.
Edit bareSheeting(double sheeting)
{
    return onPanel([sheeting](WingPanel& panel) {
        panel.sheeting = sheeting;
        panel.notches.clear();
    });
}

Edit notchAs(const SparNotch& notch)
{
    return onPanel([notch](WingPanel& panel) { panel.notches[0] = notch; });
}

Edit notchAdded(const SparNotch& notch)
{
    return onPanel([notch](WingPanel& panel) { panel.notches.append(notch); });
}

Edit stocks(const StockCutout& leadingEdge, const StockCutout& trailingEdge)
{
    return onPanel([=](WingPanel& panel) {
        panel.leadingEdgeStock = leadingEdge;
        panel.trailingEdgeStock = trailingEdge;
    });
}

Edit tabs(const JigTabs& tabs)
{
    return onPanel([tabs](WingPanel& panel) { panel.jigTabs = tabs; });
}

void row(const char* name, const Edit& edit, const char* field, const char* message)
{
    QTest::newRow(name) << edit << QString(field) << QString(message);
}

} // namespace

void TestRibSet::refusals_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    row("root profile missing", onSections([](PanelSections& s) { s.root.clear(); }), "rootProfile",
        "Profil d'emplanture « NACA 2412 » : absent de la collection");
    row("tip profile missing", onSections([](PanelSections& s) { s.tip.clear(); }), "tipProfile",
        "Profil de saumon « NACA 0009 » : absent de la collection");
    row("tip outline too short", onSections([](PanelSections& s) { s.tip.resize(10); }), "tipProfile",
        "Profil de saumon « NACA 0009 » : contour de 10 points : il en faut au moins 20");
    row("root profile unnamed", onPanel([](WingPanel& p) { p.rootProfile = " "; }), "rootProfile",
        "Profil d'emplanture : aucun nom donné");
    row("root chord 0", onPanel([](WingPanel& p) { p.rootChord = 0; }), "rootChord",
        "Corde d'emplanture 0 mm : doit être supérieure à 0");
    row("tip chord negative", onPanel([](WingPanel& p) { p.tipChord = -140; }), "tipChord",
        "Corde de saumon -140 mm : doit être supérieure à 0");
    row("tip chord not a number", onPanel([](WingPanel& p) { p.tipChord = NAN; }), "tipChord",
        "Corde de saumon nan mm : doit être supérieure à 0");
    row("span 0", onPanel([](WingPanel& p) { p.span = 0; }), "span",
        "Envergure 0 mm : doit être supérieure à 0");
    row("one rib", onPanel([](WingPanel& p) { p.ribCount = 1; }), "ribCount",
        "Nombre de nervures 1 : il en faut au moins 2");
    row("too many ribs", onPanel([](WingPanel& p) { p.ribCount = 5000; }), "ribCount",
        "Nombre de nervures 5000 : au plus 1000");
    row("one station", stationsAt({300}), "stations",
        "Stations des nervures : il en faut de 2 à 1000 (1 donnée)");
    row("stations going back", stationsAt({0, 300, 200, 600}), "stations",
        "Station de la nervure R3 (200 mm) : doit venir après celle de R2 (300 mm)");
    row("station twice", stationsAt({0, 300, 300, 600}), "stations",
        "Station de la nervure R3 (300 mm) : doit venir après celle de R2 (300 mm)");
    row("station beyond the tip", stationsAt({0, 300, 650.5}), "stations",
        "Station de la nervure R3 (650,5 mm) : hors de l'envergure, de 0 à 600 mm");
    row("station before the root", stationsAt({-10, 600}), "stations",
        "Station de la nervure R1 (-10 mm) : hors de l'envergure, de 0 à 600 mm");
    row("washout too large", onPanel([](WingPanel& p) { p.washout = 60; }), "washout",
        "Vrillage 60° : doit être compris entre -45 et 45°");
    row("washout axis aft of the chord", onPanel([](WingPanel& p) { p.washoutAxis = 1.2; }), "washoutAxis",
        "Axe du vrillage 120 % : doit être compris entre 0 et 100 % de la corde");
    row("sweep not a number", onPanel([](WingPanel& p) { p.sweep = INFINITY; }), "sweep",
        "Flèche inf mm : n'est pas un nombre");
    row("sheeting negative", onPanel([](WingPanel& p) { p.sheeting = -1; }), "sheeting",
        "Coffrage -1 mm : ne peut pas être négatif");
    row("sheeting over half the tip", bareSheeting(6.5), "sheeting",
        "Coffrage 6,5 mm : plus de la moitié de l'épaisseur de la nervure R10 (12,6 mm au plus épais)");
    row("sheeting over half the root", bareSheeting(14), "sheeting",
        "Coffrage 14 mm : plus de la moitié de l'épaisseur de la nervure R1 (26,4 mm au plus épais)");
    row("notch at the leading edge", notchAs({0, 6, 3, true, true}), "notches",
        "Encoche de longeron 1 : position 0 % : doit être comprise entre 0 et 100 % de la corde, bornes "
        "exclues");
    row("notch at the trailing edge", notchAs({1, 6, 3, true, true}), "notches",
        "Encoche de longeron 1 : position 100 % : doit être comprise entre 0 et 100 % de la corde, bornes "
        "exclues");
    row("notch without width", notchAs({0.3, 0, 3, true, true}), "notches",
        "Encoche de longeron 1 : largeur 0 mm : doit être supérieure à 0");
    row("notch depth negative", notchAs({0.3, 6, -2, true, true}), "notches",
        "Encoche de longeron 1 : profondeur -2 mm : doit être supérieure à 0");
    row("notch on neither side", notchAdded({0.6, 3, 2, false, false}), "notches",
        "Encoche de longeron 2 : ni dessus ni dessous");
    row("notch past the closed trailing edge", notchAdded({0.99, 3, 1, true, false}), "notches",
        "Encoche de longeron 2 : de 216,3 à 219,3 mm de corde, hors de la nervure R1 (de 1,5 à 211 mm après "
        "coffrage)");
    row("notch wider than the rib", notchAs({0.3, 300, 3, true, true}), "notches",
        "Encoche de longeron 1 : de -84 à 216 mm de corde, hors de la nervure R1 (de 1,5 à 211 mm après "
        "coffrage)");
    // The spar upright, 3 mm wide and 6 mm deep, top and bottom: the tip ribs are too thin for it.
    row("notches deeper than the rib is thick", notchAs({0.3, 3, 6, true, true}), "notches",
        "Encoche de longeron 1 : profondeur 6 mm dessus et dessous : la nervure R9 n'a que 10,9 mm "
        "d'épaisseur à 31 % de la corde, après coffrage");
    row("notch deeper than the root is thick", notchAs({0.3, 3, 24, false, true}), "notches",
        "Encoche de longeron 1 : profondeur 24 mm : la nervure R1 n'a que 23,4 mm d'épaisseur à 30,7 % de la "
        "corde, après coffrage");
    row("notches meeting across the rib", notchAdded({0.31, 6, 22, false, true}), "notches",
        "Encoche de longeron 2 (dessous) : coupe la nervure R1 en 2 morceaux");
    row("leading-edge stock without height", stocks({5, 0}, {}), "leadingEdgeStock",
        "Découpe de bord d'attaque : hauteur 0 mm : doit être supérieure à 0");
    row("trailing-edge stock longer than the tip chord", stocks({}, {150, 3}), "trailingEdgeStock",
        "Découpe de bord de fuite : largeur 150 mm : la nervure R9 n'a que 148,9 mm de corde");
    row("stocks longer than the tip chord together", stocks({80, 5}, {70, 3}), "trailingEdgeStock",
        "Découpes de bord d'attaque et de fuite : 80 + 70 mm de large : la nervure R9 n'a que 148,9 mm de "
        "corde");
    row("one jig tab", tabs({{0.5}, 6, 5}), "jigTabs",
        "Pieds de gabarit : il en faut au moins 2 pour que la nervure tienne son vrillage (1 donné)");
    row("jig tab at the trailing edge", tabs({{0.15, 1}, 6, 5}), "jigTabs",
        "Pied de gabarit 2 : position 100 % : doit être comprise entre 0 et 100 % de la corde, bornes "
        "exclues");
    row("jig tabs without width", tabs({{0.15, 0.85}, -6, 5}), "jigTabs",
        "Pieds de gabarit : largeur -6 mm : doit être supérieure à 0");
    row("board below nothing", tabs({{0.15, 0.85}, 6, -1}), "jigTabs",
        "Pieds de gabarit : hauteur au-dessus du chantier -1 mm : ne peut pas être négative");
    row("jig tab under the spar", tabs({{0.3, 0.85}, 6, 5}), "jigTabs",
        "Pied de gabarit 1 (à 30 % de la corde) : sous l'encoche de longeron 1 de la nervure R1");
    row("jig tab under the trailing-edge stock", onPanel([](WingPanel& p) {
            p.jigTabs = {{0.15, 0.9}, 6, 5};
            p.trailingEdgeStock = {20, 3};
        }),
        "jigTabs",
        "Pied de gabarit 2 (à 90 % de la corde) : sous la baguette de bord de fuite de la nervure R1");
    row("jig tab off the rib's closed end", tabs({{0.15, 0.97}, 6, 5}), "jigTabs",
        "Pied de gabarit 2 (à 97 % de la corde) : hors de la nervure R1 (de 1,5 à 211 mm)");
    row("board too close under the root", tabs({{0.15, 0.85}, 6, 0.5}), "jigTabs",
        "Pieds de gabarit : la nervure R1 descend à 0,5 mm du chantier ; il faut une hauteur au-dessus du "
        "chantier d'au moins 1 mm");
    row("too many holes", onPanel([](WingPanel& p) {
            p.lighteningHoles = {25, 3, HoleShape::Round};
        }),
        "lighteningHoles", "Évidements : nombre 25 : doit être compris entre 0 et 20");
    row("holes without margin", onPanel([](WingPanel& p) {
            p.lighteningHoles = {3, 0, HoleShape::Round};
        }),
        "lighteningHoles", "Évidements : marge 0 mm : doit être supérieure à 0");
    row("kerf too wide", onPanel([](WingPanel& p) { p.kerf = 2.5; }), "kerf",
        "Largeur du trait de coupe 2,5 mm : doit être comprise entre 0 et 2 mm");
}

// A description that cannot be built is refused with a message naming the field, and the field's
// key for the window.
void TestRibSet::refusals()
{
    QFETCH(Edit, edit);
    QFETCH(QString, field);
    QFETCH(QString, message);
    WingPanel panel = taperedWing();
    PanelSections sections = sectionsOf(panel);
    edit(panel, sections);
    try {
        ribSet(panel, sections);
        QFAIL("no refusal");
    } catch (const RibError& e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(QString::fromUtf8(e.what()), message);
        QCOMPARE(e.field(), field);
    }
}

QTEST_GUILESS_MAIN(TestRibSet)
#include "tst_ribset.moc"
