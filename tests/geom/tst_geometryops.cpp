/*
 * Exercises the Geom section operations on NACA sections computed from their equations and on
 * Selig files, through SectionSamples::section. Most tests check properties rather than stored
 * outputs: measures do not depend on placement, setting a section's own thickness or camber gives
 * back its normalised outline, repanelling twice barely moves the points, and a flap is a rigid
 * turn about the requested hinge. Local helpers count self-crossings, rotate points, find the
 * longest segment and interpolate resampled surfaces. refusals runs each invalid call through a
 * std::function and compares the GeometryError text, which writes percentages with a comma
 * decimal.
 */
#include "SectionGeometry.h"

#include "SectionSamples.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

using namespace Geom;
using SectionSamples::largestShift;
using SectionSamples::section;

class TestGeometryOps : public QObject
{
    Q_OBJECT

private slots:
    void measureIgnoresPlacement();
    void camberZeroKeepsSymmetric_data();
    void camberZeroKeepsSymmetric();
    void ownValuesKeepOutline_data();
    void ownValuesKeepOutline();
    void highPointMoves_data();
    void highPointMoves();
    void resampleFollowsSurfaces();
    void blendEnds_data();
    void blendEnds();
    void blendHalfway();
    void repanelIsStable_data();
    void repanelIsStable();
    void gapIsSet_data();
    void gapIsSet();
    void flapTurnsAboutHinge_data();
    void flapTurnsAboutHinge();
    void refusals_data();
    void refusals();
};

namespace {

// Whether two segments that share no end cross.
bool crosses(QPointF a, QPointF b, QPointF c, QPointF d)
{
    // This is the z component of (p - o) × (q - o), positive when q lies left of o→p. For o =
    // (0,0), p = (1,0), q = (0,1) it gives 1.
    const auto side = [](QPointF o, QPointF p, QPointF q) {
        return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
    };
    // The strict < 0 means a touch or a collinear overlap does not count as a crossing.
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

int selfCrossings(const QVector<QPointF>& loop)
{
    // A closed trailing edge joins the first and last segments: rounding there is no crossing.
    const bool closed = largestShift({loop.first()}, {loop.last()}) < 1e-9;
    int count = 0;
    for (int i = 0; i + 1 < loop.size(); ++i) {
        // j starts at i + 2, so neighbouring segments, which share a point, are never tested. The
        // cost is quadratic in the point count.
        for (int j = i + 2; j + 1 < loop.size(); ++j) {
            // When the loop is closed, the pair made of the first segment (i = 0) and the last one
            // (j = size - 2) is skipped.
            if (!(closed && i == 0 && j + 2 == loop.size()) &&
                crosses(loop[i], loop[i + 1], loop[j], loop[j + 1]))
                ++count;
        }
    }
    return count;
}

// p turned by angle (radians, counterclockwise) about the origin.
QPointF turned(QPointF p, double angle)
{
    return {p.x() * std::cos(angle) - p.y() * std::sin(angle),
            p.x() * std::sin(angle) + p.y() * std::cos(angle)};
}

double longestSegment(const QVector<QPointF>& loop)
{
    double longest = 0;
    // The loop is treated as an open polyline: no segment from the last point back to the first is
    // measured.
    for (int i = 1; i < loop.size(); ++i)
        longest = std::max(longest, std::hypot(loop[i].x() - loop[i - 1].x(), loop[i].y() - loop[i - 1].y()));
    return longest;
}

// y of a surface at x, linear between the stations.
double surfaceAt(const Surfaces& s, const QVector<double>& y, double x)
{
    // Expects s.x ascending. An x beyond the last station returns the last y; an x before s.x[0]
    // extrapolates from the first pair of stations.
    for (int k = 1; k < s.x.size(); ++k) {
        if (x <= s.x[k])
            return y[k - 1] + (y[k] - y[k - 1]) * (x - s.x[k - 1]) / (s.x[k] - s.x[k - 1]);
    }
    return y.last();
}

} // namespace

// Measures are the section's own: moving, turning, scaling or reversing the loop changes nothing
// but the chord.
void TestGeometryOps::measureIgnoresPlacement()
{
    const QVector<QPointF> loop = section("rg15");
    QVector<QPointF> moved;
    for (const QPointF& p : loop)
        moved.prepend(QPointF(120, -35) + turned(p * 250, 0.12));
    const Measures a = measure(loop), b = measure(moved);
    // The Selig file is already at unit chord, within 1e-3.
    QVERIFY(qAbs(a.chord - 1) < 1e-3);
    QVERIFY(qAbs(b.chord / a.chord - 250) < 1e-9);
    QVERIFY(qAbs(a.thickness - b.thickness) < 1e-12);
    QVERIFY(qAbs(a.camber - b.camber) < 1e-12);
    QVERIFY(qAbs(a.thicknessX - b.thicknessX) < 1e-12);
    QVERIFY(qAbs(a.camberX - b.camberX) < 1e-12);
}

void TestGeometryOps::camberZeroKeepsSymmetric_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("NACA 0012") << "NACA 0012";
    QTest::newRow("NACA 0018") << "NACA 0018";
    QTest::newRow("NACA 0006") << "NACA 0006";
}

