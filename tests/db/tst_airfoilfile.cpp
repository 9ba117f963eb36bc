/*
 * Tests the airfoil coordinate reader and the Selig writer reached through AirfoilFile. parse
 * turns text into an Airfoil holding the name, other header lines, format, points and a count of
 * dropped duplicates; read loads a file's bytes in several encodings, and seligText and writeSelig
 * produce text that parse must read back unchanged. The shared fixtures Loop, Selig, Upper and
 * Lower describe one 11-point outline, so every accepted case can compare its points with Loop.
 * Refusals are checked through Error's kind, line, file and French message. parseError turns a
 * throw into a returned Error, with line -1 marking accepted text.
 */
#include "AirfoilFile.h"
#include "SamePoints.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using AirfoilFile::BadName;
using AirfoilFile::Error;
using AirfoilFile::Format;

namespace {

// The outline every fixture below describes, in Selig order: 11 points, trailing edge first,
// upper surface, leading edge at (0, 0), lower surface.
const QVector<QPointF> Loop = {{1, 0},     {0.75, 0.04}, {0.5, 0.06},   {0.25, 0.06},  {0.1, 0.04}, {0, 0},
                               {0.1, -0.03}, {0.25, -0.04}, {0.5, -0.04}, {0.75, -0.02}, {1, 0}};

// Writes each point on its own line with a trailing newline, putting x into %1 and y into %2 of
// format; with the default format, (0.75, 0.04) gives "0.75 0.04\n".
QString pairs(const QVector<QPointF>& points, const QString& format = QStringLiteral("%1 %2"))
{
    QString text;
    for (const QPointF& p : points)
        text += format.arg(p.x()).arg(p.y()) + QLatin1Char('\n');
    return text;
}

// Loop as bare Selig text with no header line and a final newline, which rows such as
// no_final_newline chop off.
const QString Selig = pairs(Loop);
// The same outline in Lednicer order: upper then lower surface, each from the leading edge.
const QString Upper = QStringLiteral("0 0\n0.1 0.04\n0.25 0.06\n0.5 0.06\n0.75 0.04\n1 0\n");
// Reversing Upper and following it with Lower minus its repeated leading edge gives 6 + 6 - 1 = 11
// points in Loop's order, which is what the Lednicer rows of parse_data are compared against.
const QString Lower = QStringLiteral("0 0\n0.1 -0.03\n0.25 -0.04\n0.5 -0.04\n0.75 -0.02\n1 0\n");

// Only Error is caught; any other exception thrown by parse propagates to the test.
Error parseError(const QString& text, const QString& fileName)
{
    try {
        AirfoilFile::parse(text, fileName);
    } catch (const Error& e) {
        return e;
    }
    // Accepted text yields an Error with line -1, the value farPoint and largeInputRead check to
    // tell acceptance from refusal.
    return Error(fileName, -1, QStringLiteral("accepted"));
}

} // namespace

class TestAirfoilFile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void openTrailingEdgeAndScaleKept();
    void refused_data();
    void refused();
    void countLine_data();
    void countLine();
    void farPoint_data();
    void farPoint();
    void refusedName_data();
    void refusedName();
    void largeInputRead_data();
    void largeInputRead();
    void readsFromDisk_data();
    void readsFromDisk();
    void unreadableFile();
    void tooBigFileNotRead();
    void seligTextReadsBackExactly();
    void roundTrip_data();
    void roundTrip();
    void seligTextLayout();
    void writeReplacesWholeFile();
};

