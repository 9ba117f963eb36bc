/*
 * Tests reading and writing a wing panel description as JSON with wingPanelFromJson and
 * wingPanelToJson. The README example must read as a hand-built panel that ribSet can turn into
 * ribs, and a file with only root data must take WingPanel's defaults. Every panel must read back
 * equal after being written, and a file without the newer keys must be written back with its own
 * keys. Bad input must throw RibError carrying a French message and the key at fault. roundTrip
 * and refusals are data-driven: QTest runs each once per row added by its _data slot, and the
 * row's values are fetched by column name.
 */
#include "RibError.h"
#include "RibSet.h"
#include "WingPanelJson.h"

#include "../geom/SectionSamples.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Ribs;

// Lets WingPanel be the type of a QTest data column and be fetched with QFETCH in roundTrip.
Q_DECLARE_METATYPE(Ribs::WingPanel)

class TestWingPanelJson : public QObject
{
    Q_OBJECT

private slots:
    void readsExample();
    void defaults();
    void savedBeforeReadsUnchanged();
    // QTest pairs this slot with roundTrip by the _data suffix, so roundTrip runs once per row
    // added here.
    void roundTrip_data();
    void roundTrip();
    void refusals_data();
    void refusals();
};

namespace {

// The example of the README.
const QByteArray Example = R"({
    "rootProfile": "NACA 2412",
    "tipProfile": "NACA 0009",
    "rootChord": 220,
    "tipChord": 140,
    "span": 600,
    "ribCount": 10,
    "sweep": 20,
    "washout": 2,
    "washoutAxis": 0.25,
    "sheeting": 1.5,
    "notches": [
        { "position": 0.30, "width": 6, "depth": 3, "top": true, "bottom": true }
    ],
    "leadingEdgeStock": { "width": 5, "height": 5 },
    "trailingEdgeStock": { "width": 20, "height": 3 }
}
)";

// Builds by hand the panel that Example should read as. washoutAxis is left unset, so this relies
// on WingPanel's default being the 0.25 the JSON gives; the defaults test checks that default.
WingPanel examplePanel()
{
    WingPanel panel;
    panel.rootProfile = "NACA 2412";
    panel.tipProfile = "NACA 0009";
    panel.rootChord = 220;
    panel.tipChord = 140;
    panel.span = 600;
    panel.ribCount = 10;
    panel.sweep = 20;
    panel.washout = 2;
    panel.sheeting = 1.5;
    // The values match the single notch in Example one for one: 0.30, 6, 3, true, true.
    panel.notches = {{0.3, 6, 3, true, true}};
    panel.leadingEdgeStock = {5, 5};
    panel.trailingEdgeStock = {20, 3};
    return panel;
}

} // namespace

// The README's example reads as its panel, and its ribs can be made.
void TestWingPanelJson::readsExample()
{
    const WingPanel panel = wingPanelFromJson(Example);
    QVERIFY(panel == examplePanel());
    // ribSet gets root then tip sections. The last rib must carry the tip chord 140 and a sweep
    // offset equal to the panel's sweep of 20.
    const QVector<Rib> ribs = ribSet(panel, {SectionSamples::naca("2412"), SectionSamples::naca("0009")});
    QCOMPARE(ribs.size(), 10);
    QCOMPARE(ribs.last().chord, 140.0);
    QCOMPARE(ribs.last().sweepOffset, 20.0);
}

// A panel of one section needs its root only; the rest takes WingPanel's values.
void TestWingPanelJson::defaults()
{
    // Omits every tip key, stations, sweep, washout and both stocks, and gives the notch no "top"
    // key.
    const WingPanel panel =
        wingPanelFromJson(R"({"rootProfile": "NACA 0012", "rootChord": 200, "span": 500, "ribCount": 6,
                              "notches": [{"position": 0.4, "width": 5, "depth": 2, "bottom": true}]})");
    // A missing tip copies the root: both profile and chord come from the root keys.
    QCOMPARE(panel.tipProfile, QString("NACA 0012"));
    QCOMPARE(panel.tipChord, 200.0);
    QCOMPARE(panel.ribCount, 6);
    QVERIFY(panel.stations.isEmpty());
    QCOMPARE(panel.sweep, 0.0);
    QCOMPARE(panel.washout, 0.0);
    QCOMPARE(panel.washoutAxis, 0.25);
    QCOMPARE(panel.sheeting, 0.0);
    QCOMPARE(panel.notches.size(), 1);
    // An omitted "top" reads as false rather than being refused.
    QVERIFY(!panel.notches[0].top);
    QVERIFY(panel.notches[0].bottom);
    QVERIFY(panel.leadingEdgeStock == StockCutout{});
    QVERIFY(panel.trailingEdgeStock == StockCutout{});
}