void TestGeometryOps::camberZeroKeepsSymmetric()
{
    QFETCH(QString, name);
    const QVector<QPointF> loop = section(name);
    // A symmetric section set to zero camber must come back unchanged, within 1e-9.
    const double shift = largestShift(setCamber(loop, 0), loop);
    QVERIFY2(shift < 1e-9, qPrintable(QString::number(shift)));
}

void TestGeometryOps::ownValuesKeepOutline_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("thickness");
    // addRow formats the name into the row title, giving two rows per section.
    for (const char* name : {"NACA 2412", "rg15", "s1223", "clarky", "goe417a", "mh45"}) {
        QTest::addRow("%s thickness", name) << name << true;
        QTest::addRow("%s camber", name) << name << false;
    }
}

void TestGeometryOps::ownValuesKeepOutline()
{
    QFETCH(QString, name);
    QFETCH(bool, thickness);
    const QVector<QPointF> loop = section(name);
    const Measures m = measure(loop);
    const QVector<QPointF> out =
        thickness ? setThickness(loop, m.thickness * 100) : setCamber(loop, m.camber * 100);
    // The comparison is with normalised(loop), since the setters return a normalised outline.
    const double shift = largestShift(out, normalised(loop));
    QVERIFY2(shift < 1e-9, qPrintable(QString::number(shift)));
}

void TestGeometryOps::highPointMoves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("thickness");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("newX");
    QTest::newRow("rg15 thickness forward") << "rg15" << true << 10.0 << 0.22;
    QTest::newRow("clarky thickness aft") << "clarky" << true << 9.0 << 0.40;
    QTest::newRow("s1223 camber forward") << "s1223" << false << 6.0 << 0.30;
    QTest::newRow("NACA 2412 camber aft") << "NACA 2412" << false << 3.0 << 0.55;
    // A symmetric section gets a mean line of its own.
    QTest::newRow("NACA 0012 camber") << "NACA 0012" << false << 2.5 << 0.35;
}

void TestGeometryOps::highPointMoves()
{
    QFETCH(QString, name);
    QFETCH(bool, thickness);
    QFETCH(double, percent);
    QFETCH(double, newX);
    const QVector<QPointF> loop = section(name);
    const Measures before = measure(loop);
    const QVector<QPointF> out =
        thickness ? setThickness(loop, percent, newX) : setCamber(loop, percent, newX);
    const Measures after = measure(out);
    QCOMPARE(out.size(), loop.size());
    const double value = thickness ? after.thickness : after.camber;
    const double x = thickness ? after.thicknessX : after.camberX;
    // The requested value must be met to 1e-6 percent.
    QVERIFY2(qAbs(value * 100 - percent) < 1e-6, qPrintable(QString::number(value * 100)));
    // Measures are taken on the points, so the high point lands on the point nearest newX.
    QVERIFY2(qAbs(x - newX) < 0.02, qPrintable(QString::number(x)));
    // Changing one measure may move the other by at most 2e-4 of the chord.
    const double other = thickness ? after.camber - before.camber : after.thickness - before.thickness;
    QVERIFY2(qAbs(other) < 2e-4, qPrintable(QString::number(other)));
}