// Every row must parse into exactly Loop; the columns give the expected name, the header lines
// after the name in order, the format as an int and the number of duplicate points dropped.
void TestAirfoilFile::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("otherHeader");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("duplicates");

    // The format is stored as a plain int, and parse casts a.format back to int before comparing.
    const int selig = int(Format::Selig), lednicer = int(Format::Lednicer);
    QTest::newRow("selig") << "MY FOIL\n" + Selig << "MY FOIL" << QStringList() << selig << 0;
    QTest::newRow("crlf_line_ends") << QString("MY FOIL\n" + Selig).replace("\n", "\r\n") << "MY FOIL"
                                    << QStringList() << selig << 0;
    QTest::newRow("cr_line_ends") << QString("MY FOIL\n" + Selig).replace("\n", "\r") << "MY FOIL" << QStringList()
                                  << selig << 0;
    // The name is trimmed and its inner runs of blanks fold to one space, so "  MY   FOIL   "
    // becomes "MY FOIL"; values are separated by mixed tabs and spaces.
    QTest::newRow("tabs_and_blanks") << "  MY   FOIL   \n" + pairs(Loop, "\t %1\t\t%2   ") << "MY FOIL"
                                     << QStringList() << selig << 0;
    QTest::newRow("no_final_newline") << "MY FOIL\n" + Selig.chopped(1) << "MY FOIL" << QStringList() << selig << 0;
    QTest::newRow("blank_lines_after_header_and_at_end")
        << "MY FOIL\n\n  \n" + Selig + "\n\n\n" << "MY FOIL" << QStringList() << selig << 0;
    // Covers a leading dot, a trailing dot, a plus sign, e and E exponents, and the D exponent,
    // where -0.4D-01 must read as -0.04; the last row also lacks a final newline.
    QTest::newRow("number_forms")
        << QStringLiteral("MY FOIL\n1.000000000000000000 0\n.75 .4E-01\n0.5 0.06\n+0.25 6.0e-2\n0.1 0.04\n0 0\n"
                          "0.1 -.03\n0.25 -0.4D-01\n0.5 -0.04000\n0.75 -2E-2\n1. -0.")
        << "MY FOIL" << QStringList() << selig << 0;
    // Only the first header line becomes the name; the next two lines go to otherHeader in file
    // order.
    QTest::newRow("several_header_lines")
        << "MY FOIL (12%)\nDesigned for gliders\nM=4.0% P=40.0% T=12.0%\n" + Selig << "MY FOIL (12%)"
        << QStringList{"Designed for gliders", "M=4.0% P=40.0% T=12.0%"} << selig << 0;
    // A line holding a number followed by words is kept as header text, with its leading blanks
    // trimmed.
    QTest::newRow("count_like_second_line")
        << "MY FOIL\n         11 Data Points\n" + Selig << "MY FOIL" << QStringList{"11 Data Points"} << selig << 0;
    // An unquoted tab folds to a space like any other blank; inside quotes it is refused, as in
    // refusedName_data.
    QTest::newRow("tab_inside_name_line") << "MY\tFOIL\n" + Selig << "MY FOIL" << QStringList() << selig << 0;
    // A line holding a single number cannot be a point, so it is taken as the name.
    QTest::newRow("number_as_name") << "4412\n" + Selig << "4412" << QStringList() << selig << 0;
    // The quotes come off when the bare text would read as a point; unquoted, "1 2" would be the
    // first coordinate pair.
    QTest::newRow("quoted_name_reading_as_numbers")
        << "\"1 2\"\n" + Selig << "1 2" << QStringList() << selig << 0;
    // Outside the quotes the blanks are trimmed; inside them the runs and the trailing blank stay
    // as written.
    QTest::newRow("quoted_name_with_runs_of_blanks")
        << "  \"MY   FOIL \"  \n" + Selig << "MY   FOIL " << QStringList() << selig << 0;
    // Here the expected name keeps its quotes, since "MY FOIL" reads back the same without them;
    // roundTrip_data's name_in_quotes relies on this.
    QTest::newRow("quoted_name_kept_with_its_quotes")
        << "\"MY FOIL\"\n" + Selig << "\"MY FOIL\"" << QStringList() << selig << 0;
    // A byte order mark at the start of the text is dropped before the name is read.
    QTest::newRow("byte_order_mark_in_text")
        << QString(QChar(0xFEFF)) + "MY FOIL\n" + Selig << "MY FOIL" << QStringList() << selig << 0;
    // With no header, the name comes from the file name less ".dat": parse is given
    // "no_header.dat", so the name is "no_header".
    QTest::newRow("no_header") << Selig << "no_header" << QStringList() << selig << 0;
    // Lines starting with # are skipped both before and after the coordinates.
    QTest::newRow("hash_comments") << "MY FOIL\n# from a wind tunnel\n" + Selig + "# end\n" << "MY FOIL"
                                   << QStringList() << selig << 0;
    // Text lines after the outline with no coordinates after them are ignored;
    // two_sections_in_one_file in refused_data shows the refusal when more coordinates follow.
    QTest::newRow("source_lines_after_data")
        << "MY FOIL\n" + Selig + "\nhttp://example.org/foils.html\nModifié le 02/06/2013 .0999=1.0\n" << "MY FOIL"
        << QStringList() << selig << 0;
    QString repeated = "MY FOIL\n" + Selig;
    repeated.replace("0.5 0.06\n", "0.5 0.06\n0.5 0.06\n");
    // "0.5 0.06" occurs once in Selig, so doubling it adds exactly one consecutive duplicate,
    // which is dropped and counted.
    QTest::newRow("duplicated_consecutive_point") << repeated << "MY FOIL" << QStringList() << selig << 1;
    // Values too small for a double read as zero and so match the leading edge (0, 0); compare the
    // overflow row in refused_data, which is refused.
    QTest::newRow("underflow_reads_as_zero")
        << "MY FOIL\n" + QString(Selig).replace("\n0 0\n", "\n1e-400 -1D-999\n") << "MY FOIL" << QStringList()
        << selig << 0;
    // Count line "6.  6." with blank lines around the surfaces; 6 + 6 rows follow.
    QTest::newRow("lednicer_counts") << "MY FOIL\n6.  6.\n\n" + Upper + "\n" + Lower << "MY FOIL" << QStringList()
                                     << lednicer << 0;
    QTest::newRow("lednicer_counts_decimal_no_blank_lines")
        << "MY FOIL\n     6.0      6.0\n" + Upper + Lower << "MY FOIL" << QStringList() << lednicer << 0;
    // The counts 5 and 7 do not match each surface's six rows, but their sum of 12 matches the
    // rows that follow, so the file is still read as Lednicer.
    QTest::newRow("lednicer_counts_disagree") << "MY FOIL\n5.  7.\n\n" + Upper + "\n" + Lower << "MY FOIL"
                                              << QStringList() << lednicer << 0;
    // With no count line, the order alone, starting at the leading edge, marks the text as
    // Lednicer.
    QTest::newRow("lednicer_without_counts") << "MY FOIL\n\n" + Upper + "\n" + Lower << "MY FOIL" << QStringList()
                                             << lednicer << 0;
    QTest::newRow("lednicer_crlf_blank_separator_with_spaces")
        << QString("MY FOIL\n   6.          6. \n  \n" + Upper + "   \n" + Lower).replace("\n", "\r\n") << "MY FOIL"
        << QStringList() << lednicer << 0;
}

