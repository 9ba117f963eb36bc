/*
 * Runs the profils-cli foam command as a separate program against a temporary collection, then
 * checks what it prints, its exit code and the file it writes. initTestCase fills the collection
 * once with NACA 2412 and NACA 0009, so every test shares the same folder. Each test goes through
 * run(), which first writes the panel and machine JSON there under fixed names and then starts the
 * program with those paths and an output path. The success case reads the G-code back with
 * readGcode. The refusal rows expect exit code 1, an exact French message on standard error,
 * nothing on standard output and no output file.
 */
#include "GcodeReader.h"
#include "RunProgram.h"
#include "TestCollection.h"
#include "../geom/SectionSamples.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

// profils-cli foam, run as the user runs it, on a throw-away collection holding NACA 2412 and
// NACA 0009: the G-code written and read back, or the refusal said and no file written.
class TestFoamCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesGcode();
    void refusals_data();
    void refusals();

private:
    // Overwrites panneau.json and machine.json in the collection folder on every call, then runs
    // the program to its end. If either file cannot be opened or is written short, it returns a
    // default-constructed ProgramRun without starting the program.
    ProgramRun run(const QByteArray& panel, const QByteArray& machine, const QString& out);
    // Created once in initTestCase and kept for all tests, so files written by one test are still
    // in the folder for the next; the refusals write to a separate output name.
    std::unique_ptr<TestCollection> m_collection;
};

namespace {

// The refusal rows build their variants by exact text replacement, for example "\"rootChord\":
// 220" becoming "\"rootChord\": 560". If this spacing changed, the replacement would find nothing
// and the row would run the valid panel.
const QByteArray Panel = R"({ "rootProfile": "NACA 2412", "tipProfile": "NACA 0009", "rootChord": 220,
  "tipChord": 140, "span": 600, "ribCount": 10, "sweep": 20, "washout": 2, "sheeting": 1.5,
  "notches": [ { "position": 0.3, "width": 6, "depth": 3, "top": true } ] })";

// Limit X [0, 600] is the travel that the 560 mm root chord overruns. The key text "feed" is what
// the unknown-key row replaces.
const QByteArray Machine = R"({ "towerDistance": 1000, "rootFace": 150, "axes": "XYUV",
  "limits": { "X": [0, 600], "Y": [0, 300], "U": [0, 600], "V": [0, 300] },
  "feed": 250, "kerfRoot": 1.0, "kerfTip": 1.2, "leadIn": 10,
  "block": { "front": 20, "bottom": 20 }, "order": "te-first", "mirror": false })";

} // namespace

void TestFoamCommand::initTestCase()
{
    m_collection = std::make_unique<TestCollection>();
    // These names must match rootProfile and tipProfile in Panel exactly; the missing-profile row
    // depends on "MH99" not being among them.
    m_collection->addProfile(QStringLiteral("NACA 2412"), SectionSamples::naca(QStringLiteral("2412")));
    m_collection->addProfile(QStringLiteral("NACA 0009"), SectionSamples::naca(QStringLiteral("0009")));
}

ProgramRun TestFoamCommand::run(const QByteArray& panel, const QByteArray& machine, const QString& out)
{
    QDir dir(m_collection->folder());
    for (const auto& [name, text] : {std::pair{"panneau.json", panel}, std::pair{"machine.json", machine}}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        // write returns the number of bytes written, or -1 on error, so a partial write is refused
        // just like a failed open.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return {};
    }
    // PROFILS_CLI is a build-time macro that gives the program's path. The arguments are, in
    // order: the subcommand, the collection folder, the panel path, the machine path, then the
    // output path.
    return runToEnd(QStringLiteral(PROFILS_CLI),
                    {QStringLiteral("foam"), QStringLiteral("--collection"), m_collection->folder(),
                     dir.filePath(QStringLiteral("panneau.json")), dir.filePath(QStringLiteral("machine.json")),
                     out});
}

