/*
 * Checks five text and number conversions under the default QLocale: LeadingNumber reads the
 * numeric start of a text, StrictNumber accepts a whole text only in the default locale's form,
 * NumberText and SqlNumberText write a double for display and for SQL, and PatternText writes it
 * rounded. Rows that need a locale set it as the default, and cleanup puts C back after each row,
 * so no row starts in a locale that an earlier row chose.
 */
#include "Conversions.h"

#include <QLocale>
#include <QtTest>
#include <cmath>

class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    // Needed because leadingNumber switches the default to French partway through each of its
    // rows.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void leadingNumber_data();
    void leadingNumber();
    void leadingNumberOverflow();
    void strictNumber_data();
    void strictNumber();
    void numberText_data();
    void numberText();
    void patternText_data();
    void patternText();
};

void TestConversions::leadingNumber_data()
{
    // The rows show how the reading works: blanks, tabs and line feeds are skipped anywhere, even
    // after the sign; a comma or a second point ends the number; D or d stands for E; and a text
    // with no digits gives 0.0. For example, "1\t2\n.5" reads as "12.5" and gives 12.5.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("whole") << "20" << 20.0;
    QTest::newRow("point") << "12.5" << 12.5;
    QTest::newRow("comma stops") << "12,5" << 12.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("negative leading point") << "-.0046" << -0.0046;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("blanks around") << "  7  " << 7.0;
    QTest::newRow("blanks inside") << "1 2 3" << 123.0;
    QTest::newRow("tab and line feed inside") << "1\t2\n.5" << 12.5;
    QTest::newRow("blank after sign") << "- 4" << -4.0;
    QTest::newRow("E exponent") << "0.59E-03" << 0.00059;
    QTest::newRow("D exponent") << "1.5D2" << 150.0;
    QTest::newRow("small d exponent") << "2d-1" << 0.2;
    // An exponent letter with no digits after it, even with a sign, is dropped and the mantissa
    // alone is kept: "3E+x" gives 3.0.
    QTest::newRow("exponent without digits") << "3E" << 3.0;
    QTest::newRow("exponent sign without digits") << "3E+x" << 3.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("trailing text") << "35mm" << 35.0;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("negative zero") << "-0" << 0.0;
    QTest::newRow("many decimals") << "0.123456789012345678" << 0.123456789012345678;
}

void TestConversions::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(LeadingNumber(text), value);
    // The system's decimal separator does not change the reading.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // French writes a comma as its decimal separator, yet "12,5" still gives 12.0 here, so the
    // reading does not depend on the locale.
    QCOMPARE(LeadingNumber(text), value);
}

void TestConversions::leadingNumberOverflow()
{
    // 1e999 is beyond the range of a double and reads as infinity; the negative form only has to
    // be below zero; 1e-999 is too small and becomes 0.
    QVERIFY(std::isinf(LeadingNumber("1e999")));
    QVERIFY(LeadingNumber("-1e999") < 0);
    QCOMPARE(LeadingNumber("1e-999"), 0.0);
}

void TestConversions::strictNumber_data()
{
    // The locale column holds a QLocale name. In C only a point separates the decimals, and in
    // fr_FR only a comma does; the whole text must be a number, apart from blanks around it.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("C whole") << "C" << "20" << true << 20.0;
    QTest::newRow("C point") << "C" << "20.5" << true << 20.5;
    QTest::newRow("C blanks around") << "C" << " 21 " << true << 21.0;
    QTest::newRow("C negative") << "C" << "-1" << true << -1.0;
    QTest::newRow("C exponent") << "C" << "1e2" << true << 100.0;
    QTest::newRow("C comma refused") << "C" << "20,5" << false << 0.0;
    QTest::newRow("C trailing text refused") << "C" << "20mm" << false << 0.0;
    QTest::newRow("C empty refused") << "C" << "" << false << 0.0;
    QTest::newRow("C letters refused") << "C" << "abc" << false << 0.0;
    QTest::newRow("fr comma") << "fr_FR" << "20,5" << true << 20.5;
    QTest::newRow("fr point refused") << "fr_FR" << "20.5" << false << 0.0;
    QTest::newRow("fr whole") << "fr_FR" << "-3" << true << -3.0;
}

void TestConversions::strictNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    QLocale::setDefault(QLocale(locale));
    const auto number = StrictNumber(text);
    QCOMPARE(number.has_value(), ok);
    // A refused text has no value, so the row's 0.0 is checked only when a number is expected.
    if (ok)
        QCOMPARE(*number, value);
}

void TestConversions::numberText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sql");

    QTest::newRow("whole") << "C" << 20.0 << "20" << "20";
    QTest::newRow("half") << "C" << 12.5 << "12.5" << "12.5";
    QTest::newRow("half fr") << "fr_FR" << 12.5 << "12,5" << "12.5";
    QTest::newRow("15 digits") << "C" << 0.1 + 0.2 << "0.3" << "0.3";
    QTest::newRow("thousands, no separator") << "fr_FR" << 12345.25 << "12345,25" << "12345.25";
    QTest::newRow("negative") << "C" << -0.0046 << "-0.0046" << "-0.0046";
    QTest::newRow("negative zero") << "C" << -0.0 << "0" << "0";
    QTest::newRow("large") << "C" << 1e20 << "1e+20" << "1e+20";
}

void TestConversions::numberText()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(QString, sql);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(NumberText(value), text);
    QCOMPARE(SqlNumberText(value), sql);
}

void TestConversions::patternText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    // PatternText rounds to at most four decimals, so 0.123456 becomes "0.1235". -0.00001 rounds
    // to zero and is written "0" with no minus sign.
    QTest::addColumn<QString>("text");

    QTest::newRow("quarter") << "C" << 0.25 << "0.25";
    QTest::newRow("quarter fr") << "fr_FR" << 0.25 << "0,25";
    QTest::newRow("zero") << "C" << 0.0 << "0";
    QTest::newRow("one") << "C" << 1.0 << "1";
    QTest::newRow("four decimals") << "C" << 0.123456 << "0.1235";
    QTest::newRow("negative") << "C" << -0.3 << "-0.3";
    QTest::newRow("tiny negative is 0") << "C" << -0.00001 << "0";
}

void TestConversions::patternText()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(PatternText(value), text);
}

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
