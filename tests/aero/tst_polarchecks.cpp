#include "PolarChecks.h"

#include <QtTest>

#include <cmath>

namespace {

// A clean polar of 0.5° steps: Cz 0.1 a + 0.3, Cx 0.009 + 0.0003 a², transition on the chord.
QList<PolarPoint> clean(double from = -4, double to = 10)
{
    QList<PolarPoint> points;
    for (double a = from; a <= to + 1e-9; a += 0.5)
        points.append({a, 0.1 * a + 0.3, 0.009 + 0.0003 * a * a, 0.003, -0.05, 0.6, 0.9});
    return points;
}

PolarPoint& at(QList<PolarPoint>& points, double alpha)
{
    for (PolarPoint& p : points)
        if (std::abs(p.alpha - alpha) < 1e-9)
            return p;
    qFatal("no point at %g", alpha);
}

} // namespace

class TestPolarChecks : public QObject
{
    Q_OBJECT
private slots:
    void frictionFloor_data();
    void frictionFloor();
    void check_data();
    void check();
};

void TestPolarChecks::frictionFloor_data()
{
    QTest::addColumn<double>("reynolds");
    QTest::addColumn<double>("floor");
    QTest::newRow("50 000") << 50000.0 << 0.011878;
    QTest::newRow("200 000") << 200000.0 << 0.005939;
    QTest::newRow("1 000 000") << 1e6 << 0.002656;
}

// Blasius on both faces: 2 x 1.328 / sqrt(Re).
void TestPolarChecks::frictionFloor()
{
    QFETCH(double, reynolds);
    QFETCH(double, floor);
    QVERIFY(std::abs(PolarChecks::frictionFloor(reynolds) - floor) < 1e-6);
}

void TestPolarChecks::check_data()
{
    QTest::addColumn<QList<PolarPoint>>("points");
    QTest::addColumn<double>("reynolds");
    QTest::addColumn<QList<double>>("rejected"); // angles
    QTest::addColumn<QString>("firstReason");

    QTest::newRow("clean") << clean() << 200000.0 << QList<double>{} << QString();

    QList<PolarPoint> p = clean();
    at(p, 2).cx = 0.0034;
    QTest::newRow("drag under the floor") << p << 200000.0 << QList<double>{2}
                                          << "α 2° : Cx 0,0034 sous le frottement laminaire (0,00594)";
    QTest::newRow("the same drag at a million") << p << 1e6 << QList<double>{} << QString();

    p = clean();
    at(p, 3).xtrTop = 1.2;
    QTest::newRow("transition past the trailing edge")
        << p << 200000.0 << QList<double>{3} << "α 3° : transition hors de la corde (extrados 1,2, intrados 0,9)";
    p = clean();
    at(p, -1).xtrBottom = -0.05;
    QTest::newRow("transition ahead of the leading edge") << p << 200000.0 << QList<double>{-1}
                                                          << "α -1° : transition hors de la corde (extrados 0,6, intrados -0,05)";

    p = clean();
    at(p, 4.5).cz = 1.9;
    QTest::newRow("spike of lift") << p << 200000.0 << QList<double>{4.5}
                                   << "α 4,5° : Cz 1,9 en saut par rapport à ses voisins";
    p = clean();
    at(p, 4.5).cz = 0.2;
    QTest::newRow("dip of lift") << p << 200000.0 << QList<double>{4.5}
                                 << "α 4,5° : Cz 0,2 en saut par rapport à ses voisins";

    // A stall: the lift falls by 0.3 in half a degree and stays down. Real, kept.
    p = clean();
    for (PolarPoint& q : p)
        if (q.alpha >= 8)
            q.cz -= 0.3 + 0.05 * (q.alpha - 8);
    QTest::newRow("sharp stall kept") << p << 200000.0 << QList<double>{} << QString();

    // The last angle leaps up after a gap: no section's lift rises so fast.
    p = clean(-4, 8);
    p.append({11, 2.6, 0.02, 0.003, -0.05, 0.3, 0.9});
    QTest::newRow("leap at the end") << p << 200000.0 << QList<double>{11}
                                     << "α 11° : Cz 2,6 en saut par rapport à ses voisins";
    p = clean(-4, 8);
    p.prepend({-6, -1.5, 0.02, 0.003, -0.05, 0.9, 0.1});
    QTest::newRow("leap at the start") << p << 200000.0 << QList<double>{-6}
                                       << "α -6° : Cz -1,5 en saut par rapport à ses voisins";
    // Laminar bubbles bend the curve to twice the thin-aerofoil slope: kept.
    p = clean();
    at(p, 5).cz += 0.1;
    at(p, 5.5).cz += 0.1;
    at(p, 6).cz += 0.1;
    QTest::newRow("bend of a bubble kept") << p << 200000.0 << QList<double>{} << QString();

    // A bad drag is left out before the lift is judged: its neighbours are judged without it.
    p = clean();
    at(p, 6).cx = 0.001;
    at(p, 6).cz = 5;
    at(p, 6.5).cz = 0.95 + 0.02;
    QTest::newRow("one bad point condemns no good one") << p << 200000.0 << QList<double>{6}
                                                        << "α 6° : Cx 0,001 sous le frottement laminaire (0,00594)";
}

// Only what no section can give is left out; each rejected point says why.
void TestPolarChecks::check()
{
    QFETCH(QList<PolarPoint>, points);
    QFETCH(double, reynolds);
    QFETCH(QList<double>, rejected);
    QFETCH(QString, firstReason);
    const PolarChecks::Outcome out = PolarChecks::check(points, reynolds);
    QList<double> got;
    for (const PolarPoint& p : out.rejected)
        got << p.alpha;
    QCOMPARE(got, rejected);
    QCOMPARE(out.reasons.size(), rejected.size());
    QCOMPARE(out.kept.size() + out.rejected.size(), points.size());
    if (!firstReason.isEmpty())
        QCOMPARE(out.reasons.first(), firstReason);
    for (const PolarPoint& p : out.kept)
        QVERIFY(!rejected.contains(p.alpha));
}

QTEST_GUILESS_MAIN(TestPolarChecks)
#include "tst_polarchecks.moc"
