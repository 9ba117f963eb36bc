#include "PolarReading.h"

#include <QTest>

#include <cmath>

using namespace PolarReading;

namespace {

// A polar whose angles go from `from` by `step`, Cz = 0.1·α + 0.2 (the lift does not change
// with the Reynolds number), Cx = drag(α), Cm = -0.05; the angles in `failed` did not converge.
Source polar(double reynolds, double drag0, double from = -2, int count = 13, QList<double> failed = {})
{
    Source s;
    s.reynolds = reynolds;
    s.alphaStep = 1;
    s.requested = count;
    for (int i = 0; i < count; ++i) {
        const double alpha = from + i;
        if (failed.contains(alpha))
            continue;
        // A drag bucket round α = 4°: the best glide lies inside the polar.
        const double cx = drag0 + 0.0004 * (alpha - 4) * (alpha - 4);
        s.points.append(Point{alpha, 0.1 * alpha + 0.2, cx, -0.05});
    }
    return s;
}

} // namespace

Q_DECLARE_METATYPE(PolarReading::Source)

class TestPolarReading : public QObject
{
    Q_OBJECT

private slots:
    void interpolatedAtEqualAngles();
    void figuresAreOnePoint_data();
    void figuresAreOnePoint();
    void storedAsItIs();
    void outsideIsNothing_data();
    void outsideIsNothing();
    void alongFlightAtEachReynolds();
    void flightConstantOfTheCalculator();
    void doubtful_data();
    void doubtful();
    void interpolatedSureOnlyWhereBothAre();
    void finerStepTellsAFailedAngle();
};

void TestPolarReading::interpolatedAtEqualAngles()
{
    // Re 200 000 is half way in log Re between 100 000 and 400 000: every value is the mean of
    // the two polars' values at the same angle, over the angles both hold (−1° to 10°).
    const AtReynolds at = atReynolds({polar(400000, 0.008), polar(100000, 0.012, -1)}, 200000);
    QCOMPARE(at.kind, AtReynolds::Interpolated);
    QCOMPARE(at.low, 100000.0);
    QCOMPARE(at.high, 400000.0);
    QCOMPARE(at.curve.points.size(), 12);
    QCOMPARE(at.curve.points.first().alpha, -1.0);
    QCOMPARE(at.curve.points.last().alpha, 10.0);
    for (const Point& p : at.curve.points) {
        QCOMPARE(p.cz, std::round((0.1 * p.alpha + 0.2) * 10000) / 10000);
        // (0.012 + 0.008) / 2 + 0.0004·(α − 4)²
        QVERIFY2(std::abs(p.cx - (0.010 + 0.0004 * (p.alpha - 4) * (p.alpha - 4))) < 1e-9, qPrintable(QString::number(p.cx)));
        QCOMPARE(p.reynolds, 200000.0);
        QVERIFY(p.solid);
    }
    // At 4°: Cz 0.6, Cx 0.010, so Fmax ≤ 60 and read at one point of the curve.
    const Figures f = read(at.curve);
    QVERIFY(f.fmax);
    // Fmax is Cz_a_fmax / Cx_a_fmax of its point, to their rounding.
    QVERIFY(std::abs(*f.czAtFmax / (*f.cxAtFmax / 10000) - *f.fmax) <= 0.005 + 1e-9);
    QCOMPARE(*f.cxmin, 100.0);
    QCOMPARE(*f.czAtCxmin, 0.6);
    // The lift is nought at −2°, outside the angles both polars hold: no zero-lift angle.
    QVERIFY(!f.alpha);
}

void TestPolarReading::figuresAreOnePoint_data()
{
    QTest::addColumn<double>("reynolds");
    QTest::newRow("interpolated 141 421") << 141421.0;
    QTest::newRow("interpolated 300 000") << 300000.0;
    QTest::newRow("stored 100 000") << 100000.0;
}