void TestAirfoilFile::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QStringList, otherHeader);
    QFETCH(int, format);
    QFETCH(int, duplicates);

    // The file name is built from the row's tag, which is how the no_header row's name is derived.
    const AirfoilFile::Airfoil a = AirfoilFile::parse(text, QString(QTest::currentDataTag()) + ".dat");
    QCOMPARE(a.name, name);
    QCOMPARE(a.otherHeader, otherHeader);
    QCOMPARE(int(a.format), format);
    QCOMPARE(a.duplicatesDropped, duplicates);
    // Lednicer input must come back rebuilt into Loop's Selig order.
    QCOMPARE(a.points, Loop);
}

// A blunt trailing edge and coordinates in percent of the chord are stored as they stand.
void TestAirfoilFile::openTrailingEdgeAndScaleKept()
{
    // Coordinates in percent of the chord, one hundred times Loop, must not be rescaled.
    QVector<QPointF> percent;
    for (const QPointF& p : Loop)
        percent.append(p * 100);
    // Setting the two trailing-edge ends 0.3 above and below the axis leaves an open edge that the
    // reader must not close.
    percent.first().setY(0.3);
    percent.last().setY(-0.3);
    const AirfoilFile::Airfoil a = AirfoilFile::parse("BIG FOIL\n" + pairs(percent), "big.dat");
    QCOMPARE(a.points, percent);
    QCOMPARE(a.points.first(), QPointF(100, 0.3));
    QCOMPARE(a.points.last(), QPointF(100, -0.3));
}

