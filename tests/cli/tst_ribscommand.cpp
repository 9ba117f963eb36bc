/*
 * Runs the profils-cli ribs command as a separate program on a collection holding E387 and MH32,
 * read from the Selig test files. Each run gets a tapered-panel description written to a temporary
 * JSON file, and then an output path. writes checks the printed summary and the files produced:
 * page count and rib labels through pdfinfo and pdftotext for PDF, the opening comment for DXF,
 * and the numbered file names for SVG. refuses alters the description or the options and requires
 * an exit status, the start of the error text, an empty standard output, and no file beside the
 * description.
 */
#include "AirfoilFile.h"
#include "RunProgram.h"
#include "TestCollection.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// profils-cli ribs, run as the user runs it, on a throw-away collection holding the root and tip
// sections of a tapered panel.
class TestRibsCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writes_data();
    void writes();
    void refuses_data();
    void refuses();

private:
    int run(const QStringList& args);

    std::unique_ptr<TestCollection> m_collection;
    QString m_out, m_err;
};

namespace {

// The base panel, with chords of 220 to 140 mm over 600 mm and ten ribs. Variants are made by
// replacing text in it, so each replaced token must occur in it exactly as written.
const QByteArray Panel = R"({
    "rootProfile": "E387",
    "tipProfile": "MH32",
    "rootChord": 220,
    "tipChord": 140,
    "span": 600,
    "ribCount": 10,
    "washout": 2,
    "sheeting": 1.5,
    "notches": [ { "position": 0.3, "width": 6, "depth": 3, "top": true, "bottom": true } ]
})";

// Only the tool's standard output is kept; its exit status is not looked at.
QString tool(const QString& program, const QStringList& arguments)
{
    return runToEnd(program, arguments).out;
}

} // namespace

void TestRibsCommand::initTestCase()
{
    m_collection = std::make_unique<TestCollection>();
    QSqlDatabase db = m_collection->db();
    // Both profiles are added in one transaction, committed once.
    db.transaction();
    for (const char* name : {"E387", "MH32"}) {
        // The file name is the lower-cased profile name, e.g. selig/mh32.dat for MH32.
        const QString file =
            QStringLiteral(PROFILS_TEST_DATA "/selig/%1.dat").arg(QString::fromLatin1(name).toLower());
        m_collection->addProfile(QString::fromLatin1(name), AirfoilFile::read(file).points);
    }
    db.commit();
}

int TestRibsCommand::run(const QStringList& args)
{
    const ProgramRun run = runToEnd(QStringLiteral(PROFILS_CLI), QStringList{QStringLiteral("ribs")} + args);
    m_out = run.out;
    m_err = run.err;
    return run.exitCode;
}

void TestRibsCommand::writes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said"); // %1: the folder
    // Ten ribs of 220 to 140 mm, one a row across an A4 sheet (two do not fit in 287 mm).
    QTest::newRow("pdf, A4 across") << QStringList() << "ribs.pdf"
                                    << "Nervures écrites : %1/ribs.pdf (10 nervures, 2 pages)";
    // --format pdf overrides the .out suffix; on A3 portrait all ten ribs fit on one page.
    QTest::newRow("pdf named by --format")
        << QStringList{"--format", "pdf", "--paper", "a3", "--portrait"} << "ribs.out"
        << "Nervures écrites : %1/ribs.out (10 nervures, 1 page)";
    // R8 to R10, towards the thin tip, are too thin for lightening holes, and the summary names
    // them.
    QTest::newRow("dxf of a panel to build, the thin tip without holes")
        << QStringList{"--paper", "A3"} << "building.dxf"
        << "Nervures écrites : %1/building.dxf (10 nervures)\n"
           "Sans évidement (trop minces) : R8, R9, R10";
    // SVG is chosen by the suffix alone and written as one file per page, numbered -1 and -2.
    QTest::newRow("svg by its suffix")
        << QStringList{"--landscape"} << "ribs.svg"
        << "Nervures écrites : %1/ribs-1.svg à %1/ribs-2.svg (10 nervures, 2 fichiers)";
}

