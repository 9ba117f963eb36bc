/*
 * Checks characteristics() against polars worked by hand. Each data row holds an "alpha cz cx cm"
 * table and the Characteristics it should give. fromTable parses the table, computes, and compares
 * every optional field and the sweep-end flag. The expected values are worked out in the rows, so
 * a row is where to read how a crossing, a tie or a left-out point should come out.
 */
#include "Characteristics.h"

#include <QtTest>

#include <cmath>

// Lets QTest carry a Characteristics in a data column; addColumn<Characteristics> and QFETCH need
// it.
Q_DECLARE_METATYPE(Characteristics)

namespace {

// "alpha cz cx cm; ..." in increasing alpha.
QList<PolarPoint> table(const QString& text)
{
    QList<PolarPoint> points;
    for (const QString& row : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList v = row.simplified().split(QLatin1Char(' '));
        if (v.size() != 4)
            qFatal("bad row %s", qPrintable(row));
        PolarPoint p;
        p.alpha = v[0].toDouble();
        p.cz = v[1].toDouble();
        p.cx = v[2].toDouble();
        p.cm = v[3].toDouble();
        points.append(p);
    }
    return points;
}

QString show(const std::optional<double>& v)
{
    return v ? QString::number(*v, 'g', 12) : QStringLiteral("(vide)");
}

// Two empty values are equal. Two present values must agree to 1e-9 relative to the expected one,
// or absolutely when it is below 1, so a quotient such as 0.7 / 0.016 still matches when computed
// another way.
bool same(const std::optional<double>& a, const std::optional<double>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || std::abs(*a - *b) <= 1e-9 * std::max(1.0, std::abs(*b));
}

} // namespace

class TestCharacteristics : public QObject
{
    Q_OBJECT
private slots:
    void fromTable_data();
    void fromTable();
};