void TestPolarReading::figuresAreOnePoint()
{
    QFETCH(double, reynolds);
    const AtReynolds at = atReynolds({polar(100000, 0.012), polar(400000, 0.007)}, reynolds);
    const Figures f = read(at.curve);
    // Fmax and the sink factor are each the value of the point they name.
    const auto point = [&](double cz) {
        for (const Point& p : at.curve.points)
            if (p.cz == cz)
                return p;
        return Point{};
    };
    const Point finest = point(*f.czAtFmax);
    QCOMPARE(*f.cxAtFmax, std::round(finest.cx * 10000 * 10) / 10);
    QCOMPARE(*f.fmax, std::round(finest.cz / finest.cx * 100) / 100);
    const Point sinking = point(*f.czAtSink);
    QCOMPARE(*f.sink, std::round(std::pow(sinking.cz, 1.5) / sinking.cx * 100) / 100);
    for (const Point& p : at.curve.points) {
        QVERIFY(p.cz / p.cx <= finest.cz / finest.cx);
        if (p.cz > 0)
            QVERIFY(std::pow(p.cz, 1.5) / p.cx <= std::pow(sinking.cz, 1.5) / sinking.cx);
    }
}

void TestPolarReading::storedAsItIs()
{
    const Source stored = polar(200000, 0.009);
    const AtReynolds at = atReynolds({polar(100000, 0.012), stored, polar(400000, 0.007)}, 200000);
    QCOMPARE(at.kind, AtReynolds::Stored);
    QCOMPARE(at.curve.points, stored.points);
    QCOMPARE(at.low, 200000.0);
}

void TestPolarReading::outsideIsNothing_data()
{
    QTest::addColumn<double>("reynolds");
    QTest::newRow("below") << 50000.0;
    QTest::newRow("above") << 1000000.0;
}

void TestPolarReading::outsideIsNothing()
{
    QFETCH(double, reynolds);
    const AtReynolds at = atReynolds({polar(100000, 0.012), polar(400000, 0.007)}, reynolds);
    QCOMPARE(at.kind, AtReynolds::Outside);
    QVERIFY(at.curve.points.isEmpty());
    QCOMPARE(at.low, 100000.0);
    QCOMPARE(at.high, 400000.0);
    QCOMPARE(atReynolds({}, reynolds).kind, AtReynolds::None);
}

void TestPolarReading::alongFlightAtEachReynolds()
{
    // K = 100 000: a point of Cz 1 flies at Re 100 000, one of Cz 0.25 at 200 000, one of
    // Cz 0.0625 at 400 000; below that lift it would fly faster than any polar: left out.
    const Curve c = alongFlight({polar(100000, 0.012, -2, 15), polar(400000, 0.008, -2, 15)}, 100000);
    QVERIFY(!c.points.isEmpty());
    for (const Point& p : c.points) {
        QVERIFY2(std::abs(p.reynolds - 100000 / std::sqrt(p.cz)) < 1, qPrintable(QString::number(p.reynolds)));
        const double t = std::log(p.reynolds / 100000) / std::log(4.0);
        const double expected = 0.012 + t * (0.008 - 0.012) + 0.0004 * (p.alpha - 4) * (p.alpha - 4);
        QVERIFY2(std::abs(p.cx - expected) < 1e-5, qPrintable(QStringLiteral("%1: %2 / %3").arg(p.alpha).arg(p.cx).arg(expected)));
    }
    // Cz = 0.1·α + 0.2: 0.0625 at −1.375°, so the flight polar starts at −1°; Cz 1 at 8°,
    // Re 100 000; above it Re would fall below the slowest polar.
    QCOMPARE(c.points.first().alpha, -1.0);
    QCOMPARE(c.points.last().alpha, 8.0);
    QCOMPARE(c.points.last().reynolds, 100000.0);
    QCOMPARE(alongFlight({polar(100000, 0.012)}, 100000).points.size(), 0);
}

void TestPolarReading::flightConstantOfTheCalculator()
{
    // 35 g/dm² (34.3 N/m²), chord 220 mm, sea-level air: V = 7.486 m/s at Cz 1, Re 112 800.
    const double k = flightConstant(35, 220, 1.225, 1.4607e-5);
    QVERIFY2(std::abs(k - 112750) < 100, qPrintable(QString::number(k)));
}