void TestAirfoilFile::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    // A line of dots right after the name is refused as a coordinate line rather than taken as a
    // second header line.
    QTest::newRow("placeholder_dots") << "OLD FOIL\n1.0000     ......\n" + Selig << 2
                                      << "Fichier placeholder_dots.dat, ligne 2 : « ...... » n'est pas un nombre.";
    QString parenthesised = "OLD FOIL\n" + Selig;
    parenthesised.replace("0.25 0.06", "0.25 (0.06)");
    QTest::newRow("parenthesised_value") << parenthesised << 5
                                         << "Fichier parenthesised_value.dat, ligne 5 : « (0.06) » n'est pas un nombre.";
    QString word = "MY FOIL\n" + Selig;
    word.replace("0.5 0.06", "0.5 abc");
    QTest::newRow("word_for_a_value") << word << 4 << "Fichier word_for_a_value.dat, ligne 4 : « abc » n'est pas un nombre.";
    QString nan = "MY FOIL\n" + Selig;
    nan.replace("0.1 0.04", "0.1 nan");
    // A value that parses but is not finite gets "n'est pas un nombre fini" rather than "n'est pas
    // un nombre".
    QTest::newRow("nan") << nan << 6 << "Fichier nan.dat, ligne 6 : « nan » n'est pas un nombre fini.";
    QString inf = "MY FOIL\n" + Selig;
    // Both values are bad; only the first token on the line, "-INF", is reported.
    inf.replace("0.25 0.06", "-INF inf");
    QTest::newRow("infinite") << inf << 5
                              << "Fichier infinite.dat, ligne 5 : « -INF » n'est pas un nombre fini.";
    QString overflow = "MY FOIL\n" + Selig;
    overflow.replace("0.5 -0.04", "0.5 1e400");
    QTest::newRow("overflow") << overflow << 10
                              << "Fichier overflow.dat, ligne 10 : « 1e400 » n'est pas un nombre fini.";
    QString printed = "MY FOIL\n" + Selig;
    // This printed form of a not-a-number value is recognised as a number that is not finite.
    printed.replace("0.75 0.04", "-1.#IND00 0.04");
    QTest::newRow("old_c_library_nan")
        << printed << 3 << "Fichier old_c_library_nan.dat, ligne 3 : « -1.#IND00 » n'est pas un nombre fini.";
    QTest::newRow("nan_before_outline")
        << "MY FOIL\nnan nan\n" + Selig << 2
        << "Fichier nan_before_outline.dat, ligne 2 : « nan » n'est pas un nombre fini.";
    // The other points span x 0 to 1 and y -0.04 to 0.06, a chord of 1, so (1e9, 1e9) is far
    // beyond five chords of that box.
    QTest::newRow("stray_point_before_outline") << "MY FOIL\n1e9 1e9\n" + Selig << 2
                                                << "Fichier stray_point_before_outline.dat, ligne 2 : le "
                                                   "point « 1e9 1e9 » est à plus de 5 cordes des autres "
                                                   "points du contour.";
    QTest::newRow("stray_point_inside_outline")
        << "MY FOIL\n" + QString(Selig).replace("0.5 -0.04", "0.5 -0.04\n-40 0") << 11
        << "Fichier stray_point_inside_outline.dat, ligne 11 : le point « -40 0 » est à plus de 5 cordes des "
           "autres "
           "points du contour.";
    // Read twice, the stray point is part of the box the other copy is measured against; the
    // outline passes it once.
    QTest::newRow("stray_point_twice")
        << "MY FOIL\n-100 0\n" + Upper.mid(4) + "-100 0\n-100 0\n" + Lower.mid(4) << 2
        << "Fichier stray_point_twice.dat, ligne 2 : le point « -100 0 » est à plus de 5 cordes des autres "
           "points du contour.";
    // Unlike counts_disagree in countLine_data, where "8 2" is kept as a point, this line is
    // refused with a count-line message naming 11 points against 61 + 61.
    QTest::newRow("count_line_disagreeing") << "MY FOIL\n61. 61.\n" + Selig << 2
                                            << "Fichier count_line_disagreeing.dat, ligne 2 : « 61. 61. » "
                                               "ressemble à une ligne de décompte Lednicer, mais "
                                               "11 points la suivent, et non 61 + 61.";
    QString comma = "MY FOIL\n" + Selig;
    comma.replace("0.75 -0.02", "0,75 -0,02");
    QTest::newRow("decimal_comma") << comma << 11 << "Fichier decimal_comma.dat, ligne 11 : « 0,75 » n'est pas un nombre.";
    QString three = "MY FOIL\n" + Selig;
    three.replace("0.25 -0.04", "0.25 -0.04 0.1");
    QTest::newRow("three_values") << three << 9
                                  << "Fichier three_values.dat, ligne 9 : deux valeurs x y attendues, 3 trouvée(s) : "
                                     "« 0.25 -0.04 0.1 ».";
    QTest::newRow("one_value") << "MY FOIL\n" + Selig + "0.5\n" << 13
                               << "Fichier one_value.dat, ligne 13 : deux valeurs x y attendues, 1 trouvée(s) : « 0.5 ».";
    QTest::newRow("two_sections_in_one_file")
        << "FOIL A\n" + Selig + "\n\nFOIL A with flap\n" + Selig << 15
        << "Fichier two_sections_in_one_file.dat, ligne 15 : « FOIL A with flap » coupe les coordonnées : "
           "texte inattendu, ou second profil dans le même fichier.";
    // Fewer than 10 points are refused, reported at the first coordinate line.
    QTest::newRow("too_few_points") << QStringLiteral("TINY\n1 0\n0.5 0.05\n0 0\n0.5 -0.05\n1 0\n") << 2
                                    << "Fichier too_few_points.dat, ligne 2 : seulement 5 point(s), il en faut au moins 10.";
    // Ten rows, but runs of equal points collapse: four (1, 0) make one, three (0, 0) make one,
    // two (1, 0) make one, which leaves 5 distinct points.
    QTest::newRow("too_few_distinct_points")
        << QStringLiteral("TINY\n1 0\n1 0\n1 0\n1 0\n0.5 0.05\n0 0\n0 0\n0 0\n0.5 -0.05\n1 0\n1 0\n") << 2
        << "Fichier too_few_distinct_points.dat, ligne 2 : seulement 5 point(s) distincts, il en faut au moins 10.";
    // With no coordinates at all, line is 0 and the message has no line part.
    QTest::newRow("empty") << QString() << 0 << "Fichier empty.dat : aucune coordonnée x y trouvée.";
    QTest::newRow("text_only") << QStringLiteral("Dear reader,\nthis is a letter.\n") << 0
                               << "Fichier text_only.dat : aucune coordonnée x y trouvée.";
    // Trailing edge to leading edge only: the leading edge is the last point rather than between
    // two surfaces.
    QTest::newRow("one_surface_only")
        << QStringLiteral("HALF\n") + pairs({{1, 0}, {0.9, 0.01}, {0.8, 0.02}, {0.7, 0.03}, {0.6, 0.04}, {0.5, 0.05},
                                             {0.4, 0.05}, {0.3, 0.05}, {0.2, 0.04}, {0.1, 0.03}, {0, 0}})
        << 2
                                      << "Fichier one_surface_only.dat, ligne 2 : ordre des points non reconnu : "
                                         "le bord d'attaque n'est pas entre les deux surfaces.";
    // Starts at the leading edge but never comes back, so it fits neither order.
    QTest::newRow("leading_edge_first_without_second_surface")
        << QStringLiteral("RAMP\n") + pairs({{0, 0}, {0.1, 0.01}, {0.2, 0.02}, {0.3, 0.03}, {0.4, 0.04}, {0.5, 0.05},
                                             {0.6, 0.06}, {0.7, 0.07}, {0.8, 0.08}, {0.9, 0.09}, {1, 0.1}})
        << 2
        << "Fichier leading_edge_first_without_second_surface.dat, ligne 2 : ordre des points non reconnu : ni Selig "
           "(du bord de fuite au bord de fuite), ni Lednicer (deux surfaces du bord d'attaque au bord de fuite).";
}

