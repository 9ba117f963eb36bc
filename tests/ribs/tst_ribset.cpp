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
