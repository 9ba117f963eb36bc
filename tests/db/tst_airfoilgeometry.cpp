#include "AirfoilGeometry.h"

#include <QtTest>

using namespace AirfoilGeometry;

class TestAirfoilGeometry : public QObject
{
    Q_OBJECT

private slots:
    void nacaMeasures_data();
    void nacaMeasures();
    void normalisesScaledCoordinates();
    void keepsNormalisedCoordinates();
};

void TestAirfoilGeometry::nacaMeasures_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("camber");
    // XFoil's reference for NACA 2412: 0.120032 and 0.019999.
    QTest::newRow("2412") << "2412" << 0.120032 << 0.019999;
    QTest::newRow("0012") << "0012" << 0.12 << 0.0;
    QTest::newRow("4415") << "4415" << 0.15 << 0.04;
    // The 230 mean line peaks at 0.0176; measured vertically, the thickness laid perpendicular to
    // the steep front of the mean line adds to it.
    QTest::newRow("23012") << "23012" << 0.12 << 0.0183;
}

void TestAirfoilGeometry::nacaMeasures()
{
    QFETCH(QString, digits);
    QFETCH(double, thickness);
    QFETCH(double, camber);
    const QVector<QPointF> loop = naca(digits);
    QCOMPARE(loop.size(), 69);
    const Measures m = measure(loop);
    QVERIFY2(qAbs(m.thickness - thickness) < 5e-4, qPrintable(QString::number(m.thickness)));
    QVERIFY2(qAbs(m.camber - camber) < 5e-4, qPrintable(QString::number(m.camber)));
}

void TestAirfoilGeometry::normalisesScaledCoordinates()
{
    QVector<QPointF> loop;
    for (const QPointF& p : naca("2412"))
        loop.append(QPointF(50, 3) + p * 200); // chord 200 starting at x = 50
    const Measures m = measure(loop);
    QVERIFY(qAbs(m.thickness - 0.12) < 5e-4);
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