// Every refusal in this table is of kind Content; name refusals are of kind Name and are tested in
// refusedName.
void TestAirfoilFile::refused()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    try {
        AirfoilFile::parse(text, QString(QTest::currentDataTag()) + ".dat");
        // QFAIL leaves the test function, so reaching it means parse did not throw.
        QFAIL("the text was accepted");
    } catch (const AirfoilFile::Error& e) {
        QCOMPARE(e.line(), line);
        QCOMPARE(e.file(), QString(QTest::currentDataTag()) + ".dat");
        QCOMPARE(e.message(), message);
        QCOMPARE(e.kind(), Error::Kind::Content);
    }
}

// A first line of two whole numbers is a Lednicer count line only when the points after it add
// up to it, whichever order the two counts come in.
void TestAirfoilFile::countLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Format>("format");
    QTest::addColumn<int>("points");

    // Starts at the leading edge once the first line is set aside, as in a Lednicer file.
    const QString rest = pairs({{0, 0},
                                {1, 1},
                                {3, 1.5},
                                {6, 1},
                                {10, 0},
                                {1, -0.5},
                                {3, -0.8},
                                {6, -0.5},
                                {8, -0.2},
                                {9, -0.1},
                                {10, -0.01}});
    // 9 + 2 = 11 matches the points after it, so the line is a count line and 11 points remain.
    QTest::newRow("counts_agree") << "FOIL\n9 2\n" + rest << Format::Lednicer << 11;
    // 8 + 2 = 10 does not match 11, so "8 2" is read as a first point, giving Selig order and 12
    // points.
    QTest::newRow("counts_disagree") << "FOIL\n8 2\n" + rest << Format::Selig << 12;
    // PROFILS_TEST_DATA must be defined when the test is built; the file is decoded as Latin-1.
    QFile e850(PROFILS_TEST_DATA "/lednicer/e850_uiuc2020_counts_mismatch.dat");
    QVERIFY(e850.open(QIODevice::ReadOnly));
    QTest::newRow("counts_in_the_wrong_order")
        << QString::fromLatin1(e850.readAll()) << Format::Lednicer << 35 + 33 - 1;
}

