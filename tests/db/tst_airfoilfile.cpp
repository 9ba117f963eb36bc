#include "AirfoilFile.h"

#include <QTemporaryDir>
#include <QtTest>

using AirfoilFile::Format;

namespace {

// The outline every fixture below describes, in Selig order: 11 points, trailing edge first,
// upper surface, leading edge at (0, 0), lower surface.
const QVector<QPointF> Loop = {{1, 0},     {0.75, 0.04}, {0.5, 0.06},   {0.25, 0.06},  {0.1, 0.04}, {0, 0},
                               {0.1, -0.03}, {0.25, -0.04}, {0.5, -0.04}, {0.75, -0.02}, {1, 0}};

QString pairs(const QVector<QPointF>& points, const QString& format = QStringLiteral("%1 %2"))
{
    QString text;
    for (const QPointF& p : points)
        text += format.arg(p.x()).arg(p.y()) + QLatin1Char('\n');
    return text;
}

const QString Selig = pairs(Loop);
// The same outline in Lednicer order: upper then lower surface, each from the leading edge.
const QString Upper = QStringLiteral("0 0\n0.1 0.04\n0.25 0.06\n0.5 0.06\n0.75 0.04\n1 0\n");
const QString Lower = QStringLiteral("0 0\n0.1 -0.03\n0.25 -0.04\n0.5 -0.04\n0.75 -0.02\n1 0\n");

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
    void readsFromDisk_data();
    void readsFromDisk();
    void unreadableFile();
    void seligTextReadsBackExactly();
    void seligTextLayout();
    void writeReplacesWholeFile();
};

void TestAirfoilFile::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("otherHeader");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("duplicates");

    const int selig = int(Format::Selig), lednicer = int(Format::Lednicer);
    QTest::newRow("selig") << "MY FOIL\n" + Selig << "MY FOIL" << QStringList() << selig << 0;
    QTest::newRow("crlf_line_ends") << QString("MY FOIL\n" + Selig).replace("\n", "\r\n") << "MY FOIL"
                                    << QStringList() << selig << 0;
    QTest::newRow("cr_line_ends") << QString("MY FOIL\n" + Selig).replace("\n", "\r") << "MY FOIL" << QStringList()
                                  << selig << 0;
    QTest::newRow("tabs_and_blanks") << "  MY   FOIL   \n" + pairs(Loop, "\t %1\t\t%2   ") << "MY FOIL"
                                     << QStringList() << selig << 0;
    QTest::newRow("no_final_newline") << "MY FOIL\n" + Selig.chopped(1) << "MY FOIL" << QStringList() << selig << 0;
    QTest::newRow("blank_lines_after_header_and_at_end")
        << "MY FOIL\n\n  \n" + Selig + "\n\n\n" << "MY FOIL" << QStringList() << selig << 0;
    QTest::newRow("number_forms")
        << QStringLiteral("MY FOIL\n1.000000000000000000 0\n.75 .4E-01\n0.5 0.06\n+0.25 6.0e-2\n0.1 0.04\n0 0\n"
                          "0.1 -.03\n0.25 -0.4D-01\n0.5 -0.04000\n0.75 -2E-2\n1. -0.")
        << "MY FOIL" << QStringList() << selig << 0;
    QTest::newRow("several_header_lines")
        << "MY FOIL (12%)\nDesigned for gliders\nM=4.0% P=40.0% T=12.0%\n" + Selig << "MY FOIL (12%)"
        << QStringList{"Designed for gliders", "M=4.0% P=40.0% T=12.0%"} << selig << 0;
    QTest::newRow("count_like_second_line")
        << "MY FOIL\n         11 Data Points\n" + Selig << "MY FOIL" << QStringList{"11 Data Points"} << selig << 0;
    QTest::newRow("number_as_name") << "4412\n" + Selig << "4412" << QStringList() << selig << 0;
    QTest::newRow("no_header") << Selig << "no_header" << QStringList() << selig << 0;
    QTest::newRow("hash_comments") << "MY FOIL\n# from a wind tunnel\n" + Selig + "# end\n" << "MY FOIL"
                                   << QStringList() << selig << 0;
    QTest::newRow("source_lines_after_data")
        << "MY FOIL\n" + Selig + "\nhttp://example.org/foils.html\nModifié le 02/06/2013 .0999=1.0\n" << "MY FOIL"
        << QStringList() << selig << 0;
    QString repeated = "MY FOIL\n" + Selig;
    repeated.replace("0.5 0.06\n", "0.5 0.06\n0.5 0.06\n");
    QTest::newRow("duplicated_consecutive_point") << repeated << "MY FOIL" << QStringList() << selig << 1;
    QTest::newRow("lednicer_counts") << "MY FOIL\n6.  6.\n\n" + Upper + "\n" + Lower << "MY FOIL" << QStringList()
                                     << lednicer << 0;
    QTest::newRow("lednicer_counts_decimal_no_blank_lines")
        << "MY FOIL\n     6.0      6.0\n" + Upper + Lower << "MY FOIL" << QStringList() << lednicer << 0;
    QTest::newRow("lednicer_counts_disagree") << "MY FOIL\n5.  7.\n\n" + Upper + "\n" + Lower << "MY FOIL"
                                              << QStringList() << lednicer << 0;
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

    const AirfoilFile::Airfoil a = AirfoilFile::parse(text, QString(QTest::currentDataTag()) + ".dat");
    QCOMPARE(a.name, name);
    QCOMPARE(a.otherHeader, otherHeader);
    QCOMPARE(int(a.format), format);
    QCOMPARE(a.duplicatesDropped, duplicates);
    QCOMPARE(a.points, Loop);
}

