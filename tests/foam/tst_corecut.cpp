#include "CoreCut.h"
#include "GcodeReader.h"
#include "HotWireGcode.h"
#include "RibError.h"
#include "RibSet.h"
#include "../geom/SectionSamples.h"

#include <QFile>
#include <QLineF>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using Foam::HotWireMachine;
using Ribs::WingPanel;

Q_DECLARE_METATYPE(Ribs::WingPanel)
Q_DECLARE_METATYPE(Foam::HotWireMachine)

// The hot-wire cut of a table of panels, written as G-code and read back by gcode-parser: the wire
// rebuilt as the line between the two towers' points of each move, met with each face of the block,
// and compared with the section as ribSet makes it, moved out by half that face's kerf. The
// placement is worked out here from the machine's values, not taken from the cut.
class TestCoreCut : public QObject
{
    Q_OBJECT

private slots:
    void wireFollowsBothSections_data();
    void wireFollowsBothSections();
    void panelTooLargeIsRefused();
    void machineValuesAreChecked_data();
    void machineValuesAreChecked();
};

namespace {

Ribs::PanelSections sectionsOf(const WingPanel& panel)
{
    const auto section = [](const QString& name) { return SectionSamples::naca(name.section(' ', 1)); };
    return {section(panel.rootProfile), section(panel.tipProfile)};
}

WingPanel panelOf(const QString& root, const QString& tip, double rootChord, double tipChord, double span)
{
    WingPanel p;
    p.rootProfile = root;
    p.tipProfile = tip;
    p.rootChord = rootChord;
    p.tipChord = tipChord;
    p.span = span;
    return p;
}

// The machine of the example file, limits X 0..600, Y 0..300, U 0..600, V 0..300.
HotWireMachine exampleMachine()
{
    HotWireMachine m;
    m.kerfRoot = 1.0;
    m.kerfTip = 1.2;
    return m;
}

double distanceToOutline(QPointF p, const QVector<QPointF>& outline)
{
    double best = INFINITY;
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0;
        best = std::min(best, QLineF(p, a + t * ab).length());
    }
    return best;
}

} // namespace

void TestCoreCut::wireFollowsBothSections_data()
{
    QTest::addColumn<WingPanel>("panel");
    QTest::addColumn<HotWireMachine>("machine");

    const WingPanel straight = panelOf("NACA 2412", "NACA 2412", 200, 200, 500);
    QTest::newRow("straight") << straight << exampleMachine();
    WingPanel tapered = panelOf("NACA 2412", "NACA 0009", 220, 140, 600);
    QTest::newRow("tapered") << tapered << exampleMachine();
    WingPanel swept = tapered;
    swept.sweep = 40;
    HotWireMachine leadingFirst = exampleMachine();
    leadingFirst.entry = Foam::EntryEdge::LeadingEdge;
    leadingFirst.blockFront = 40;
    QTest::newRow("swept, leading edge first") << swept << leadingFirst;
    WingPanel washout = panelOf("NACA 2412", "NACA 0012", 220, 160, 550);
    washout.washout = 3;
    washout.washoutAxis = 0.25;
    washout.sheeting = 1.5;
    HotWireMachine lowerFirst = exampleMachine();
    lowerFirst.upperFirst = false;
    lowerFirst.kerfTip = 1.5;
    QTest::newRow("washout, sheeted, lower surface first") << washout << lowerFirst;
    WingPanel mirrored = tapered;
    mirrored.sweep = 20;
    mirrored.washout = 2;
    mirrored.washoutAxis = 0.4;
    HotWireMachine mirror = exampleMachine();
    mirror.mirror = true;
    mirror.rootFace = 200;
    QTest::newRow("mirrored") << mirrored << mirror;
}