void TestGeometryOps::resampleFollowsSurfaces()
{
    const Surfaces s = resample(section("NACA 0015"), 41);
    QCOMPARE(s.x.size(), 41);
    QCOMPARE(s.x.first(), 0.0);
    QCOMPARE(s.x.last(), 1.0);
    for (int k = 0; k < s.x.size(); ++k) {
        // Cosine spacing is x_k = (1 - cos(πk/40)) / 2; for example k = 20 gives 0.5.
        QCOMPARE(s.x[k], (1 - std::cos(std::numbers::pi * k / 40)) / 2);
        const double yt = SectionSamples::nacaHalfThickness(0.15, s.x[k]);
        QVERIFY2(qAbs(s.upper[k] - yt) < 2e-6, qPrintable(QString::number(s.x[k])));
        // The lower surface is the negative of the NACA half-thickness, within 2e-6.
        QVERIFY2(qAbs(s.lower[k] + yt) < 2e-6, qPrintable(QString::number(s.x[k])));
    }
    const QVector<QPointF> loop = toLoop(s);
    // 41 stations give 2·41 - 1 = 81 points, with the leading-edge station shared. The loop runs
    // from the upper trailing edge through loop[40] at the nose to the lower trailing edge.
    QCOMPARE(loop.size(), 81);
    QCOMPARE(loop.first(), QPointF(1, s.upper.last()));
    QCOMPARE(loop[40], QPointF(0, s.upper.first()));
    QCOMPARE(loop.last(), QPointF(1, s.lower.last()));
}

void TestGeometryOps::blendEnds_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("NACA 0012 to rg15") << "NACA 0012"
                                       << "rg15";
    QTest::newRow("s1223 to clarky") << "s1223"
                                     << "clarky";
}

void TestGeometryOps::blendEnds()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    const QVector<QPointF> first = section(a), second = section(b);
    // At a blend factor of 0 the result must equal the resampled first section exactly; at 1 only
    // rounding within 1e-15 is allowed.
    QCOMPARE(blend(first, second, 0, 61), toLoop(resample(first, 61)));
    QVERIFY(largestShift(blend(first, second, 1, 61), toLoop(resample(second, 61))) < 1e-15);
}

void TestGeometryOps::blendHalfway()
{
    const Measures m = measure(blend(section("NACA 0012"), section("NACA 0018"), 0.5));
    // Halfway between 12 % and 18 % thick must give 15 %, within 0.01.
    QVERIFY2(qAbs(m.thickness * 100 - 15) < 0.01, qPrintable(QString::number(m.thickness * 100)));
    QVERIFY(qAbs(m.camber) < 1e-9);
}

void TestGeometryOps::repanelIsStable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    QTest::newRow("rg15 160") << "rg15" << 160;
    QTest::newRow("s1223 160") << "s1223" << 160;
    QTest::newRow("clarky 61") << "clarky" << 61;
    QTest::newRow("goe417a 100") << "goe417a" << 100;
    QTest::newRow("ag35 200") << "ag35" << 200;
    QTest::newRow("NACA 2412 40") << "NACA 2412" << 40;
    QTest::newRow("NACA 0012 20") << "NACA 0012" << 20;
}

void TestGeometryOps::repanelIsStable()
{
    QFETCH(QString, name);
    QFETCH(int, points);
    // The result must have exactly the requested count and include the point (0, 0).
    const QVector<QPointF> once = repanel(section(name), points);
    QCOMPARE(once.size(), points);
    QVERIFY(once.contains(QPointF(0, 0)));
    // A second repanel with the same count may move any point by at most 1e-4.
    const double shift = largestShift(repanel(once, points), once);
    QVERIFY2(shift < 1e-4, qPrintable(QString::number(shift)));
}