void TestFoamCommand::writesGcode()
{
    const QString out = QDir(m_collection->folder()).filePath(QStringLiteral("noyau.gcode"));
    const ProgramRun result = run(Panel, Machine, out);
    // err is compared first, so a failing run reports its own message before the exit code hides
    // it.
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    // Decimals use a comma. 588,8 mm at 250 mm/min is 2.355 min, that is 141.3 s, printed as 2 min
    // 21 s.
    QCOMPARE(result.out, QStringLiteral("G-code écrit : %1\nCoupe : 588,8 mm en 2 min 21 s à 250 mm/min\n").arg(out));

    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // lines[0] is not checked here. The panel is named by its file name alone, not by its full
    // path.
    QCOMPARE(lines[1], QStringLiteral("(Panneau : panneau.json)"));
    QCOMPARE(lines[2], QStringLiteral("(Emplanture : NACA 2412, corde 220 mm, trait de coupe 1 mm, face a 150 mm "
                                      "de la tour XY)"));
    // The tip face is at rootFace plus span: 150 + 600 = 750 mm.
    QCOMPARE(lines[3], QStringLiteral("(Saillant : NACA 0009, corde 140 mm, trait de coupe 1,2 mm, face a 750 mm "
                                      "de la tour XY)"));
    QCOMPARE(lines[4], QStringLiteral("(Envergure 600 mm, fleche 20 mm, vrillage 2 deg autour de 25 % de la "
                                      "corde, coffrage 1,5 mm)"));

    // The spar notch of the ribs is no part of the core, and every cutting move has its four axes.
    const GcodeRead read = readGcode(out);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    // The first move must be a rapid G0; every later move must be a G1 carrying a feed and all
    // four axis words. The expected key list is written alphabetically, not in axis order.
    QCOMPARE(read.moves.first().g, 0);
    for (const GcodeMove& move : read.moves.mid(1)) {
        QCOMPARE(move.g, 1);
        QCOMPARE(move.at.keys(), (QList<QChar>{'F', 'U', 'V', 'X', 'Y'}));
    }
}

void TestFoamCommand::refusals_data()
{
    QTest::addColumn<QByteArray>("panel");
    QTest::addColumn<QByteArray>("machine");
    QTest::addColumn<QString>("message");
    // With a 560 mm root chord, X would reach 680,7 mm, which is 80,7 mm beyond the 600 mm travel.
    QTest::newRow("too large for the machine")
        << QByteArray(Panel).replace("\"rootChord\": 220", "\"rootChord\": 560") << Machine
        << "Le noyau ne tient pas dans la course de la machine : l'axe X irait à 680,7 mm, 80,7 mm au-delà de "
           "la fin de sa course (600 mm). Aucun fichier n'a été écrit.\n";
    // Renaming feed both adds an unknown key and removes feed. The message names only the unknown
    // key, so for this input that refusal is reported first.
    QTest::newRow("unknown machine key") << Panel << QByteArray(Machine).replace("\"feed\"", "\"vitesse\"")
                                         << "Description de la machine : clé « vitesse » inconnue. Aucun fichier "
                                            "n'a été écrit.\n";
    // The replacement touches only tipProfile, so the message names the tip ("saumon") profile.
    QTest::newRow("profile missing") << QByteArray(Panel).replace("NACA 0009", "MH99") << Machine
                                     << "Profil de saumon « MH99 » : absent de la collection. Aucun fichier n'a "
                                        "été écrit.\n";
}

void TestFoamCommand::refusals()
{
    QFETCH(QByteArray, panel);
    QFETCH(QByteArray, machine);
    QFETCH(QString, message);
    const QString out = QDir(m_collection->folder()).filePath(QStringLiteral("refus.gcode"));
    const ProgramRun result = run(panel, machine, out);
    QCOMPARE(result.err, message);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.exitCode, 1);
    // The missing output file shows that every refusal comes before anything is written.
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestFoamCommand)
#include "tst_foamcommand.moc"