void TestPolarReading::doubtful_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("figure");
    QTest::addColumn<QString>("why");

    QTest::newRow("sure") << polar(200000, 0.01) << int(Fmax) << QString();
    QTest::newRow("beside a failed angle") << polar(200000, 0.01, -2, 13, {5})
                                           << int(Cxmin) << QStringLiteral("lu à côté d'une incidence non convergée (5°)");
    QTest::newRow("at a failed angle's other side") << polar(200000, 0.01, -2, 13, {3})
                                                    << int(Cxmin) << QStringLiteral("lu à côté d'une incidence non convergée (3°)");
    // Cz rises to the last angle: the largest lift is read at the end.
    QTest::newRow("at the end") << polar(200000, 0.01) << int(Czmax)
                                << QStringLiteral("lu en bord de polaire (10°) : la vraie valeur peut être au-delà");
    QTest::newRow("too few angles") << polar(200000, 0.01, -2, 13, {-2, -1, 0, 7, 8, 9, 10}) << int(Cxmin)
                                    << QStringLiteral("polaire à Re 200 000 de 6 incidences convergées sur 13");
    QTest::newRow("half the angles") << polar(200000, 0.01, -2, 12, {-2, -1, 0, 8, 9, 10}) << int(Cxmin) << QString();
    QTest::newRow("zero lift between failed") << polar(200000, 0.01, -4, 13, {-2}) << int(ZeroLift)
                                              << QStringLiteral("lu entre -3° et -1°, où une incidence n'a pas convergé");
}

void TestPolarReading::doubtful()
{
    QFETCH(Source, source);
    QFETCH(int, figure);
    QFETCH(QString, why);
    const Figures f = read(curveOf(source));
    QCOMPARE(f.doubt[figure], why);
    QCOMPARE(f.sure(Figure(figure)), why.isEmpty());
    QCOMPARE(bool(f.doubtful() & (1 << figure)), !why.isEmpty());
}

void TestPolarReading::interpolatedSureOnlyWhereBothAre()
{
    // The 100 000 polar failed at 5°: the 200 000 polar holds it, so the interpolated polar has a
    // point there, made of the 100 000 polar's neighbours, and the figures beside it are doubtful.
    const AtReynolds at = atReynolds({polar(100000, 0.012, -2, 13, {5}), polar(400000, 0.008)}, 200000);
    QCOMPARE(at.curve.points.size(), 13);
    const Point& five = at.curve.points[7];
    QCOMPARE(five.alpha, 5.0);
    QVERIFY(!five.solid);
    QCOMPARE(five.failedReynolds, 100000.0);
    const Figures f = read(at.curve);
    QCOMPARE(*f.czAtCxmin, 0.6);
    QCOMPARE(f.doubt[Cxmin], QStringLiteral("lu à côté d'une incidence 5° non convergée dans la polaire à Re 100 000"));
    // The same polars without the failure: sure.
    QVERIFY(read(atReynolds({polar(100000, 0.012), polar(400000, 0.008)}, 200000).curve).sure(Cxmin));
}

void TestPolarReading::finerStepTellsAFailedAngle()
{
    // 1° apart at 100 000, 0.5° at 400 000 which failed at 5.5°: between 5° and 6° the polar made
    // of both has no angle, an angle the finer one did not converge at.
    Source coarse = polar(100000, 0.012, -2, 13);
    Source fine;
    fine.reynolds = 400000;
    fine.alphaStep = 0.5;
    fine.requested = 25;
    for (int i = 0; i < 25; ++i) {
        const double alpha = -2 + 0.5 * i;
        if (alpha != 5.5)
            fine.points.append(Point{alpha, 0.1 * alpha + 0.2, 0.008 + 0.0004 * (alpha - 4) * (alpha - 4), -0.05});
    }
    const AtReynolds at = atReynolds({coarse, fine}, 200000);
    QCOMPARE(at.curve.alphaStep, 0.5);
    // The best glide at 6° is beside the gap.
    const Figures f = read(at.curve);
    QCOMPARE(*f.czAtFmax, 0.8);
    QCOMPARE(f.doubt[Fmax], QStringLiteral("lu à côté d'une incidence non convergée (5,5°)"));
    // Without the failure, sure.
    fine.points.insert(15, Point{5.5, 0.75, 0.008 + 0.0004 * 2.25, -0.05});
    QVERIFY(read(atReynolds({coarse, fine}, 200000).curve).sure(Fmax));
}

QTEST_APPLESS_MAIN(TestPolarReading)
#include "tst_polarreading.moc"