void TestGeometryOps::gapIsSet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("gap");
    QTest::addColumn<double>("blendFraction");
    QTest::newRow("NACA 2412 opened") << "NACA 2412" << 1.0 << 0.8;
    QTest::newRow("NACA 2412 closed") << "NACA 2412" << 0.0 << 0.3;
    QTest::newRow("rg15 opened short") << "rg15" << 0.4 << 0.1;
    QTest::newRow("s1223 opened") << "s1223" << 0.6 << 1.0;
}

void TestGeometryOps::gapIsSet()
{
    QFETCH(QString, name);
    QFETCH(double, gap);
    QFETCH(double, blendFraction);
    // The section is normalised first, so x is a chord fraction in the bound below.
    const QVector<QPointF> loop = normalised(section(name));
    const QVector<QPointF> out = trailingEdgeGap(loop, gap, blendFraction);
    QCOMPARE(out.size(), loop.size());
    const QPointF before = loop.first() - loop.last(), after = out.first() - out.last();
    // The gap argument is in percent of chord, measured between the first and last points.
    QVERIFY(qAbs(std::hypot(after.x(), after.y()) * 100 - gap) < 1e-9);
    // Each trailing-edge point takes half the change, a point forward of it at most its share x of
    // that half, the leading edge nothing.
    const double change = qAbs(gap / 100 - std::hypot(before.x(), before.y()));
    for (int i = 0; i < loop.size(); ++i) {
        const double shift = std::hypot(out[i].x() - loop[i].x(), out[i].y() - loop[i].y());
        // For example, a change of 0.01 at x = 0.5 allows a shift of up to 0.005 × 0.5 / 0.999 ≈
        // 0.0025, plus 1e-15 for rounding.
        QVERIFY2(shift <= change / 2 * loop[i].x() / 0.999 + 1e-15, qPrintable(QString::number(loop[i].x())));
    }
    QVERIFY(selfCrossings(out) == 0);
}

void TestGeometryOps::flapTurnsAboutHinge_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("hingeX");
    QTest::addColumn<double>("hingeY");
    QTest::addColumn<double>("degrees");
    QTest::newRow("rg15 down") << "rg15" << 0.75 << 0.5 << 5.0;
    QTest::newRow("rg15 up") << "rg15" << 0.75 << 0.5 << -5.0;
    QTest::newRow("s1223 down 20") << "s1223" << 0.7 << 0.3 << 20.0;
    QTest::newRow("clarky up on the lower surface") << "clarky" << 0.8 << 0.0 << -15.0;
    QTest::newRow("NACA 0012 down on the upper surface") << "NACA 0012" << 0.7 << 1.0 << 30.0;
    QTest::newRow("ag35 down 60") << "ag35" << 0.75 << 0.5 << 60.0;
    QTest::newRow("sd7037 up 60") << "sd7037" << 0.5 << 0.5 << -60.0;
    QTest::newRow("mh45 down near the trailing edge") << "mh45" << 0.95 << 0.5 << 10.0;
}

