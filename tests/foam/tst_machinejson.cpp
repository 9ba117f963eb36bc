/*
 * Checks Foam::machineFromJson and Foam::machineToJson without any window or program. The example
 * text must fill every HotWireMachine field, and a machine with non-default values must survive a
 * write and read unchanged. Malformed texts must throw Ribs::RibError, whose field() names the key
 * or section at fault and whose message() gives the exact French text. The refusal rows change
 * Example in one place each by text replacement.
 */
#include "MachineJson.h"
#include "RibError.h"

#include <QTest>

using Foam::HotWireMachine;

// The machine's JSON file: the keys as a file written by hand gives them, read and written back,
// and the files it refuses, naming the key.
class TestMachineJson : public QObject
{
    Q_OBJECT

private slots:
    void exampleFileReads();
    void writtenFileReadsBack();
    void refusedFiles_data();
    void refusedFiles();
};

namespace {

// This is the same text as the command-line test's Machine. "te-first" is read as a trailing-edge
// entry with the upper surface first.
const char* Example = R"({ "towerDistance": 1000, "rootFace": 150, "axes": "XYUV",
  "limits": { "X": [0, 600], "Y": [0, 300], "U": [0, 600], "V": [0, 300] },
  "feed": 250, "kerfRoot": 1.0, "kerfTip": 1.2, "leadIn": 10,
  "block": { "front": 20, "bottom": 20 }, "order": "te-first", "mirror": false })";

} // namespace

void TestMachineJson::exampleFileReads()
{
    const HotWireMachine m = Foam::machineFromJson(Example);
    QCOMPARE(m.towerDistance, 1000.0);
    QCOMPARE(m.rootFace, 150.0);
    QCOMPARE(m.axes, QStringLiteral("XYUV"));
    // The limits object is read into a vector in X, Y, U, V order. The extra parentheses keep the
    // braces' commas out of the macro arguments.
    QCOMPARE(m.limits, (QVector<Foam::AxisTravel>{{0, 600}, {0, 300}, {0, 600}, {0, 300}}));
    QCOMPARE(m.feed, 250.0);
    QCOMPARE(m.kerfRoot, 1.0);
    QCOMPARE(m.kerfTip, 1.2);
    QCOMPARE(m.leadIn, 10.0);
    QCOMPARE(m.blockFront, 20.0);
    QCOMPARE(m.blockBottom, 20.0);
    QCOMPARE(m.entry, Foam::EntryEdge::TrailingEdge);
    QVERIFY(m.upperFirst);
    QVERIFY(!m.mirror);
}

void TestMachineJson::writtenFileReadsBack()
{
    // Starts from the defaults and changes the block margin and length, which are not in Example,
    // so those fields are round-tripped as well.
    HotWireMachine m;
    m.axes = QStringLiteral("XYZA");
    m.limits = {{-10, 500}, {0, 250}, {-10, 500}, {5, 250}};
    m.feed = 180;
    m.kerfRoot = 0.8;
    m.kerfTip = 1.4;
    m.blockMargin = 8;
    m.blockLength = 260;
    m.entry = Foam::EntryEdge::LeadingEdge;
    m.upperFirst = false;
    m.mirror = true;
    // The round trip is checked by HotWireMachine's operator==, field against field.
    QCOMPARE(Foam::machineFromJson(Foam::machineToJson(m)), m);
    // The block's defaults stay out of the file.
    QVERIFY(!Foam::machineToJson(HotWireMachine{}).contains("margin"));
}

void TestMachineJson::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    // Each row replaces text in its own copy, so example itself stays valid for the next row.
    const QByteArray example(Example);
    QTest::newRow("unknown key") << QByteArray(example).replace("\"mirror\"", "\"miroir\"") << "miroir"
                                 << "Description de la machine : clé « miroir » inconnue";
    // For a key inside "block", field() names the enclosing object while the message names the
    // key.
    QTest::newRow("unknown key in the block")
        << QByteArray(example).replace("\"front\"", "\"avant\"") << "block"
        << "Description de la machine : clé « avant » dans « block » inconnue";
    // The trailing comma is removed along with the pair, so the text stays valid JSON and only the
    // key is missing.
    QTest::newRow("missing feed") << QByteArray(example).replace("\"feed\": 250,", "") << "feed"
                                  << "Description de la machine : clé « feed » manquante";
    QTest::newRow("limit of another axis") << QByteArray(example).replace("\"V\": [0, 300]", "\"W\": [0, 300]")
                                           << "limits"
                                           << "Description de la machine : clé « W » dans « limits » inconnue";
    QTest::newRow("limit of one number") << QByteArray(example).replace("\"Y\": [0, 300]", "\"Y\": 300")
                                         << "limits"
                                         << "Description de la machine : la course de l'axe Y doit être une liste "
                                            "[min, max]";
    QTest::newRow("order") << QByteArray(example).replace("te-first", "bf-first") << "order"
                           << "Description de la machine : « order » doit valoir « te-first » ou « le-first »";
    QTest::newRow("three axes") << QByteArray(example).replace("\"XYUV\"", "\"XYU\"") << "axes"
                                << "Description de la machine : « axes » doit donner quatre lettres, « XYUV » "
                                   "par exemple";
    // "250" occurs in Example only as the feed value, so only feed becomes a string.
    QTest::newRow("feed as text") << QByteArray(example).replace("250", "\"250\"") << "feed"
                                  << "Description de la machine : « feed » doit être un nombre";
    // Text that does not parse as a JSON object gives an empty field().
    QTest::newRow("not JSON") << QByteArray("towerDistance = 1000") << ""
                              << "Description de la machine : le fichier n'est pas un objet JSON { … } lisible";
}

void TestMachineJson::refusedFiles()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, message);
    try {
        Foam::machineFromJson(json);
        // QFAIL is reached only if no exception was thrown.
        QFAIL("refused nothing");
    } catch (const Ribs::RibError& e) {
        QCOMPARE(e.field(), field);
        QCOMPARE(e.message(), message);
    }
}

QTEST_GUILESS_MAIN(TestMachineJson)
#include "tst_machinejson.moc"