void TestAirfoilFile::countLine()
{
    QFETCH(QString, text);
    QFETCH(Format, format);
    QFETCH(int, points);
    const AirfoilFile::Airfoil a = AirfoilFile::parse(text, "counts.dat");
    QCOMPARE(a.format, format);
    QCOMPARE(a.points.size(), points);
}

// A point is a stray one when it lies more than five chords (the larger side of the box of all
// the other points) outside that box; the outline here has a chord of 1.
void TestAirfoilFile::farPoint_data()
{
    // Loop's box is x 0 to 1 and y -0.04 to 0.06, so the limits are x = 1 + 5 = 6 and y = -0.04 -
    // 5 = -5.04; a point exactly on a limit is accepted and anything past it is refused.
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("refused");

    QTest::newRow("five_chords_behind") << "6 0" << false;
    QTest::newRow("beyond_five_chords_behind") << "6.000001 0" << true;
    QTest::newRow("five_chords_below") << "1 -5.04" << false;
    QTest::newRow("beyond_five_chords_below") << "1 -5.040001" << true;
}

void TestAirfoilFile::farPoint()
{
    QFETCH(QString, first);
    QFETCH(bool, refused);
    const Error e = parseError("MY FOIL\n" + first + "\n" + Selig, "far.dat");
    QCOMPARE(e.line(), refused ? 2 : -1);
}

void TestAirfoilFile::refusedName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    // 300 characters against a limit of 255.
    QTest::newRow("long") << QString(300, 'N') + "\n" + Selig << 1
                          << "Le nom a 300 caractères, 255 au plus sont permis.";
    QTest::newRow("nul") << "MY" + QString(QChar(0)) + "FOIL\n" + Selig << 1
                         << "Le nom contient un caractère nul.";
    QTest::newRow("control_character_after_blank_lines")
        << "\n  \nMY \x1b[1mFOIL\n" + Selig << 3 << "Le nom contient un caractère de contrôle (U+001B).";
    // A tab inside quotes is refused, while an unquoted tab folds to a space as in
    // tab_inside_name_line.
    QTest::newRow("quoted_tab") << "\"MY\tFOIL\"\n" + Selig << 1 << "Le nom contient une tabulation.";
}

// Refused on its own, with its line; read under the file's name when the caller wants it so.
void TestAirfoilFile::refusedName()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, reason);
    // The file name has two spaces so the fallback below can show them folded.
    const Error e = parseError(text, "bad  name.dat");
    QCOMPARE(e.kind(), Error::Kind::Name);
    QCOMPARE(e.line(), line);
    QCOMPARE(e.message(),
             QString("Fichier bad  name.dat, ligne %1 : nom de profil refusé. %2").arg(line).arg(reason));

    // Its blanks folded as in a name line.
    const AirfoilFile::Airfoil a = AirfoilFile::parse(text, "bad  name.dat", BadName::UseFileName);
    QCOMPARE(a.name, QString("bad name"));
    QCOMPARE(a.refusedNameLine, line);
    QCOMPARE(a.refusedNameReason, reason);
    QCOMPARE(a.otherHeader, QStringList());
    QCOMPARE(a.points, Loop);
}

// Work in proportion to the size of the text, and none at all past a name line too long.
void TestAirfoilFile::largeInputRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty when the text is read

    // 10 * 1024 * 1024 = 10485760 characters, well past the 255 limit.
    QTest::newRow("ten_megabyte_name_line") << QString(10 * 1024 * 1024, 'N') + "\n" + Selig
                                            << "Fichier big.dat, ligne 1 : nom de profil refusé. Le nom a "
                                               "10485760 caractères, 255 au plus sont permis.";
    // 100 001 points: hours in quadratic time.
    constexpr int half = 50000;
    QString many = QStringLiteral("MANY\n");
    // k runs from -50000 to 50000, which gives 100001 points. x = |k| / half goes from 1 down to 0
    // and back to 1, and y is 0.1 x (1 - x), positive while k < 0 and negated after, so the text
    // is in Selig order.
    for (int k = -half; k <= half; ++k) {
        const double x = double(std::abs(k)) / half;
        many += QString::number(x, 'f', 8) + QLatin1Char(' ') +
                QString::number((k < 0 ? 0.1 : -0.1) * x * (1 - x), 'f', 8) + QLatin1Char('\n');
    }
    // An empty message means the text must be accepted.
    QTest::newRow("hundred_thousand_points") << many << QString();
    // Long runs of digits a number pattern could split in many ways before failing.
    QTest::newRow("long_runs_of_digits")
        << "DIGITS\n0 0\n" + (QString(998, '1') + "x\n").repeated(8000)
        << "Fichier big.dat, ligne 2 : seulement 1 point(s), il en faut au moins 10.";
}