void TestGeometryOps::flapTurnsAboutHinge()
{
    QFETCH(QString, name);
    QFETCH(double, hingeX);
    QFETCH(double, hingeY);
    QFETCH(double, degrees);
    const QVector<QPointF> loop = normalised(section(name));
    const QVector<QPointF> out = flap(loop, hingeX, hingeY, degrees);
    // The flap may add points but must keep at least MinimumPoints.
    QVERIFY(out.size() >= MinimumPoints);
    // The first two and the last points are flap points: find the turn that carries them.
    const QPointF a = loop[0], b = loop[2], c = loop.last();
    const QPointF a2 = out[0], b2 = out[2], c2 = out.last();
    // remainder wraps the difference of the two directions into [-π, π].
    const double turn = std::remainder(std::atan2(b2.y() - a2.y(), b2.x() - a2.x()) -
                                           std::atan2(b.y() - a.y(), b.x() - a.x()),
                                       2 * std::numbers::pi);
    // A positive (downward) angle turns clockwise, so the measured turn is minus the angle: 5°
    // gives about -0.0873 rad.
    QVERIFY2(qAbs(turn + degrees * std::numbers::pi / 180) < 1e-9, qPrintable(QString::number(turn)));
    // Its centre is the hinge: on the given station, at the given share of the thickness.
    const double cs = std::cos(turn), sn = std::sin(turn);
    // After removing the turn from two flap points, equal offsets show that the flap moved as one
    // rigid body.
    const QPointF u = a2 - turned(a, turn), v = c2 - turned(c, turn);
    QVERIFY(largestShift({u}, {v}) < 1e-9);
    // a2 = R a + (I - R) h, so h = (I - R)^-1 (a2 - R a).
    const double det = (1 - cs) * (1 - cs) + sn * sn;
    const QPointF hinge(((1 - cs) * u.x() - sn * u.y()) / det, (sn * u.x() + (1 - cs) * u.y()) / det);
    QVERIFY2(qAbs(hinge.x() - hingeX) < 1e-9, qPrintable(QString::number(hinge.x())));
    const Surfaces s = resample(loop, 401);
    const double yl = surfaceAt(s, s.lower, hingeX), yu = surfaceAt(s, s.upper, hingeX);
    // hingeY is a fraction of the local thickness, from the lower surface (0) to the upper (1).
    QVERIFY2(qAbs(hinge.y() - (yl + hingeY * (yu - yl))) < 1e-4, qPrintable(QString::number(hinge.y())));
    // Clean at the hinge: no loop, and no opening (it would be at least the arc round the hinge
    // wider than the original spacing).
    QCOMPARE(selfCrossings(out), 0);
    QVERIFY2(longestSegment(out) <= 1.2 * longestSegment(loop),
             qPrintable(QString::number(longestSegment(out))));
    // Forward of the hinge region nothing moves.
    for (const QPointF& p : loop) {
        // Points more than 0.1 chord forward of the hinge must appear unchanged, within 1e-12,
        // somewhere in the output, since points may be inserted.
        if (p.x() < hingeX - 0.1) {
            const auto same = [&](QPointF q) { return std::hypot(q.x() - p.x(), q.y() - p.y()) < 1e-12; };
            QVERIFY(std::any_of(out.begin(), out.end(), same));
        }
    }
}