void TestWingPanelJson::roundTrip_data()
{
    QTest::addColumn<WingPanel>("panel");
    QTest::newRow("example") << examplePanel();
    WingPanel stations = examplePanel();
    // Five uneven stations from 0 to the 600 span, one of them fractional. ribCount is set to 5 to
    // match the station count, and the round trip checks that the writer gives back the stations.
    stations.stations = {0, 12.5, 100, 333.3, 600};
    stations.ribCount = 5;
    // Resets the leading-edge stock to its empty default, so that an absent stock must also
    // survive the trip.
    stations.leadingEdgeStock = {};
    QTest::newRow("stations, no leading-edge stock") << stations;
    WingPanel plain;
    // Accented and non-ASCII characters in the profile name check that text is encoded and decoded
    // without loss.
    plain.rootProfile = plain.tipProfile = "Clark Y « modifié »";
    plain.rootChord = plain.tipChord = 180;
    plain.span = 450;
    QTest::newRow("plain panel") << plain;
    WingPanel odd = examplePanel();
    // Negative sweep and washout, with a washout axis other than the 0.25 default.
    odd.sweep = -35.25;
    odd.washout = -1.75;
    odd.washoutAxis = 0.4;
    // Adds a second notch on the bottom side only.
    odd.notches.append({0.65, 3.2, 1.6, false, true});
    QTest::newRow("forward sweep, wash-in, two notches") << odd;
    WingPanel building = examplePanel();
    building.trailingEdgeStock.shape = StockShape::Triangle;
    building.jigTabs = {{0.1, 0.5, 0.9}, 8, 12.5};
    building.lighteningHoles = {4, 2.5, HoleShape::RoundedSlot};
    building.kerf = 0.15;
    QTest::newRow("triangular stock, three feet, slots, kerf") << building;
    WingPanel feet = examplePanel();
    // Only one member of each is set, so the others keep their defaults. The writer must still
    // write these partial objects, and the reader must fill in the rest.
    feet.jigTabs.width = 6;
    feet.lighteningHoles.count = 2;
    QTest::newRow("feet and holes at their defaults") << feet;
}

// A panel written before stock shapes, jig tabs, holes and kerf existed reads as a panel with
// none of them, and is written back with the same keys it had.
void TestWingPanelJson::savedBeforeReadsUnchanged()
{
    const WingPanel panel = wingPanelFromJson(Example);
    QCOMPARE(panel, examplePanel());
    QCOMPARE(panel.trailingEdgeStock.shape, StockShape::Rectangle);
    // A zero jig-tab width and a zero hole count are what the reader gives when these keys are
    // absent.
    QCOMPARE(panel.jigTabs.width, 0.0);
    QCOMPARE(panel.lighteningHoles.count, 0);
    QCOMPARE(panel.kerf, 0.0);
    const QJsonObject written = QJsonDocument::fromJson(wingPanelToJson(panel)).object();
    QStringList keys = QJsonDocument::fromJson(Example).object().keys();
    // QJsonObject::keys() is sorted, so this compares key sets, not key order. The writer must add
    // no jigTabs, lighteningHoles, kerf or stations keys for this panel.
    QCOMPARE(written.keys(), keys);
    // A rectangular stock is written without a "shape" key; the list is sorted alphabetically.
    QCOMPARE(written["trailingEdgeStock"].toObject().keys(), (QStringList{"height", "width"}));
}

void TestWingPanelJson::roundTrip()
{
    QFETCH(WingPanel, panel);
    const QByteArray json = wingPanelToJson(panel);
    // On failure, the written JSON is printed as the message.
    QVERIFY2(wingPanelFromJson(json) == panel, json.constData());
}