void TestCoreCut::wireFollowsBothSections()
{
    QFETCH(WingPanel, panel);
    QFETCH(HotWireMachine, machine);
    const Ribs::PanelSections sections = sectionsOf(panel);
    const Foam::CoreCut cut = Foam::coreCut(panel, sections, machine);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("core.gcode"));
    Foam::writeHotWireGcode(path, Foam::hotWireGcode(cut, panel, machine, QStringLiteral("essai")));
    const GcodeRead read = readGcode(path);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.otherLines.first(), QStringLiteral("G21 G90 G94"));
    QCOMPARE(read.otherLines.last(), QStringLiteral("M2"));
    QCOMPARE(read.moves.first().g, 0);
    QVERIFY(read.moves.size() > 500);

    // The reference: the panel's end ribs with only the sheeting off, slid by the sweep, placed
    // with their foremost and lowest kerf points a margin inside the block's front and bottom.
    WingPanel ends = panelOf(panel.rootProfile, panel.tipProfile, panel.rootChord, panel.tipChord, panel.span);
    ends.sweep = panel.sweep;
    ends.washout = panel.washout;
    ends.washoutAxis = panel.washoutAxis;
    ends.sheeting = panel.sheeting;
    const QVector<Ribs::Rib> ribs = Ribs::ribSet(ends, sections);
    QVector<QPointF> outlines[2];
    const double kerfs[2] = {machine.kerfRoot, machine.kerfTip};
    double xMin = INFINITY, yMin = INFINITY;
    for (int f = 0; f < 2; ++f) {
        for (const QPointF& p : ribs[f * (ribs.size() - 1)].outline) {
            outlines[f].append(p + QPointF(ribs[f * (ribs.size() - 1)].sweepOffset, 0));
            xMin = std::min(xMin, outlines[f].last().x() - kerfs[f] / 2);
            yMin = std::min(yMin, outlines[f].last().y() - kerfs[f] / 2);
        }
    }
    const QPointF shift(machine.blockFront + machine.blockMargin - xMin,
                        machine.blockBottom + machine.blockMargin - yMin);
    for (QVector<QPointF>& outline : outlines) {
        for (QPointF& p : outline)
            p += shift;
    }
    const double near = machine.rootFace, far = machine.rootFace + panel.span;
    const double faceZ[2] = {machine.mirror ? far : near, machine.mirror ? near : far};

    // Every move within the travel; every cutting move with the four axes and a feed.
    const QString axes = machine.axes;
    QVector<QPointF> crossings[2];
    QVector<GcodeMove> cuts;
    for (const GcodeMove& move : read.moves) {
        for (int a = 0; a < 4; ++a) {
            QVERIFY2(move.at.contains(axes[a]), qPrintable(QStringLiteral("line %1 without %2").arg(move.line).arg(axes[a])));
            const double v = move.at[axes[a]];
            QVERIFY2(v >= machine.limits[a].low && v <= machine.limits[a].high,
                     qPrintable(QStringLiteral("line %1: %2%3 outside the travel").arg(move.line).arg(axes[a]).arg(v)));
        }
        if (move.g == 1) {
            QVERIFY(move.at.contains(QLatin1Char('F')));
            cuts.append(move);
        }
        const QPointF first(move.at[axes[0]], move.at[axes[1]]), second(move.at[axes[2]], move.at[axes[3]]);
        for (int f = 0; f < 2; ++f)
            crossings[f].append(first + (second - first) * (faceZ[f] / machine.towerDistance));
    }

    // Within 0.05 mm of the kerf path over the whole cut, at each point and halfway between; the
    // first move (the lead-in) and the last (the lead-out) aside.
    const int last = int(crossings[0].size()) - 1;
    for (int f = 0; f < 2; ++f) {
        double worst = 0;
        for (int i = 1; i < last; ++i) {
            worst = std::max(worst, std::abs(distanceToOutline(crossings[f][i], outlines[f]) - kerfs[f] / 2));
            if (i > 1) {
                const QPointF half = (crossings[f][i - 1] + crossings[f][i]) / 2;
                worst = std::max(worst, std::abs(distanceToOutline(half, outlines[f]) - kerfs[f] / 2));
            }
        }
        QVERIFY2(worst <= 0.05, qPrintable(QStringLiteral("face %1 off by %2 mm").arg(f).arg(worst)));
        // And the whole outline is gone round: every point of the section is half the kerf from the wire.
        const QVector<QPointF> wire = crossings[f].mid(1, last - 1);
        double farthest = 0;
        for (const QPointF& p : outlines[f])
            farthest = std::max(farthest, std::abs(distanceToOutline(p, wire) - kerfs[f] / 2));
        QVERIFY2(farthest <= 0.05, qPrintable(QStringLiteral("face %1 left %2 mm").arg(f).arg(farthest)));
        // Starts and ends outside the block, at the same place.
        QVERIFY(!cut.block.contains(crossings[f].first()));
        QCOMPARE(crossings[f].first(), crossings[f].last());
    }

    // Root and tip reach their leading edges on the same line; at the line where either reaches its
    // trailing edge (a blunt one is a face square to the chord), the other is at its own.
    const auto along = [&](int f, int i) {
        const Ribs::Rib& rib = ribs[f * (ribs.size() - 1)];
        const QLineF chord(rib.leadingEdge, rib.trailingEdge);
        return QPointF::dotProduct(crossings[f][i], chord.p2() - chord.p1()) / chord.length();
    };
    const auto extreme = [&](int f, double sign) {
        int best = 1;
        for (int i = 1; i < last; ++i) {
            if (sign * along(f, i) > sign * along(f, best))
                best = i;
        }
        return best;
    };
    QCOMPARE(read.moves[extreme(0, -1)].line, read.moves[extreme(1, -1)].line);
    for (int f = 0; f < 2; ++f) {
        const int other = 1 - f, there = extreme(f, 1);
        QVERIFY2(along(other, there) >= along(other, extreme(other, 1)) - 0.02,
                 qPrintable(QStringLiteral("face %1 not at its trailing edge on line %2")
                                .arg(other)
                                .arg(read.moves[there].line)));
    }

    // The face that moves farther goes at the feed: the time of a move is its four axes' length
    // over its F.
    double minutes = 0;
    for (int i = 1; i <= last; ++i) {
        const GcodeMove& move = read.moves[i];
        double axesLength = 0;
        for (int a = 0; a < 4; ++a)
            axesLength += std::pow(move.at[axes[a]] - read.moves[i - 1].at[axes[a]], 2);
        const double time = std::sqrt(axesLength) / move.at[QLatin1Char('F')];
        const double face = std::max(QLineF(crossings[0][i - 1], crossings[0][i]).length(),
                                     QLineF(crossings[1][i - 1], crossings[1][i]).length());
        QVERIFY2(std::abs(face / time - machine.feed) < 0.005 * machine.feed,
                 qPrintable(QStringLiteral("line %1: the faster face at %2 mm/min").arg(move.line).arg(face / time)));
        minutes += time;
    }
    QVERIFY(std::abs(minutes - cut.minutes) < 0.01 * cut.minutes);
    qInfo("%s: %s", QTest::currentDataTag(), qPrintable(Foam::cutSummary(cut, machine)));
}