void TestGeometryOps::refusals_data()
{
    using Operation = std::function<void()>;
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message");
    const QVector<QPointF> naca = section("NACA 0012");
    QVector<QPointF> notANumber = naca;
    // The NaN sits at index 2 and the message counts from one, as "Point 3".
    notANumber[2].setY(std::nan(""));
    QTest::newRow("thickness too large") << Operation([=] { setThickness(naca, 60); })
                                         << "Épaisseur 60 % : doit être comprise entre 0 et 50 %";
    QTest::newRow("thickness with decimals") << Operation([=] { setThickness(naca, 50.5); })
                                             << "Épaisseur 50,5 % : doit être comprise entre 0 et 50 %";
    // Zero is refused even though the message reads "entre 0 et 50 %".
    QTest::newRow("thickness zero") << Operation([=] { setThickness(naca, 0); })
                                    << "Épaisseur 0 % : doit être comprise entre 0 et 50 %";
    QTest::newRow("thickness position")
        << Operation([=] { setThickness(naca, 12, 0.02); })
        << "Position de l'épaisseur maximale 2 % : doit être comprise entre 5 et 95 % "
           "de la corde";
    QTest::newRow("camber too large") << Operation([=] { setCamber(naca, -25); })
                                      << "Cambrure -25 % : doit être comprise entre -20 et 20 %";
    QTest::newRow("camber position")
        << Operation([=] { setCamber(naca, 2, 0.99); })
        << "Position de la cambrure maximale 99 % : doit être comprise entre 5 et 95 % "
           "de la corde";
    QTest::newRow("gap negative") << Operation([=] { trailingEdgeGap(naca, -1, 0.5); })
                                  << "Épaisseur de bord de fuite -1 % : doit être positive ou nulle";
    QTest::newRow("blend length zero")
        << Operation([=] { trailingEdgeGap(naca, 0.5, 0); })
        << "Longueur de raccord 0 % : doit être comprise entre 0 (exclu) et 100 % de la "
           "corde";
    QTest::newRow("blend length too long")
        << Operation([=] { trailingEdgeGap(naca, 0.5, 1.5); })
        << "Longueur de raccord 150 % : doit être comprise entre 0 (exclu) et 100 % "
           "de la corde";
    // Over the last 20 % of the chord a NACA 0012 is thickest at 80 %.
    const QString thick =
        QString::number(200 * SectionSamples::nacaHalfThickness(0.12, 0.8), 'f', 2).replace('.', ',');
    QTest::newRow("gap thicker than the section")
        << Operation([=] { trailingEdgeGap(naca, 6, 0.2); })
        << QString("Épaisseur de bord de fuite 6 % : dépasse l'épaisseur du profil sur la longueur de "
                   "raccord (%1 %)")
               .arg(thick);
    // Both ends of the chord are refused as hinge positions, as the next row shows for 0.
    QTest::newRow("hinge at the trailing edge")
        << Operation([=] { flap(naca, 1, 0.5, 5); })
        << "Position de la charnière 100 % : doit être comprise entre 0 et 100 % de la corde, bornes exclues";
    QTest::newRow("hinge at the leading edge")
        << Operation([=] { flap(naca, 0, 0.5, 5); })
        << "Position de la charnière 0 % : doit être comprise entre 0 et 100 % de la corde, bornes exclues";
    QTest::newRow("hinge above the section") << Operation([=] { flap(naca, 0.7, 1.2, 5); })
                                             << "Hauteur de la charnière 120 % : doit être comprise entre 0 "
                                                "(intrados) et 100 % (extrados) de l'épaisseur";
    QTest::newRow("flap turned too far") << Operation([=] { flap(naca, 0.7, 0.5, -75); })
                                         << "Braquage -75° : doit être compris entre -60 et 60°";
    QTest::newRow("blend beyond b") << Operation([=] { blend(naca, naca, 1.5); })
                                    << "Proportion du mélange 150 % : doit être comprise entre 0 et 100 %";
    QTest::newRow("repanel too few") << Operation([=] { repanel(naca, 19); })
                                     << "Nombre de points 19 : doit être compris entre 20 et 1000";
    QTest::newRow("repanel too many") << Operation([=] { repanel(naca, 5000); })
                                      << "Nombre de points 5000 : doit être compris entre 20 et 1000";
    QTest::newRow("resample too few") << Operation([=] { resample(naca, 5); })
                                      << "Nombre de stations 5 : doit être compris entre 20 et 1000";
    // The setters need at least 20 points, while measure needs only 5.
    QTest::newRow("outline too short") << Operation([=] { setCamber(naca.mid(0, 12), 2); })
                                       << "Contour de 12 points : il en faut au moins 20";
    QTest::newRow("too short to measure")
        << Operation([=] { measure(naca.mid(0, 3)); }) << "Contour de 3 points : il en faut au moins 5";
    QTest::newRow("not a number") << Operation([=] { repanel(notANumber, 100); })
                                  << "Point 3 du contour : coordonnées non définies";
    // Thirty identical points leave the leading and trailing edges at the same place, giving a
    // zero chord.
    QTest::newRow("no chord") << Operation([=] { measure(QVector<QPointF>(30, QPointF(2, 3))); })
                              << "Corde nulle : le bord d'attaque et le bord de fuite sont confondus";
}

void TestGeometryOps::refusals()
{
    QFETCH(std::function<void()>, operation);
    QFETCH(QString, message);
    try {
        operation();
        QFAIL("no refusal");
    } catch (const GeometryError& e) {
        QCOMPARE(e.message(), message);
        // what() must carry the same message, encoded in UTF-8.
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

QTEST_GUILESS_MAIN(TestGeometryOps)
#include "tst_geometryops.moc"