void TestWingPanelJson::refusals_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    // Every expected message starts with the same "Description du panneau : " prefix, so each row
    // gives only the rest.
    const auto row = [](const char* name, const QByteArray& json, const char* field, const QString& message) {
        QTest::newRow(name) << json << QString(field) << QString("Description du panneau : " + message);
    };
    // Holds the required keys but neither ribCount nor stations, so each row adds the key it
    // tests.
    const QByteArray head = R"("rootProfile": "NACA 2412", "rootChord": 220, "span": 600)";
    // A parse error has no key at fault, so the field is empty. The position is 1-based: the
    // second line "  \"span\": }" has its "}" at column 11, after two spaces, the quoted key, the
    // colon and a space.
    row("not JSON", "{\"rootProfile\": \"NACA 2412\",\n  \"span\": }", "",
        "JSON illisible, ligne 2 colonne 11");
    row("a list", "[220, 600]", "", "un objet JSON { … } est attendu");
    row("unknown key", "{" + head + R"(, "ribCount": 4, "chord": 200})", "chord", "clé « chord » inconnue");
    row("span missing", R"({"rootProfile": "NACA 2412", "rootChord": 220, "ribCount": 4})", "span",
        "clé « span » manquante");
    // Giving neither ribCount nor stations, or both of them, gives the same message, reported
    // under ribCount.
    row("ribs not given", "{" + head + "}", "ribCount",
        "donner soit « ribCount » (nervures également espacées), soit « stations »");
    row("count and stations", "{" + head + R"(, "ribCount": 3, "stations": [0, 600]})", "ribCount",
        "donner soit « ribCount » (nervures également espacées), soit « stations »");
    row("chord in quotes", R"({"rootProfile": "NACA 2412", "rootChord": "220", "span": 600, "ribCount": 4})",
        "rootChord", "« rootChord » doit être un nombre");
    row("profile as a number", R"({"rootProfile": 2412, "rootChord": 220, "span": 600, "ribCount": 4})",
        "rootProfile", "« rootProfile » doit être un texte entre guillemets");
    row("count not whole", "{" + head + R"(, "ribCount": 2.5})", "ribCount",
        "« ribCount » doit être un nombre entier");
    // Element numbers in messages start at 1: "300" is the second station, so "station 2".
    row("station in quotes", "{" + head + R"(, "stations": [0, "300", 600]})", "stations",
        "la station 2 doit être un nombre");
    row("stations not a list", "{" + head + R"(, "stations": 300})", "stations",
        "« stations » doit être une liste [ … ]");
    row("notches not a list", "{" + head + R"(, "ribCount": 4, "notches": {"position": 0.3}})", "notches",
        "« notches » doit être une liste [ … ]");
    // Faults inside a notch are reported under the field "notches", with the notch counted from 1.
    row("notch not an object", "{" + head + R"(, "ribCount": 4, "notches": [0.3]})", "notches",
        "l'encoche 1 doit être un objet { … }");
    row("notch depth missing",
        "{" + head + R"(, "ribCount": 4, "notches": [{"position": 0.3, "width": 3, "top": true}]})",
        "notches", "clé « depth » de l'encoche 1 manquante");
    row("notch side as a word",
        "{" + head +
            R"(, "ribCount": 4, "notches": [{"position": 0.3, "width": 3, "depth": 2, "side": "top"}]})",
        "notches", "clé « side » de l'encoche 1 inconnue");
    row("notch top as a word",
        "{" + head +
            R"(, "ribCount": 4, "notches": [{"position": 0.3, "width": 3, "depth": 2, "top": "yes"}]})",
        "notches", "« top » de l'encoche 1 doit valoir true ou false");
    row("stock height missing", "{" + head + R"(, "ribCount": 4, "leadingEdgeStock": {"width": 5}})",
        "leadingEdgeStock", "clé « height » dans « leadingEdgeStock » manquante");
    row("stock as a number", "{" + head + R"(, "ribCount": 4, "trailingEdgeStock": 12})", "trailingEdgeStock",
        "« trailingEdgeStock » doit être un objet { … }");
    // Shapes are checked against a fixed set of words; any other word is refused, not replaced by
    // a default.
    row("stock shape unknown",
        "{" + head + R"(, "ribCount": 4, "trailingEdgeStock": {"width": 15, "height": 3, "shape": "round"}})",
        "trailingEdgeStock",
        "« shape » dans « trailingEdgeStock » doit valoir « rectangle » ou « triangle »");
    row("jig tabs without board", "{" + head + R"(, "ribCount": 4, "jigTabs": {"width": 6}})", "jigTabs",
        "clé « board » dans « jigTabs » manquante");
    row("jig tab position in quotes",
        "{" + head + R"(, "ribCount": 4, "jigTabs": {"width": 6, "board": 5, "positions": [0.2, "0.8"]}})",
        "jigTabs", "la position 2 dans « jigTabs » doit être un nombre");
    row("jig tabs with a height",
        "{" + head + R"(, "ribCount": 4, "jigTabs": {"width": 6, "board": 5, "height": 9}})", "jigTabs",
        "clé « height » dans « jigTabs » inconnue");
    row("holes not counted", "{" + head + R"(, "ribCount": 4, "lighteningHoles": {"margin": 3}})",
        "lighteningHoles", "clé « count » dans « lighteningHoles » manquante");
    // A count of 1.5 is refused as not a whole number instead of being rounded.
    row("holes half counted", "{" + head + R"(, "ribCount": 4, "lighteningHoles": {"count": 1.5}})",
        "lighteningHoles", "« count » dans « lighteningHoles » doit être un nombre entier");
    row("holes square",
        "{" + head + R"(, "ribCount": 4, "lighteningHoles": {"count": 2, "shape": "square"}})",
        "lighteningHoles", "« shape » dans « lighteningHoles » doit valoir « round » ou « rounded-slot »");
    row("kerf in quotes", "{" + head + R"(, "ribCount": 4, "kerf": "0.2"})", "kerf",
        "« kerf » doit être un nombre");
}

// A file that cannot be read is refused with the key at fault; its values are left to ribSet.
void TestWingPanelJson::refusals()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, message);
    try {
        wingPanelFromJson(json);
        // Reached only if parsing accepted the input; a refusal jumps to the catch block.
        QFAIL("no refusal");
    } catch (const RibError& e) {
        QCOMPARE(e.message(), message);
        // Empty for the "not JSON" and "a list" rows, where no key is at fault.
        QCOMPARE(e.field(), field);
    }
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestWingPanelJson)
#include "tst_wingpaneljson.moc"