void TestRibsCommand::writes()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString panel = dir.filePath(QStringLiteral("panel.json"));
    QFile json(panel);
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write(Panel);
    json.close();
    // Building rows reopen the file, which truncates it, and insert the building keys just before
    // sheeting so the JSON stays valid.
    if (file.startsWith(QLatin1String("building"))) {
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(QByteArray(Panel).replace(
            "\"sheeting\"", R"("trailingEdgeStock": {"width": 15, "height": 4, "shape": "triangle"},
                "jigTabs": {"width": 6, "board": 5}, "lighteningHoles": {"count": 3, "margin": 4},
                "kerf": 0.2, "sheeting")"));
        json.close();
    }
    const QString out = dir.filePath(file);
    QCOMPARE(run(QStringList{QStringLiteral("--collection"), m_collection->folder(), panel} + options +
                 QStringList{out}),
             0);
    if (file.endsWith(QLatin1String(".dxf"))) {
        QCOMPARE(m_out, said.arg(dir.path()) + QLatin1Char('\n'));
        QFile dxf(out);
        QVERIFY(dxf.open(QIODevice::ReadOnly));
        // The first two DXF lines form a 999 comment group: the code, then text stating the 0.2 mm
        // kerf split as 0.1 mm each way.
        const QByteArray code = dxf.readLine();
        QCOMPARE(
            QString::fromLatin1(code + dxf.readLine()),
            QStringLiteral("999\nTrajets de coupe décalés pour un trait de coupe de 0,2 mm : contours 0,1 mm "
                           "vers l'extérieur, évidements 0,1 mm vers l'intérieur\n"));
        // No page count or text check applies to DXF, so the row ends here.
        return;
    }
    QCOMPARE(m_out, said.arg(dir.path()) + QLatin1Char('\n'));
    if (!file.endsWith(QLatin1String(".svg"))) {
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                                  .match(tool(QStringLiteral("pdfinfo"), {out}));
        QVERIFY(pages.hasMatch());
        // The expected page count follows the summary: 1 when it says 1 page, else 2.
        QCOMPARE(pages.captured(1).toInt(), m_out.contains(QLatin1String("1 page")) ? 1 : 2);
        const QString text = tool(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        // Each of R1 to R10 must be labelled with its chord; the whitespace required after the
        // number keeps R10 from satisfying R1.
        for (int k = 1; k <= 10; ++k)
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\bR%1\\s+corde").arg(k))),
                     qPrintable(text));
        // The root rib carries the root chord of 220 mm at station 0.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("R1\\s+corde 220 mm\\s+station 0 mm"))));
    } else {
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("ribs-1.svg"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("ribs-2.svg"))));
    }
}

void TestRibsCommand::refuses_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // the start of the error output
    QTest::newRow("unknown root profile")
        << QByteArray(Panel).replace("\"E387\"", "\"XYZ 12\"") << QStringList() << 1
        << "Profil d'emplanture « XYZ 12 » : absent de la collection. Aucun fichier n'a été écrit.\n";
    QTest::newRow("unknown tip profile")
        << QByteArray(Panel).replace("\"MH32\"", "\"MH99\"") << QStringList() << 1
        << "Profil de saumon « MH99 » : absent de la collection. Aucun fichier n'a été écrit.\n";
    // A misspelt key is refused rather than ignored.
    QTest::newRow("key not known") << QByteArray(Panel).replace("\"span\"", "\"spam\"") << QStringList() << 1
                                   << "Description du panneau : clé « spam » inconnue";
    // Replacing 220 changes only rootChord, the one place it occurs in Panel.
    QTest::newRow("chord refused") << QByteArray(Panel).replace("220", "-1") << QStringList() << 1
                                   << "Corde d'emplanture -1 mm : doit être supérieure à 0";
    QTest::newRow("feet taller than the sheet")
        << QByteArray(Panel).replace(
               "\"sheeting\"",
               "\"jigTabs\": {\"width\": 6, \"board\": 185, \"positions\": [0.15, 0.8]}, \"sheeting\"")
        << QStringList() << 1 << "La nervure R1 debout sur ses pieds de gabarit fait 2";
    // A first tab at 0.3 sits at the notch position given in Panel, under the spar notch.
    QTest::newRow("jig tab under the spar")
        << QByteArray(Panel).replace(
               "\"sheeting\"",
               "\"jigTabs\": {\"width\": 6, \"board\": 5, \"positions\": [0.3, 0.8]}, \"sheeting\"")
        << QStringList() << 1
        << "Pied de gabarit 1 (à 30 % de la corde) : sous l'encoche de longeron 1 de la nervure R1. Aucun "
           "fichier "
           "n'a été écrit.\n";
    QTest::newRow("unknown format") << QByteArray(Panel) << QStringList{"--format", "png"} << 1
                                    << "Format inconnu : png (pdf, svg ou dxf).\n";
    QTest::newRow("unknown paper") << QByteArray(Panel) << QStringList{"--paper", "A5"} << 1
                                   << "Papier inconnu : A5 (A4, A3 ou Letter).\n";
    // An unknown option exits with 2 and is followed by the usage, unlike the description errors,
    // which exit with 1.
    QTest::newRow("unknown option") << QByteArray(Panel) << QStringList{"--ribs", "3"} << 2
                                    << "Option inconnue : --ribs\nUsage: ";
}

void TestRibsCommand::refuses()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString panel = dir.filePath(QStringLiteral("panel.json"));
    QFile file(panel);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
    file.close();
    // The requested PDF; the check on the folder's files below shows it was never written.
    const QString out = dir.filePath(QStringLiteral("ribs.pdf"));
    QCOMPARE(run(QStringList{QStringLiteral("--collection"), m_collection->folder(), panel} + options +
                 QStringList{out}),
             status);
    // Qt's own notes about the runtime folder aside.
    QString err = m_err;
    err.remove(QRegularExpression(QStringLiteral("QStandardPaths:[^\\n]*\\n")));
    QVERIFY2(err.startsWith(said), qPrintable(err));
    QCOMPARE(m_out, QString());
    // Only panel.json may remain: a refused run writes no output file at all.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("panel.json")});
}

QTEST_MAIN(TestRibsCommand)
#include "tst_ribscommand.moc"