void TestCharacteristics::fromTable_data()
{
    QTest::addColumn<QString>("polar");
    QTest::addColumn<Characteristics>("expected");

    // One object is reused row after row, and each reset to {} empties it again. Fields a row does
    // not set stay empty, which is what rows without a crossing expect.
    Characteristics c;
    // Cz/Cx: 10 at 0°, 27.3 at 2°, 38.5 at 4°, 43.75 at 6°, 36.4 at 8°.
    c.czmax = 0.8;
    c.fmax = 0.7 / 0.016;
    c.czAtFmax = 0.7;
    c.cxAtFmax = 160;
    c.cxmin = 100;
    c.czAtCxmin = 0.1;
    c.alpha = -1;  // halfway from -0.1 at -2° to 0.1 at 0°
    c.cm0 = -0.05; // halfway from -0.04 to -0.06
    QTest::newRow("crossing between two angles")
        << "-4 -0.3 0.015 -0.03; -2 -0.1 0.012 -0.04; 0 0.1 0.010 -0.06; 2 0.3 0.011 -0.05;"
           "4 0.5 0.013 -0.05; 6 0.7 0.016 -0.04; 8 0.8 0.022 -0.03; 10 0.75 0.035 -0.02"
        << c;

    c = {};
    c.czmax = 1.2;
    c.fmax = 0.9 / 0.010;
    c.czAtFmax = 0.9;
    c.cxAtFmax = 100;
    c.cxmin = 100;
    c.czAtCxmin = 0.9;
    // t = -0.3 / (-0.3 - 0.9) = 0.25, so alpha = -2 + 0.25 × 2 = -1.5 and Cm0 = -0.06 + 0.25 ×
    // 0.06 = -0.045.
    c.alpha = -1.5; // Cz rises from -0.3 to 0.9 between -2° and 0°: zero a quarter of the way
    c.cm0 = -0.045;
    QTest::newRow("crossing a quarter of the way")
        << "-2 -0.3 0.012 -0.06; 0 0.9 0.010 0.0; 2 1.2 0.014 -0.01; 4 1.1 0.03 -0.02" << c;

    c = {};
    c.czmax = 0.4;
    c.fmax = 36.36; // 0.4 / 0.011, to 0.01
    c.czAtFmax = 0.4;
    c.cxAtFmax = 110;
    c.cxmin = 100;
    // The least drag, 0.010, occurs at both -2° and 0°; the expected Cz is that of the first.
    c.czAtCxmin = 0.0;
    // Cz is exactly 0 at -2° after -0.2 at -3°, so t = 1 and the crossing lands on that point,
    // with its own Cm.
    c.alpha = -2;
    c.cm0 = -0.07;
    QTest::newRow("zero lift at a computed angle, least drag twice")
        << "-3 -0.2 0.012 -0.06; -2 0.0 0.010 -0.07; 0 0.2 0.010 -0.05; 2 0.4 0.011 -0.04; 3 0.35 0.02 -0.03"
        << c;

    c = {};
    c.czmax = 1.0;
    c.fmax = 66.67; // 1.0 / 0.015, to 0.01
    c.czAtFmax = 1.0;
    c.cxAtFmax = 150;
    c.cxmin = 90;
    c.czAtCxmin = 0.3;
    QTest::newRow("no crossing: lift all the way")
        << "0 0.3 0.009 -0.08; 4 0.7 0.011 -0.07; 8 1.0 0.015 -0.06; 12 0.9 0.04 -0.05" << c;

    c = {};
    c.czmax = 1.1;
    c.czmaxAtSweepEnd = true;
    c.fmax = 0.9 / 0.012;
    c.czAtFmax = 0.9;
    c.cxAtFmax = 120;
    c.cxmin = 100;
    c.czAtCxmin = -0.1;
    c.alpha = -1.5;
    c.cm0 = -0.025;
    QTest::newRow("never turns over")
        << "-2 -0.1 0.010 -0.02; 0 0.3 0.010 -0.04; 6 0.9 0.012 -0.05; 8 1.1 0.016 -0.05" << c;

    c = {};
    c.czmax = 0.4;
    c.fmax = 0.4 / 0.01;
    c.czAtFmax = 0.4;
    c.cxAtFmax = 100;
    c.cxmin = 100;
    c.czAtCxmin = 0.2;
    // Cz only goes down through zero, from 0.4 to -0.1, so alpha and Cm0 are expected empty.
    QTest::newRow("falls through zero after the stall only")
        << "0 0.2 0.010 -0.05; 4 0.4 0.010 -0.04; 20 -0.1 0.2 -0.1" << c;

    c = {};
    c.czmax = 0.5;
    c.fmax = 0.5 / 0.01;
    c.czAtFmax = 0.5;
    c.cxAtFmax = 100;
    c.cxmin = 100;
    c.czAtCxmin = 0.5;
    // Cx 0 at 0° would give an infinite ratio and the least drag. The expected Fmax and Cxmin come
    // from the other points only.
    QTest::newRow("a drag of zero is left out")
        << "0 0.1 0.0 -0.05; 2 0.5 0.010 -0.04; 4 0.45 0.02 -0.03" << c;

    QTest::newRow("empty polar") << "" << Characteristics{};
}

void TestCharacteristics::fromTable()
{
    QFETCH(QString, polar);
    QFETCH(Characteristics, expected);
    const Characteristics c = characteristics(table(polar));
    // One entry per optional field, so a failure names the field with both values.
    const struct
    {
        const char* name;
        std::optional<double> got, want;
    } fields[] = {
        {"Czmax", c.czmax, expected.czmax},           {"Fmax", c.fmax, expected.fmax},
        {"Cz_a_fmax", c.czAtFmax, expected.czAtFmax}, {"Cx_a_fmax", c.cxAtFmax, expected.cxAtFmax},
        {"Cxmin", c.cxmin, expected.cxmin},           {"Cz_a_Cxmin", c.czAtCxmin, expected.czAtCxmin},
        {"alpha", c.alpha, expected.alpha},           {"Cm0", c.cm0, expected.cm0},
    };
    for (const auto& f : fields)
        QVERIFY2(same(f.got, f.want),
                 qPrintable(QStringLiteral("%1: %2, attendu %3").arg(f.name, show(f.got), show(f.want))));
    QCOMPARE(c.czmaxAtSweepEnd, expected.czmaxAtSweepEnd);
}

QTEST_GUILESS_MAIN(TestCharacteristics)
#include "tst_characteristics.moc"
