#include "AirfoilFile.h"
#include "AirfoilGeometry.h"

#include <QtTest>
#include <cmath>

using namespace AirfoilGeometry;

class TestAirfoilGeometry : public QObject
{
    Q_OBJECT

private slots:
    void nacaMeasures_data();
    void nacaMeasures();
    void measuresFromChordLine();
    void measuresInAnyFrame_data();
    void measuresInAnyFrame();
    void unmeasurable();
    void normalisesScaledCoordinates();
    void keepsNormalisedCoordinates();
};

void TestAirfoilGeometry::nacaMeasures_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("camber");
    // What XFoil prints when it loads these 69 points (Max thickness and Max camber over its
    // Chord). Report 824 lays the thickness across the mean line, so the nose of a cambered
    // section, where XFoil's chord line starts, lies above the mean line's origin (y = 0.0048 for
    // 4415): the chord line is tilted, and the camber measured from it is less than the
    // designation's (3.71 % for 4415, 1.46 % for the 230 mean line's 1.76 %).
    QTest::newRow("2412") << "2412" << 0.119908 << 0.019115;
    QTest::newRow("0012") << "0012" << 0.119866 << 0.0;
    QTest::newRow("4415") << "4415" << 0.150077 << 0.037126;
    QTest::newRow("23012") << "23012" << 0.119825 << 0.014551;
}

void TestAirfoilGeometry::nacaMeasures()
{
    QFETCH(QString, digits);
    QFETCH(double, thickness);
    QFETCH(double, camber);
    const QVector<QPointF> loop = naca(digits);
    QCOMPARE(loop.size(), 69);
    const Measures m = measure(loop);
    QVERIFY2(qAbs(m.thickness - thickness) < 1e-4, qPrintable(QString::number(m.thickness)));
    QVERIFY2(qAbs(m.camber - camber) < 1e-4, qPrintable(QString::number(m.camber)));
}

// Measured from y = 0, AG35, whose leading edge lies at y = 0.0285, had a camber of 4.37 %; from its
// chord line, as XFoil measures it, 2.38 % (0.023786 over a chord of 1.00037), and its thickness
// 0.087258 over that chord.
void TestAirfoilGeometry::measuresFromChordLine()
{
    const AirfoilFile::Airfoil ag35 = AirfoilFile::read(QStringLiteral(PROFILS_TEST_DATA) + "/selig/ag35.dat");
    const Measures m = measure(ag35.points);
    QVERIFY2(qAbs(m.thickness - 0.087226) < 1e-4, qPrintable(QString::number(m.thickness)));
    QVERIFY2(qAbs(m.camber - 0.023777) < 1e-4, qPrintable(QString::number(m.camber)));
}

// The same outline moved, scaled and turned measures the same.
void TestAirfoilGeometry::measuresInAnyFrame_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QPointF>("offset");
    QTest::newRow("as generated") << 1.0 << 0.0 << QPointF(0, 0);
    QTest::newRow("chord 200 from x = 50") << 200.0 << 0.0 << QPointF(50, 3);
    QTest::newRow("turned 5 degrees") << 1.0 << 5.0 << QPointF(0, 0);
    QTest::newRow("percent, turned -8 degrees, moved") << 100.0 << -8.0 << QPointF(-20, 7);
}

void TestAirfoilGeometry::measuresInAnyFrame()
{
    QFETCH(double, scale);
    QFETCH(double, degrees);
    QFETCH(QPointF, offset);
    const QVector<QPointF> section = naca("4412");
    const double a = qDegreesToRadians(degrees);
    QVector<QPointF> loop;
    for (const QPointF& p : section)
        loop.append(offset + scale * QPointF(p.x() * std::cos(a) - p.y() * std::sin(a), p.x() * std::sin(a) + p.y() * std::cos(a)));
    const Measures m = measure(loop), reference = measure(section);
    QVERIFY2(qAbs(m.thickness - reference.thickness) < 1e-6, qPrintable(QString::number(m.thickness)));
    QVERIFY2(qAbs(m.camber - reference.camber) < 1e-6, qPrintable(QString::number(m.camber)));
}

// What XFoil cannot measure either measures nothing.
void TestAirfoilGeometry::unmeasurable()
{
    const Measures fourPoints = measure({{1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}});
    QCOMPARE(fourPoints.thickness, 0.0);
    QCOMPARE(fourPoints.camber, 0.0);
    const Measures samePoint = measure(QVector<QPointF>(12, QPointF(0.3, 0.1)));
    QCOMPARE(samePoint.thickness, 0.0);
    QCOMPARE(samePoint.camber, 0.0);
}

void TestAirfoilGeometry::normalisesScaledCoordinates()
{
    QVector<QPointF> loop;
    for (const QPointF& p : naca("2412"))
        loop.append(QPointF(50, 3) + p * 200); // chord 200 starting at x = 50
    const QVector<QPointF> n = normalised(loop);
    QCOMPARE(n[leadingEdge(n)].x(), 0.0);
    QVERIFY(qAbs(n.first().x() - 1) < 1e-9);
}

void TestAirfoilGeometry::keepsNormalisedCoordinates()
{
    const QVector<QPointF> loop = naca("4412");
    QCOMPARE(normalised(loop), loop);
}

QTEST_GUILESS_MAIN(TestAirfoilGeometry)
#include "tst_airfoilgeometry.moc"