void TestAirfoilFile::largeInputRead()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // How long it takes is measured by bench/bench_reader, not here.
    const Error e = parseError(text, "big.dat");
    // Accepted texts compare as the empty string, matching the empty message column.
    QCOMPARE(e.line() < 0 ? QString() : e.message(), message);
}

void TestAirfoilFile::readsFromDisk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");

    QTest::newRow("utf8") << QString("Profil épais\n" + Selig).toUtf8() << "Profil épais";
    // The three bytes are the UTF-8 byte order mark, which must not end up in the name.
    QTest::newRow("utf8_bom") << QByteArray("\xEF\xBB\xBF") + QString("Profil épais\n" + Selig).toUtf8()
                              << "Profil épais";
    // In Latin-1 é is one byte, which must still decode to é.
    QTest::newRow("latin1") << QString("Profil épais\n" + Selig).toLatin1() << "Profil épais";
    const QString text = "Profil épais\n" + Selig;
    // Encodes the same text as UTF-16 in the given byte order, with or without a byte order mark;
    // the rows without one check that unmarked UTF-16 is detected too.
    const auto utf16 = [&](QStringConverter::Encoding encoding, bool bom) {
        return QByteArray(
            QStringEncoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default)
                .encode(text));
    };
    QTest::newRow("utf16le_bom") << utf16(QStringConverter::Utf16LE, true) << "Profil épais";
    QTest::newRow("utf16be_bom") << utf16(QStringConverter::Utf16BE, true) << "Profil épais";
    QTest::newRow("utf16le") << utf16(QStringConverter::Utf16LE, false) << "Profil épais";
    QTest::newRow("utf16be") << utf16(QStringConverter::Utf16BE, false) << "Profil épais";
}

void TestAirfoilFile::readsFromDisk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    // The temporary folder and its file are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("foil.dat");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const AirfoilFile::Airfoil a = AirfoilFile::read(path);
    QCOMPARE(a.name, name);
    QCOMPARE(a.points, Loop);
}

void TestAirfoilFile::unreadableFile()
{
    QTemporaryDir dir;
    try {
        AirfoilFile::read(dir.filePath("missing.dat"));
        QFAIL("a missing file was read");
    } catch (const AirfoilFile::Error& e) {
        QCOMPARE(e.file(), QString("missing.dat"));
        QCOMPARE(e.line(), 0);
        QVERIFY(e.message().startsWith("Fichier missing.dat : lecture impossible : "));
    }
}

void TestAirfoilFile::tooBigFileNotRead()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("big.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is one byte over the limit, enough to check that read refuses it by size.
    QVERIFY(f.resize(AirfoilFile::LargestFile + 1));
    f.close();
    try {
        AirfoilFile::read(f.fileName());
        QFAIL("a file over the limit was read");
    } catch (const AirfoilFile::Error& e) {
        QCOMPARE(e.message(),
                 QString("Fichier big.dat : trop gros pour un fichier de profil (plus de 16 Mo)."));
    }
}

void TestAirfoilFile::seligTextReadsBackExactly()
{
    // Values that the 5-decimal layout of seligTextLayout cannot show exactly, such as 1.0000001,
    // 0.1 + 0.2, 1e-7 and -0.0, so the writer must keep enough digits for samePoints to match; the
    // name has an apostrophe and a non-ASCII letter.
    const QVector<QPointF> awkward = {{1.0000001, 0.00126},     {0.7, 0.1 + 0.2},  {0.3, 1e-7},
                                      {0.123456789012345, 0.05}, {0.05, 0.02},     {0, -0.0},
                                      {0.05, -0.0046},           {0.3, -1.5e-05},  {0.6, -0.02},
                                      {0.9, -0.00459999999},     {1.0000001, -0.00126}};
    const QString text = AirfoilFile::seligText("L'AILE É", awkward);
    const AirfoilFile::Airfoil back = AirfoilFile::parse(text, "back.dat");
    QCOMPARE(back.name, QString("L'AILE É"));
    QVERIFY(samePoints(back.points, awkward));
}