void TestCoreCut::panelTooLargeIsRefused()
{
    // A root of 560 mm and a tip of 140 over 600 mm: the wire's line from the root's trailing edge
    // (X 586 with the margin and the half kerf) through the tip's (X 166) meets the first tower,
    // 150 mm before the root face, a quarter of their distance further: X 691.
    WingPanel panel = panelOf("NACA 2412", "NACA 0009", 560, 140, 600);
    try {
        Foam::coreCut(panel, sectionsOf(panel), exampleMachine());
        QFAIL("refused nothing");
    } catch (const Ribs::RibError& e) {
        QCOMPARE(e.field(), QStringLiteral("limits"));
        QCOMPARE(e.message(), QStringLiteral("Le noyau ne tient pas dans la course de la machine : l'axe X irait à "
                                             "691,1 mm, 91,1 mm au-delà de la fin de sa course (600 mm)"));
    }
}

void TestCoreCut::machineValuesAreChecked_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("block past the second tower")
        << "rootFace" << 450.0
        << "Face du bloc à 450 mm de la première tour : le bloc de 600 mm d'envergure finirait à 1050 mm, "
           "au-delà de la seconde tour (1000 mm)";
    QTest::newRow("kerf") << "kerfTip" << 6.0
                          << "Trait de coupe au saillant 6 mm : doit être d'au moins 0 mm et au plus 5 mm";
    QTest::newRow("lead-in") << "leadIn" << 0.0
                             << "Entrée du fil 0 mm : doit être supérieure à 0 mm et au plus 1000 mm";
    QTest::newRow("feed") << "feed" << -5.0 << "Vitesse de coupe -5 mm/min : doit être supérieure à 0";
    QTest::newRow("short block") << "block" << 150.0
                                 << "Longueur du bloc 150 mm : les noyaux en demandent 231,1 mm avec les marges";
}

void TestCoreCut::machineValuesAreChecked()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, message);
    HotWireMachine machine = exampleMachine();
    if (field == "rootFace")
        machine.rootFace = value;
    else if (field == "kerfTip")
        machine.kerfTip = value;
    else if (field == "leadIn")
        machine.leadIn = value;
    else if (field == "feed")
        machine.feed = value;
    else
        machine.blockLength = value;
    const WingPanel panel = panelOf("NACA 2412", "NACA 0009", 220, 140, 600);
    try {
        Foam::coreCut(panel, sectionsOf(panel), machine);
        QFAIL("refused nothing");
    } catch (const Ribs::RibError& e) {
        QCOMPARE(e.field(), field);
        QCOMPARE(e.message(), message);
    }
}

QTEST_GUILESS_MAIN(TestCoreCut)
#include "tst_corecut.moc"
