/*
 * Tests the reading of XFoil polar files. parse() gets a 6.99 header with its rows in several
 * forms, a seven-column 6.96 file, and broken texts. matches() gets the 6.99 header with its
 * conditions line swapped per row. sortByAlpha() gets points whose Cz records their input order. A
 * readable case checks the version, Re, Mach, Ncrit, the row count and seven columns of the last
 * row, while an unreadable one expects no contents at all.
 */
#include "PolarFile.h"

#include <QtTest>

namespace {

// As XFoil 6.99 writes it (PACC), sweeping up from 0° then down.
const QByteArray Header699 = R"(  
       XFOIL         Version 6.99
  
 Calculated polar for: NACA 2412                                       
  
 1 1 Reynolds number fixed          Mach number fixed         
  
 xtrf =   1.000 (top)        1.000 (bottom)  
 Mach =   0.000     Re =     0.200 e 6     Ncrit =   9.000  9.000
  
   alpha    CL        CD       CDp       CM     Top_Xtr  Bot_Xtr  Top_Itr  Bot_Itr
  ------ -------- --------- --------- -------- -------- -------- -------- --------
)";
// Rows in the order XFoil appends them: 0°, up to 0.5°, then back to -0.5°, so the last row is not
// the largest angle.
const QByteArray Rows699 =
    "   0.000   0.2851   0.01001   0.00357  -0.0606   0.8393   0.9796  12.4457 157.8858\n"
    "   0.500   0.3792   0.00985   0.00322  -0.0681   0.8083   1.0000  14.3687 160.0000\n"
    "  -0.500   0.1930   0.01008   0.00375  -0.0542   0.8644   0.9443  10.8659 155.3040\n";

// The seven columns of earlier versions.
const QByteArray File696 = R"(
       XFOIL         Version 6.96

 Calculated polar for: E387

 1 1 Reynolds number fixed          Mach number fixed

 xtrf =   1.000 (top)        1.000 (bottom)
 Mach =   0.100     Re =     1.000 e 6     Ncrit =   7.000

   alpha    CL        CD       CDp       CM     Top_Xtr  Bot_Xtr
  ------ -------- --------- --------- -------- -------- --------
  -2.000  -0.0132   0.00612   0.00141  -0.0812   0.6631   0.2010
)";

} // namespace

class TestPolarFile : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void matches_data();
    void matches();
    void sortByAlpha_data();
    void sortByAlpha();
};

void TestPolarFile::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QList<double>>("conditions"); // Re, Mach, Ncrit
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<double>>("last"); // alpha CL CD CDp CM Top_Xtr Bot_Xtr of the last row

    // The conditions line prints Mach first and Re as "0.200 e 6"; this list has Re first, as
    // 200000.
    const QList<double> standard{200000, 0, 9};
    const QList<double> lastOf699{-0.5, 0.1930, 0.01008, 0.00375, -0.0542, 0.8644, 0.9443};
    QTest::newRow("6.99") << Header699 + Rows699 << true << "6.99" << standard << 3 << lastOf699;
    // CR LF endings, and blank lines among the rows, must give the same three points as the plain
    // text.
    QByteArray crlf = Header699 + Rows699;
    crlf.replace("\n", "\r\n");
    QTest::newRow("line ends CR LF") << crlf << true << "6.99" << standard << 3 << lastOf699;
    QTest::newRow("blank lines between rows") << Header699 + "\n" + Rows699 + "\n\n"
                                              << true << "6.99" << standard << 3 << lastOf699;
    // A header with no rows is still readable, with zero points, as when no angle converged.
    QTest::newRow("no converged angle") << Header699 << true << "6.99" << standard << 0 << QList<double>{};
    QTest::newRow("6.96, seven columns")
        << File696 << true << "6.96" << QList<double>{1e6, 0.1, 7} << 1
        << QList<double>{-2, -0.0132, 0.00612, 0.00141, -0.0812, 0.6631, 0.2010};
    // Without "Version 6.99" the file stays readable, with an empty version.
    QByteArray noVersion = Header699 + Rows699;
    noVersion.replace("Version 6.99", "");
    QTest::newRow("no version") << noVersion << true << "" << standard << 3 << lastOf699;

    const QList<double> none;
    QTest::newRow("empty") << QByteArray() << false << "" << none << 0 << none;
    QTest::newRow("garbage") << QByteArray("Segmentation fault\n1 2 3\n") << false << "" << none << 0 << none;
    QByteArray noConditions = Header699 + Rows699;
    // Renaming "Mach =" removes the conditions line, and renaming the CDp header removes a column.
    // Either makes the whole file unreadable, as does a three-field row, a field of asterisks or a
    // NaN, even after good rows.
    noConditions.replace("Mach =", "Mack =");
    QTest::newRow("no conditions line") << noConditions << false << "" << none << 0 << none;
    QByteArray noCdp = Header699 + Rows699;
    noCdp.replace("CDp ", "Cdx ");
    QTest::newRow("a column missing") << noCdp << false << "" << none << 0 << none;
    QTest::newRow("a short row") << Header699 + Rows699 + "   1.000   0.4252   0.00979\n"
                                 << false << "" << none << 0 << none;
    QTest::newRow("a field Fortran could not print")
        << Header699 + "   1.000   0.4252   ********   0.00291  -0.0661   0.7717   1.0000  16.6247 160.0000\n"
        << false << "" << none << 0 << none;
    QTest::newRow("not a number")
        << Header699 + "   1.000   0.4252   NaN   0.00291  -0.0661   0.7717   1.0000  16.6247 160.0000\n"
        << false << "" << none << 0 << none;
}