// Every name the collection can hold and every outline the reader gives come back from an
// exported file as they were.
void TestAirfoilFile::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QString>("head"); // how the text starts

    // "1 2" would read back as a point, so the writer quotes it; the first point is written as "
    // 1.00000    0.00000".
    QTest::newRow("name_reads_as_numbers") << "1 2" << Loop << "\"1 2\"\n   1.00000    0.00000\n";
    QTest::newRow("name_reads_as_decimals") << "9.0 2.0" << Loop << "\"9.0 2.0\"\n";
    QTest::newRow("name_reads_as_broken_coordinates") << "1.0 ......" << Loop << "\"1.0 ......\"\n";
    // A name starting with # would be skipped as a comment line, so it is quoted.
    QTest::newRow("name_starts_with_hash") << "# 5" << Loop << "\"# 5\"\n";
    // A name already in quotes that reads as numbers gets one more pair, which parse takes off.
    QTest::newRow("name_in_quotes_reading_as_numbers") << "\"1 2\"" << Loop << "\"\"1 2\"\"\n";
    // No extra quotes are needed: parse keeps the quotes of "Clark Y" as part of the name.
    QTest::newRow("name_in_quotes") << "\"Clark Y\"" << Loop << "\"Clark Y\"\n";
    QTest::newRow("name_with_runs_of_blanks") << "MY   FOIL" << Loop << "\"MY   FOIL\"\n";
    QTest::newRow("name_with_blanks_around") << " MY FOIL " << Loop << "\" MY FOIL \"\n";
    QTest::newRow("name_starting_with_byte_order_mark")
        << QChar(0xFEFF) + QString("MY FOIL") << Loop << QString("\"") + QChar(0xFEFF) + "MY FOIL\"\n";
    // A lone number is written bare, since parse takes such a line as a name.
    QTest::newRow("lone_number_name") << "4412" << Loop << "4412\n";
    // Two whole numbers above 1 that add up to the points after them, which start at the
    // leading edge: a Lednicer count line, were it not signed.
    const QVector<QPointF> wholeFirst = {{9, 2},    {0, 0},    {1, 1},    {3, 1.5},  {6, 1},    {10, 0},
                                         {1, -0.5}, {3, -0.8}, {6, -0.5}, {8, -0.2}, {9, -0.1}, {10, -0.01}};
    // The plus sign takes one of the leading blanks, so the field keeps its width of 10 while the
    // line stops reading as a count line.
    QTest::newRow("first_point_two_whole_numbers")
        << "MY FOIL" << wholeFirst << "MY FOIL\n  +9.00000    2.00000\n";
}

void TestAirfoilFile::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QVector<QPointF>, points);
    QFETCH(QString, head);
    // On failure, the whole generated text is printed.
    QVERIFY2(AirfoilFile::seligText(name, points).startsWith(head),
             qPrintable(AirfoilFile::seligText(name, points)));

    QTemporaryDir dir;
    const QString path = dir.filePath("export.dat");
    // The text goes to disk and back through read, so the name, Selig format and points must all
    // survive the file.
    AirfoilFile::writeSelig(path, name, points);
    const AirfoilFile::Airfoil back = AirfoilFile::read(path);
    QCOMPARE(back.name, name);
    QCOMPARE(back.format, Format::Selig);
    QVERIFY(samePoints(back.points, points));
}

void TestAirfoilFile::seligTextLayout()
{
    // Four points, not a closed outline: the writer outputs exactly the points given, in order.
    const QString text = AirfoilFile::seligText("NACA 2412", {{1, 0}, {0.5, 0.0625}, {0, 0}, {0.5, -0.041}});
    // Each value is right-aligned in 10 characters with five decimals: 0.0625 gives "   0.06250"
    // and -0.041 gives "  -0.04100".
    QCOMPARE(text, QString("NACA 2412\n"
                           "   1.00000    0.00000\n"
                           "   0.50000    0.06250\n"
                           "   0.00000    0.00000\n"
                           "   0.50000   -0.04100\n"));
}

void TestAirfoilFile::writeReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.dat");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // 5000 bytes is longer than the new text, so any bytes left over would show if the file were
    // not cut to its new length.
    old.write(QByteArray(5000, 'x'));
    old.close();
    AirfoilFile::writeSelig(path, "MY FOIL", Loop);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file's bytes, read as UTF-8, must equal seligText exactly.
    QCOMPARE(QString::fromUtf8(f.readAll()), AirfoilFile::seligText("MY FOIL", Loop));

    try {
        // Writing into a missing folder throws an Error naming only the file, "out.dat".
        AirfoilFile::writeSelig(dir.filePath("no/such/folder/out.dat"), "MY FOIL", Loop);
        QFAIL("written into a missing folder");
    } catch (const AirfoilFile::Error& e) {
        QVERIFY(e.message().startsWith("Fichier out.dat : écriture impossible"));
    }
}

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TestAirfoilFile)
#include "tst_airfoilfile.moc"
