/*
 * Checks NameRules through two data-driven tables. whyRefused returns the French sentence that
 * refuses a profile name, or an empty string when the name is allowed. readsAsData tells whether a
 * line reads as coordinates or a comment. Each _data slot fills rows, one per case named by its
 * row title, and the slot of the same name fetches each row and compares the result with the
 * expected column.
 */
#include "NameRules.h"

#include <QtTest>

class TestNameRules : public QObject
{
    Q_OBJECT

private slots:
    void whyRefused_data();
    void whyRefused();
    void readsAsData_data();
    void readsAsData();
};

void TestNameRules::whyRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    // Exactly MaximumLength letters. One more gives a message that counts 256, so the limit these
    // rows expect is 255.
    const QString longest(NameRules::MaximumLength, QLatin1Char('a'));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x9B\xA9"); // one character, two UTF-16 units
    QTest::newRow("plain") << "NACA 2412" << QString();
    QTest::newRow("accented") << "Profil épais É" << QString();
    QTest::newRow("runs_of_blanks_inside") << "MY   FOIL" << QString();
    // Accepted even though readsAsData calls the same text data, so whyRefused does not refuse
    // names that look like coordinates.
    QTest::newRow("reads_as_numbers") << "9.0 2.0" << QString();
    QTest::newRow("starts_with_hash") << "# 5" << QString();
    QTest::newRow("longest") << longest << QString();
    // Leading and trailing blanks, tab included, are not counted: the longest name with three
    // blanks around still passes, so trimming comes before the length check.
    QTest::newRow("longest_with_blanks_around") << "  " + longest + " \t" << QString();
    // Length is counted in characters: 255 copies take 510 UTF-16 units yet pass, and 256 copies
    // are reported as 256, not 512.
    QTest::newRow("longest_in_characters_not_units") << emoji.repeated(NameRules::MaximumLength) << QString();
    QTest::newRow("one_too_long") << longest + "b"
                                  << "Le nom a 256 caractères, 255 au plus sont permis.";
    QTest::newRow("too_long_in_characters") << emoji.repeated(NameRules::MaximumLength + 1)
                                            << "Le nom a 256 caractères, 255 au plus sont permis.";
    QTest::newRow("empty") << QString() << "Le nom est vide.";
    // Blanks alone trim to nothing, so they get the empty-name sentence rather than the tabulation
    // one.
    QTest::newRow("blanks_only") << " \t "
                                 << "Le nom est vide.";
    QTest::newRow("tab_inside") << "MY\tFOIL"
                                << "Le nom contient une tabulation.";
    QTest::newRow("newline") << "MY\nFOIL"
                             << "Le nom contient un retour à la ligne.";
    QTest::newRow("carriage_return") << "MY\rFOIL"
                                     << "Le nom contient un retour à la ligne.";
    // The Unicode line separator counts as a line break, like \n and \r, rather than as a control
    // character.
    QTest::newRow("line_separator") << QString("MY") + QChar(QChar::LineSeparator) + "FOIL"
                                    << "Le nom contient un retour à la ligne.";
    QTest::newRow("nul") << QString("MY") + QChar(0) + "FOIL"
                         << "Le nom contient un caractère nul.";
    // The literal is split because a hex escape keeps eating hex digits, so "\x1bFOIL" would
    // swallow the F; the sentence names the code point as U+ and four uppercase hex digits.
    QTest::newRow("escape") << "MY\x1b"
                               "FOIL"
                            << "Le nom contient un caractère de contrôle (U+001B).";
    QTest::newRow("delete") << "MY\x7f"
                               "FOIL"
                            << "Le nom contient un caractère de contrôle (U+007F).";
    QTest::newRow("c1_control") << QString("MY") + QChar(0x9C) + "FOIL"
                                << "Le nom contient un caractère de contrôle (U+009C).";
    // A surrogate without its partner, high inside the name or low at its end, is reported as
    // invalid, not as a control character.
    QTest::newRow("lone_high_surrogate") << QString("MY") + QChar(0xD83D) + "FOIL"
                                         << "Le nom contient un caractère invalide.";
    QTest::newRow("lone_low_surrogate")
        << QString("MY") + QChar(0xDEE9) << "Le nom contient un caractère invalide.";
}

void TestNameRules::whyRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QCOMPARE(NameRules::whyRefused(name), reason);
}

void TestNameRules::readsAsData_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("data");

    QTest::newRow("two_whole_numbers") << "1 2" << true;
    QTest::newRow("two_decimals") << "9.0 2.0" << true;
    QTest::newRow("blanks_around") << "  9.0\t2.0  " << true;
    QTest::newRow("three_numbers") << "1 2 3" << true;
    // Dots standing for digits still read as data, as do decimal commas and nan or inf below, so
    // the check is looser than parsing a number.
    QTest::newRow("broken_coordinates") << "1.0000 ......" << true;
    QTest::newRow("decimal_commas") << "0,5 0,06" << true;
    QTest::newRow("not_finite") << "nan inf" << true;
    // A line starting with # reads as data even alone, while a # later in the line (hash_inside)
    // does not.
    QTest::newRow("comment") << "# from a wind tunnel" << true;
    QTest::newRow("hash_alone") << "#" << true;
    // A lone number is not data: two fields at least are needed, and every field must look
    // numeric, as count_like_text and numbers_then_word show.
    QTest::newRow("lone_number") << "4412" << false;
    QTest::newRow("lone_decimal") << "0.5" << false;
    QTest::newRow("designation") << "NACA 2412" << false;
    QTest::newRow("count_like_text") << "121 Data Points" << false;
    QTest::newRow("numbers_then_word") << "1 2 abc" << false;
    QTest::newRow("hash_inside") << "E 205 #2" << false;
    QTest::newRow("quoted_numbers") << "\"1 2\"" << false;
    QTest::newRow("blank") << "   " << false;
}

void TestNameRules::readsAsData()
{
    QFETCH(QString, line);
    QFETCH(bool, data);
    QCOMPARE(NameRules::readsAsData(line), data);
}

QTEST_GUILESS_MAIN(TestNameRules)
#include "tst_namerules.moc"