void TestPolarFile::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, readable);
    const std::optional<PolarFile::Contents> c = PolarFile::parse(text);
    QCOMPARE(c.has_value(), readable);
    // The other columns are only fetched and compared for readable rows.
    if (!readable)
        return;
    QFETCH(QString, version);
    QFETCH(QList<double>, conditions);
    QFETCH(int, count);
    QFETCH(QList<double>, last);
    QCOMPARE(c->version, version);
    QCOMPARE(c->reynolds, conditions[0]);
    QCOMPARE(c->mach, conditions[1]);
    QCOMPARE(c->ncrit, conditions[2]);
    QCOMPARE(c->points.size(), count);
    // Returns before last(), which must not be called on an empty list.
    if (count == 0)
        return;
    const PolarPoint& p = c->points.last();
    // The two Itr columns of 6.99 are left out of the comparison, so one seven-value list serves
    // both versions.
    QCOMPARE((QList<double>{p.alpha, p.cz, p.cx, p.cxp, p.cm, p.xtrTop, p.xtrBottom}), last);
}

void TestPolarFile::matches_data()
{
    QTest::addColumn<QByteArray>("conditionsLine");
    QTest::addColumn<double>("reynolds");
    QTest::addColumn<double>("ncrit");
    QTest::addColumn<double>("mach");
    QTest::addColumn<bool>("same");

    const QByteArray standard = " Mach =   0.000     Re =     0.200 e 6     Ncrit =   9.000  9.000";
    QTest::newRow("as asked") << standard << 200000.0 << 9.0 << 0.0 << true;
    // The file gives Re in millions to three decimals, so 123456 appears as 0.123 e 6 and must
    // still match, as 54321 does with 0.054 and 8765 with 0.009.
    QTest::newRow("Re rounded by XFoil")
        << QByteArray(" Mach =   0.000     Re =     0.123 e 6     Ncrit =   9.000") << 123456.0 << 9.0 << 0.0
        << true;
    QTest::newRow("low Re rounded by XFoil")
        << QByteArray(" Mach =   0.000     Re =     0.054 e 6     Ncrit =   9.000") << 54321.0 << 9.0 << 0.0
        << true;
    QTest::newRow("very low Re rounded by XFoil")
        << QByteArray(" Mach =   0.000     Re =     0.009 e 6     Ncrit =   9.000") << 8765.0 << 9.0 << 0.0
        << true;
    QTest::newRow("high Re rounded by XFoil")
        << QByteArray(" Mach =   0.000     Re =    12.346 e 6     Ncrit =   9.000") << 12345678.0 << 9.0
        << 0.0 << true;
    // 55000 would be printed as 0.055 e 6, so against 0.054 it is a different Re.
    QTest::newRow("Re a thousand off")
        << QByteArray(" Mach =   0.000     Re =     0.054 e 6     Ncrit =   9.000") << 55000.0 << 9.0 << 0.0
        << false;
    QTest::newRow("another Re") << standard << 250000.0 << 9.0 << 0.0 << false;
    QTest::newRow("Ncrit not taken") << standard << 200000.0 << 5.0 << 0.0 << false;
    QTest::newRow("Mach not taken") << standard << 200000.0 << 9.0 << 0.3 << false;
    QTest::newRow("all three") << QByteArray(
                                      " Mach =   0.300     Re =     1.500 e 6     Ncrit =   5.000  5.000")
                               << 1.5e6 << 5.0 << 0.3 << true;
}