// A blunt trailing edge and coordinates in percent of the chord are stored as they stand.
void TestAirfoilFile::openTrailingEdgeAndScaleKept()
{
    QVector<QPointF> percent;
    for (const QPointF& p : Loop)
        percent.append(p * 100);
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
    QTest::newRow("nan") << nan << 6 << "Fichier nan.dat, ligne 6 : « nan » n'est pas un nombre.";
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
    QTest::newRow("too_few_points") << QStringLiteral("TINY\n1 0\n0.5 0.05\n0 0\n0.5 -0.05\n1 0\n") << 2
                                    << "Fichier too_few_points.dat, ligne 2 : seulement 5 point(s), il en faut au moins 10.";
    QTest::newRow("too_few_distinct_points")
        << QStringLiteral("TINY\n1 0\n1 0\n1 0\n1 0\n0.5 0.05\n0 0\n0 0\n0 0\n0.5 -0.05\n1 0\n1 0\n") << 2
        << "Fichier too_few_distinct_points.dat, ligne 2 : seulement 5 point(s) distincts, il en faut au moins 10.";
    QTest::newRow("empty") << QString() << 0 << "Fichier empty.dat : aucune coordonnée x y trouvée.";
    QTest::newRow("text_only") << QStringLiteral("Dear reader,\nthis is a letter.\n") << 0
                               << "Fichier text_only.dat : aucune coordonnée x y trouvée.";
    QTest::newRow("one_surface_only")
        << QStringLiteral("HALF\n") + pairs({{1, 0}, {0.9, 0.01}, {0.8, 0.02}, {0.7, 0.03}, {0.6, 0.04}, {0.5, 0.05},
                                             {0.4, 0.05}, {0.3, 0.05}, {0.2, 0.04}, {0.1, 0.03}, {0, 0}})
        << 2
                                      << "Fichier one_surface_only.dat, ligne 2 : ordre des points non reconnu : "
                                         "le bord d'attaque n'est pas entre les deux surfaces.";
    QTest::newRow("leading_edge_first_without_second_surface")
        << QStringLiteral("RAMP\n") + pairs({{0, 0}, {0.1, 0.01}, {0.2, 0.02}, {0.3, 0.03}, {0.4, 0.04}, {0.5, 0.05},
                                             {0.6, 0.06}, {0.7, 0.07}, {0.8, 0.08}, {0.9, 0.09}, {1, 0.1}})
        << 2
        << "Fichier leading_edge_first_without_second_surface.dat, ligne 2 : ordre des points non reconnu : ni Selig "
           "(du bord de fuite au bord de fuite), ni Lednicer (deux surfaces du bord d'attaque au bord de fuite).";
}

void TestAirfoilFile::refused()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    try {
        AirfoilFile::parse(text, QString(QTest::currentDataTag()) + ".dat");
        QFAIL("the text was accepted");
    } catch (const AirfoilFile::Error& e) {
        QCOMPARE(e.line(), line);
        QCOMPARE(e.file(), QString(QTest::currentDataTag()) + ".dat");
        QCOMPARE(e.message(), message);
    }
}

void TestAirfoilFile::readsFromDisk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");

    QTest::newRow("utf8") << QString("Profil épais\n" + Selig).toUtf8() << "Profil épais";
    QTest::newRow("utf8_bom") << QByteArray("\xEF\xBB\xBF") + QString("Profil épais\n" + Selig).toUtf8()
                              << "Profil épais";
    QTest::newRow("latin1") << QString("Profil épais\n" + Selig).toLatin1() << "Profil épais";
}

void TestAirfoilFile::readsFromDisk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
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

void TestAirfoilFile::seligTextReadsBackExactly()
{
    const QVector<QPointF> awkward = {{1.0000001, 0.00126},     {0.7, 0.1 + 0.2},  {0.3, 1e-7},
                                      {0.123456789012345, 0.05}, {0.05, 0.02},     {0, -0.0},
                                      {0.05, -0.0046},           {0.3, -1.5e-05},  {0.6, -0.02},
                                      {0.9, -0.00459999999},     {1.0000001, -0.00126}};
    const QString text = AirfoilFile::seligText("L'AILE É", awkward);
    const AirfoilFile::Airfoil back = AirfoilFile::parse(text, "back.dat");
    QCOMPARE(back.name, QString("L'AILE É"));
    QCOMPARE(back.points, awkward);
}

void TestAirfoilFile::seligTextLayout()
{
    const QString text = AirfoilFile::seligText("NACA 2412", {{1, 0}, {0.5, 0.0625}, {0, 0}, {0.5, -0.041}});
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
    old.write(QByteArray(5000, 'x'));
    old.close();
    AirfoilFile::writeSelig(path, "MY FOIL", Loop);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), AirfoilFile::seligText("MY FOIL", Loop));

    try {
        AirfoilFile::writeSelig(dir.filePath("no/such/folder/out.dat"), "MY FOIL", Loop);
        QFAIL("written into a missing folder");
    } catch (const AirfoilFile::Error& e) {
        QVERIFY(e.message().startsWith("Fichier out.dat : écriture impossible"));
    }
}

QTEST_GUILESS_MAIN(TestAirfoilFile)
#include "tst_airfoilfile.moc"