void TestPolarFile::matches()
{
    QFETCH(QByteArray, conditionsLine);
    QFETCH(double, reynolds);
    QFETCH(double, ncrit);
    QFETCH(double, mach);
    QFETCH(bool, same);
    QByteArray text = Header699;
    // Replaces the conditions line, from " Mach =" to its line end, with the row's line and keeps
    // the rest of the header, so the parse itself must succeed.
    const qsizetype line = text.indexOf(" Mach =");
    text.replace(line, text.indexOf('\n', line) - line, conditionsLine);
    const std::optional<PolarFile::Contents> c = PolarFile::parse(text);
    QVERIFY(c);
    // Only Re, Ncrit and Mach are set; the other conditions keep their defaults.
    XfoilConditions conditions;
    conditions.reynolds = reynolds;
    conditions.ncrit = ncrit;
    conditions.mach = mach;
    QCOMPARE(PolarFile::matches(*c, conditions), same);
}

void TestPolarFile::sortByAlpha_data()
{
    QTest::addColumn<QList<double>>("alphas");
    QTest::addColumn<QList<double>>("sorted");
    QTest::addColumn<QList<int>>("kept"); // which input point each sorted one is

    QTest::newRow("up from 0 then down") << QList<double>{0, 0.5, 1, -0.5, -1}
                                         << QList<double>{-1, -0.5, 0, 0.5, 1} << QList<int>{4, 3, 0, 1, 2};
    // Of two points at one angle, the one met first in input order stays. In the next row 1.0001
    // counts as 1.0, the angle being printed to three decimals.
    QTest::newRow("an angle twice: the first kept")
        << QList<double>{0, 0.5, 0, -0.5} << QList<double>{-0.5, 0, 0.5} << QList<int>{3, 0, 1};
    QTest::newRow("same to XFoil's precision")
        << QList<double>{1.0, 1.0001, 2} << QList<double>{1.0, 2} << QList<int>{0, 2};
    QTest::newRow("none") << QList<double>{} << QList<double>{} << QList<int>{};
}

void TestPolarFile::sortByAlpha()
{
    QFETCH(QList<double>, alphas);
    QFETCH(QList<double>, sorted);
    QFETCH(QList<int>, kept);
    // Each point's Cz holds its input index, so after sorting the test reads which point was kept.
    // The call below is written ::sortByAlpha because the slot's own name would otherwise hide the
    // global function.
    QList<PolarPoint> points;
    for (int i = 0; i < alphas.size(); ++i)
        points.append({alphas[i], double(i), 0.01, 0, 0, 1, 1}); // cz marks the input's place
    ::sortByAlpha(points);
    QList<double> gotAlphas;
    QList<int> gotKept;
    for (const PolarPoint& p : points) {
        gotAlphas.append(p.alpha);
        gotKept.append(int(p.cz));
    }
    QCOMPARE(gotAlphas, sorted);
    QCOMPARE(gotKept, kept);
}

QTEST_GUILESS_MAIN(TestPolarFile)
#include "tst_polarfile.moc"
