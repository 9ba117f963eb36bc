/*
 * Tests importing and exporting airfoil coordinate files, both through AirfoilExchange called
 * directly on a temporary collection and through the profils-cli import and export commands.
 * Direct imports take a Listener, which gets progress before each file and is asked what to do
 * with each name already taken. ScriptedListener replays queued answers and can stop the run,
 * while FreeNameListener always renames. Generated NACA outlines of 39 points are written to
 * temporary .dat files, and results are checked through the per-file lines, the summary, and the
 * rows left in TYPE_PROFILS and PROFILES. Real files kept with the tests must all import or be
 * refused, and XFoil, when installed, must read an export back.
 */
#include "AirfoilExchange.h"
#include "AirfoilGeometry.h"
#include "DbError.h"
#include "RunProgram.h"
#include "SamePoints.h"
#include "TestCollection.h"
#include "XfoilTyped.h"

#include <QDir>
#include <QProcess>
#include <QQueue>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using AirfoilExchange::Decision;
using AirfoilExchange::Outcome;

namespace {

// Plays the user of an import: answers come from a queue (empty: skip), progress stops at a
// given file.
class ScriptedListener : public AirfoilExchange::Listener
{
public:
    // Answers are used in order, one per question, repeated questions about the same file
    // included.
    QQueue<Decision> answers;
    // -1 never equals a done count, which starts at 0, so by default the import runs to the end.
    int stopAt = -1;
    // Each question is recorded as file/name, to check which names were found taken.
    QStringList asked;
    QList<int> steps;

    bool progress(int done, int total, const QString& fileName) override
    {
        steps.append(done);
        Q_UNUSED(total);
        Q_UNUSED(fileName);
        // Returning false when done reaches stopAt stops the import before that file is read: with
        // stopAt 2, files 0 and 1 are imported and the rest are reported unread.
        return done != stopAt;
    }
    Decision existing(const QString& name, const QString& fileName) override
    {
        asked.append(fileName + QLatin1Char('/') + name);
        return answers.isEmpty() ? Decision{} : answers.dequeue();
    }
};

class FreeNameListener : public AirfoilExchange::Listener
{
public:
    explicit FreeNameListener(const QSqlDatabase& db) : m_db(db) {}
    bool progress(int, int, const QString&) override { return true; }
    Decision existing(const QString& name, const QString&) override
    {
        // Always renames to the name ProfileStore::freeName finds, so a name met twice never stops
        // the import.
        return {Decision::Kind::Rename, ProfileStore::freeName(m_db, name)};
    }

private:
    QSqlDatabase m_db;
};

QString writeFile(const QTemporaryDir& dir, const QString& name, const QString& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A file that cannot be written aborts the test program, since every later check would rest on
    // it.
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(text.toUtf8());
    return path;
}

QString naca(const QString& name, const QString& digits, double scale = 1)
{
    // Taken at 20, the outline has 39 points, the count the import messages and XFoil report;
    // scale multiplies both coordinates, e.g. 100 for percent of chord.
    QVector<QPointF> loop = AirfoilGeometry::naca(digits, 20);
    for (QPointF& p : loop)
        p *= scale;
    return AirfoilFile::seligText(name, loop);
}

QVariant stored(const TestCollection& c, const QString& field, const QString& name)
{
    QSqlQuery q(c.db());
    // The field name is put into the SQL text, so it must be a column of TYPE_PROFILS; only the
    // profile name is bound.
    q.prepare(QStringLiteral("SELECT %1 FROM TYPE_PROFILS WHERE Nom = ?").arg(field));
    q.addBindValue(name);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

int pointRows(const TestCollection& c)
{
    // One row per stored point across all profiles, so counts taken before and after show whether
    // anything was stored.
    return c.scalar("SELECT COUNT(*) FROM PROFILES").toInt();
}

// The real airfoil files kept with the tests (tests/data, with their sources).
QString testAirfoils()
{
    return QStringLiteral(PROFILS_TEST_DATA);
}

QStringList datFiles(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString& f : dir.entryList({"*.dat"}, QDir::Files, QDir::Name))
        paths.append(dir.filePath(f));
    return paths;
}

using Run = ProgramLines;

// Output and error come back as lists of lines, compared whole in the tests.
Run cli(const QStringList& args)
{
    return runToEndByLines(QStringLiteral(PROFILS_CLI), args);
}

} // namespace

class TestAirfoilExchange : public QObject
{
    Q_OBJECT

private slots:
    void measuresAndComment();
    void measuresOnNormalisedOutline();
    void importNewReplaceRenameSkip();
    void importRefusedStoresNothing();
    void importUnderFileName();
    void importAsksAgainWhenOtherNameExists();
    void reservedProfileNotReplaced();
    void importStopped();
    void exportThenImportUnderOtherName();
    void exportRefused();
    void commandLine();
    void realFiles();
    void realFilesThroughCommandLine();
    void commandLineReportsAsItGoes();
    void skipExistingRunsAgain();
    void xfoilLoadsExport();
};

void TestAirfoilExchange::measuresAndComment()
{
    // Parsed and converted without a collection: fromAirfoil alone names the profile, keeps its
    // points and measures them.
    const AirfoilFile::Airfoil a = AirfoilFile::parse(naca("NACA 2412", "2412") , "n2412.dat");
    const ProfileStore::NewProfile p = AirfoilExchange::fromAirfoil(a, "n2412.dat");
    QCOMPARE(p.name, QString("NACA 2412"));
    QCOMPARE(p.points, a.points);
    // What XFoil prints when it loads these 39 points, over its chord: Max thickness 0.120074,
    // Max camber 0.019125, Chord 1.00006. The camber is measured from the chord line, which starts
    // at the nose, a little above the mean line's origin: 1.91 %, not the designation's 2 %.
    QCOMPARE(p.epaisseur, 12.01);
    QCOMPARE(p.courbure, 1.91);
    // The comment records the file, its format and point count, then how the measures were taken.
    QCOMPARE(p.commentaire, QString("Importé du fichier n2412.dat (format Selig, 39 points).\n"
                                    "Epaisseur et Courbure mesurées comme XFoil les mesure, par rapport à la corde du "
                                    "bord d'attaque au bord de fuite."));
}

// Coordinates in percent of the chord give the same measures: they are taken in the chord's own
// frame, whatever the coordinates' scale.
void TestAirfoilExchange::measuresOnNormalisedOutline()
{
    const ProfileStore::NewProfile unit =
        AirfoilExchange::fromAirfoil(AirfoilFile::parse(naca("A", "4412"), "a.dat"), "a.dat");
    // The same 4412 scaled by 100, with a header line after the name and a trailing source line.
    QString text = naca("A", "4412", 100);
    text += "\nsource: a wind tunnel\n";
    text.replace("A\n", "A\nM=4% P=40%\n");
    const AirfoilFile::Airfoil big = AirfoilFile::parse(text, "big.dat");
    const ProfileStore::NewProfile p = AirfoilExchange::fromAirfoil(big, "big.dat");
    QCOMPARE(p.epaisseur, unit.epaisseur);
    QCOMPARE(p.courbure, unit.courbure);
    // XFoil on the 39 points of 4412: Max thickness 0.120201, Max camber 0.038232, Chord 1.00025.
    QCOMPARE(unit.epaisseur, 12.02);
    QCOMPARE(unit.courbure, 3.82);
    QCOMPARE(p.points, big.points);
    // The points are stored as read, still in percent: the middle point, at the nose, is under 1
    // and the first is beyond 99.
    QVERIFY(p.points[p.points.size() / 2].x() < 1 && p.points.first().x() > 99);
    // The header line after the name goes into the comment between the file line and the measuring
    // note, while the trailing source line does not.
    QCOMPARE(p.commentaire, QString("Importé du fichier big.dat (format Selig, 39 points).\n"
                                    "M=4% P=40%\n"
                                    "Epaisseur et Courbure mesurées comme XFoil les mesure, par rapport à la corde du "
                                    "bord d'attaque au bord de fuite."));
}

void TestAirfoilExchange::importNewReplaceRenameSkip()
{
    TestCollection c;
    // ALPHA carries characteristics of its own so that replacing it can be seen to drop them.
    c.addProfile("ALPHA", diamond(), {{"Epaisseur", 99.0}, {"Cm0", -0.1}});
    c.addProfile("L'AILE", diamond());
    QTemporaryDir dir;
    const QStringList files = {writeFile(dir, "new.dat", naca("NACA 0012", "0012")),
                               writeFile(dir, "replace.dat", naca("alpha", "2412")),
                               writeFile(dir, "rename.dat", naca("l'aile", "4412")),
                               writeFile(dir, "skip.dat", naca("ALPHA", "0006"))};
    ScriptedListener listener;
    // Answers go to the three files whose names are taken, in file order; new.dat is never asked
    // about.
    listener.answers.append(QList<Decision>{{Decision::Kind::Replace, {}}, {Decision::Kind::Rename, "  D'ABORD "}, {Decision::Kind::Skip, {}}});

    const auto results = AirfoilExchange::importFiles(c.db(), files, listener);

    // Names are matched without regard to case: alpha finds ALPHA and l'aile finds L'AILE.
    QCOMPARE(listener.asked, (QStringList{"replace.dat/alpha", "rename.dat/l'aile", "skip.dat/ALPHA"}));
    // The rename to "  D'ABORD " comes out trimmed.
    QCOMPARE(AirfoilExchange::summary(results),
             QString("Fichier new.dat : Profil NACA 0012 Importé\n"
                     "Fichier replace.dat : Profil alpha Importé\n"
                     "Fichier rename.dat : Profil D'ABORD Importé (le nom l'aile existait déjà)\n"
                     "Fichier skip.dat : Profil ALPHA non importé, ce nom existe déjà."));
    QCOMPARE(results[3].outcome, Outcome::Skipped);
    QVERIFY(!AirfoilExchange::allImported(results));

    QCOMPARE(ProfileStore::points(c.db(), "NACA 0012"), AirfoilGeometry::naca("0012", 20));
    // Replacing puts the file's 2412 points under ALPHA, remeasures Epaisseur near 12 in place of
    // 99, and leaves Cm0 empty.
    QCOMPARE(ProfileStore::points(c.db(), "ALPHA"), AirfoilGeometry::naca("2412", 20));
    QCOMPARE(ProfileStore::points(c.db(), "D'ABORD"), AirfoilGeometry::naca("4412", 20));
    // Renaming leaves the existing L'AILE untouched.
    QCOMPARE(ProfileStore::points(c.db(), "L'AILE"), diamond());
    QVERIFY(qAbs(stored(c, "Epaisseur", "alpha").toDouble() - 12.0) < 0.05);
    QVERIFY(stored(c, "Cm0", "alpha").isNull());
    // Four rows: ALPHA, L'AILE and the two new profiles; the skipped file adds none.
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM TYPE_PROFILS").toInt(), 4);
    QVERIFY(stored(c, "Commentaire", "D'ABORD").toString().startsWith("Importé du fichier rename.dat "));
}

void TestAirfoilExchange::importRefusedStoresNothing()
{
    TestCollection c;
    c.addProfile("ALPHA", diamond());
    QTemporaryDir dir;
    QString broken = naca("BROKEN", "2412");
    broken.replace(QRegularExpression("\n(\\S+\\s+\\S+)\n(\\S+\\s+\\S+)\n$"), "\n\\1\n1.0000  (0.0013)\n");
    ScriptedListener listener;
    const auto results = AirfoilExchange::importFiles(
        c.db(), {writeFile(dir, "broken.dat", broken), writeFile(dir, "good.dat", naca("GOOD", "0012"))}, listener);
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0].outcome, Outcome::Refused);
    QCOMPARE(results[0].line, QString("Refusé : Fichier broken.dat, ligne 40 : « (0.0013) » n'est pas un nombre."));
    QCOMPARE(results[1].outcome, Outcome::Imported);
    // A refused file stores nothing, and the next file is still imported.
    QVERIFY(!ProfileStore::exists(c.db(), "BROKEN"));
    // 9 point rows belong to ALPHA and 39 to GOOD; BROKEN has none.
    QCOMPARE(pointRows(c), 9 + 39);
}

// A name line the collection cannot keep: the profile comes in under the file's name, and the
// file's line says which line was refused and why.
void TestAirfoilExchange::importUnderFileName()
{
    TestCollection c;
    QTemporaryDir dir;
    // A 300-character name, over the 255 allowed, and a name holding the control character U+0007.
    QString tooLong = naca(QString(300, QLatin1Char('N')), "2412");
    QString control = naca(QStringLiteral("BELL") + QChar(7), "0012");
    ScriptedListener listener;
    const auto results = AirfoilExchange::importFiles(
        c.db(), {writeFile(dir, "long.dat", tooLong), writeFile(dir, "bell.dat", control)}, listener);
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0].outcome, Outcome::Imported);
    // The fallback name is the file name without its .dat suffix.
    QCOMPARE(results[0].name, QString("long"));
    QCOMPARE(results[0].line, QString("Fichier long.dat : Profil long Importé sous le nom du fichier : ligne 1, nom "
                                      "refusé. Le nom a 300 caractères, 255 au plus sont permis."));
    QCOMPARE(results[1].name, QString("bell"));
    QCOMPARE(results[1].line, QString("Fichier bell.dat : Profil bell Importé sous le nom du fichier : ligne 1, nom "
                                      "refusé. Le nom contient un caractère de contrôle (U+0007)."));
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES WHERE Nom = 'long'").toInt(), 39);
    // Exactly two profiles have points, each under its fallback name.
    QCOMPARE(c.scalar("SELECT count(DISTINCT Nom) FROM PROFILES").toInt(), 2);
}

void TestAirfoilExchange::importAsksAgainWhenOtherNameExists()
{
    TestCollection c;
    c.addProfile("ALPHA", diamond());
    // BÊTA has characteristics only, yet still counts as a taken name.
    c.addCharacteristics("BÊTA");
    QTemporaryDir dir;
    ScriptedListener listener;
    listener.answers.append(QList<Decision>{{Decision::Kind::Rename, "bêta"}, {Decision::Kind::Rename, "GAMMA"}});
    const auto results =
        AirfoilExchange::importFiles(c.db(), {writeFile(dir, "a.dat", naca("ALPHA", "0012"))}, listener);
    // The rename to bêta collides with BÊTA regardless of case, so the same file is asked about
    // again, now under the proposed name.
    QCOMPARE(listener.asked, (QStringList{"a.dat/ALPHA", "a.dat/bêta"}));
    QCOMPARE(results[0].line, QString("Fichier a.dat : Profil GAMMA Importé (le nom ALPHA existait déjà)"));
    // The existing ALPHA keeps its points; the file went in as GAMMA.
    QCOMPARE(ProfileStore::points(c.db(), "ALPHA"), diamond());
}

void TestAirfoilExchange::reservedProfileNotReplaced()
{
    TestCollection c;
    c.addProfile("Non Documenté", diamond());
    QTemporaryDir dir;
    ScriptedListener listener;
    // The answer is to replace, yet the reserved name is refused; NON DOCUMENTÉ matches Non
    // Documenté despite the case.
    listener.answers.append(QList<Decision>{{Decision::Kind::Replace, {}}});
    const auto results =
        AirfoilExchange::importFiles(c.db(), {writeFile(dir, "nd.dat", naca("NON DOCUMENTÉ", "0012"))}, listener);
    QCOMPARE(results[0].outcome, Outcome::Refused);
    QCOMPARE(results[0].line,
             QString("Refusé : Fichier nd.dat : le profil réservé NON DOCUMENTÉ ne peut pas être remplacé."));
    QCOMPARE(ProfileStore::points(c.db(), "Non Documenté"), diamond());
}

void TestAirfoilExchange::importStopped()
{
    TestCollection c;
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files.append(writeFile(dir, QString("f%1.dat").arg(i), naca(QString("F%1").arg(i), "0012")));
    ScriptedListener listener;
    listener.stopAt = 2;
    const auto results = AirfoilExchange::importFiles(c.db(), files, listener);
    QCOMPARE(listener.steps, (QList<int>{0, 1, 2}));
    QCOMPARE(AirfoilExchange::summary(results), QString("Fichier f0.dat : Profil F0 Importé\n"
                                                        "Fichier f1.dat : Profil F1 Importé\n"
                                                        "Fichier f2.dat : non lu, import interrompu.\n"
                                                        "Fichier f3.dat : non lu, import interrompu."));
    // Only F0 and F1 reach TYPE_PROFILS.
    QCOMPARE(c.column("SELECT Nom FROM TYPE_PROFILS"), (QVariantList{"F0", "F1"}));
}

void TestAirfoilExchange::exportThenImportUnderOtherName()
{
    TestCollection c;
    QVector<QPointF> outline = AirfoilGeometry::naca("23012", 25);
    // The two ends are moved 0.00126 above and below, giving a trailing edge of some thickness
    // that must survive the round trip.
    outline.first().setY(0.00126);
    outline.last().setY(-0.00126);
    c.addProfile("L'AILE É", outline);
    QTemporaryDir dir;
    const QString path = dir.filePath("aile.dat");

    // The profile is found under a name in another case, and the message repeats the name as
    // given.
    QCOMPARE(AirfoilExchange::exportProfile(c.db(), "l'aile é", path),
             QString("Fichier aile.dat : Profil l'aile é Exporté"));

    ScriptedListener listener;
    listener.answers.append(QList<Decision>{{Decision::Kind::Rename, "COPIE"}});
    const auto results = AirfoilExchange::importFiles(c.db(), {path}, listener);
    QCOMPARE(results[0].outcome, Outcome::Imported);
    // The exported file carries the name given to the export, which is why the import asks about
    // l'aile é.
    QCOMPARE(listener.asked, QStringList{"aile.dat/l'aile é"});
    // Compared with samePoints rather than equality, since the points went through a text file.
    QVERIFY(samePoints(ProfileStore::points(c.db(), "COPIE"), outline));
}

void TestAirfoilExchange::exportRefused()
{
    TestCollection c;
    c.addCharacteristics("EMPTY");
    QTemporaryDir dir;
    // Failures come as DbError carrying the message shown to the user.
    try {
        AirfoilExchange::exportProfile(c.db(), "EMPTY", dir.filePath("e.dat"));
        QFAIL("exported a profile without points");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QString("Le profil « EMPTY » n'a aucun point à exporter."));
    }
    try {
        AirfoilExchange::exportProfile(c.db(), "OMEGA", dir.filePath("o.dat"));
        QFAIL("exported a missing profile");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QString("Le profil « OMEGA » n'existe pas dans la collection."));
    }
    // Neither failure leaves a file behind.
    QVERIFY(!QFile::exists(dir.filePath("e.dat")));
    QVERIFY(!QFile::exists(dir.filePath("o.dat")));
}

void TestAirfoilExchange::commandLine()
{
    TestCollection c;
    c.addProfile("NACA 0012", diamond());
    QTemporaryDir dir;
    const QString good = writeFile(dir, "good.dat", naca("NACA 0012", "0012"));
    // The y on the third line is not a number, so bad.dat is refused there.
    const QString bad = writeFile(dir, "bad.dat", "JUNK\n1 0\n0.5 ......\n");

    Run r = cli({"import", "--collection", c.folder(), good});
    QCOMPARE(r.exitCode, 0);
    // On the command line a taken name is renamed without asking, to the first free numbered name.
    QCOMPARE(r.out, QStringList{"Fichier good.dat : Profil NACA 0012 (2) Importé (le nom NACA 0012 existait déjà)"});
    QCOMPARE(ProfileStore::points(c.db(), "NACA 0012 (2)"), AirfoilGeometry::naca("0012", 20));

    r = cli({"import", "--collection", c.folder(), bad, good});
    // One refused file makes the exit status 1, yet the good file after it is still imported, as
    // NACA 0012 (3).
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringList{"Refusé : Fichier bad.dat, ligne 3 : « ...... » n'est pas un nombre."});
    QCOMPARE(r.out, QStringList{"Fichier good.dat : Profil NACA 0012 (3) Importé (le nom NACA 0012 existait déjà)"});

    // The working folder is the default collection.
    QProcess p;
    p.setWorkingDirectory(c.folder());
    const QString out = dir.filePath("out.dat");
    // Run from the collection's folder without --collection, with the profile named in another
    // case.
    p.start(QStringLiteral(PROFILS_CLI), {"export", "naca 0012 (2)", out});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QString("Fichier out.dat : Profil naca 0012 (2) Exporté\n"));
    QVERIFY(samePoints(AirfoilFile::read(out).points, AirfoilGeometry::naca("0012", 20)));

    r = cli({"export", "--collection", c.folder(), "OMEGA", out});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringList{"Le profil « OMEGA » n'existe pas dans la collection."});

    QTemporaryDir empty;
    r = cli({"import", "--collection", empty.path(), good});
    QCOMPARE(r.exitCode, 1);
    // The path is shown with native separators, and the missing collection is not created.
    QCOMPARE(r.err, QStringList{QString("La collection %1 est introuvable.")
                                    .arg(QDir::toNativeSeparators(empty.filePath("Profils.mdb")))});
    QVERIFY(!QFile::exists(empty.filePath("Profils.mdb")));

    // An import without files and an export without an output path both exit with status 2.
    QCOMPARE(cli({"import", "--collection", c.folder()}).exitCode, 2);
    QCOMPARE(cli({"export", "NACA 0012"}).exitCode, 2);
}

// Every real file kept with the tests imports; the broken ones are refused; the thickness
// measured matches the one the file's header states.
void TestAirfoilExchange::realFiles()
{
    const QString root = testAirfoils();
    QVERIFY2(QDir(root).exists(), qPrintable(root));
    TestCollection c;
    FreeNameListener listener(c.db()); // a name met twice is imported under another one
    const QStringList good = datFiles(root + "/selig") + datFiles(root + "/lednicer");
    // At least 50 files must be found, so a missing or empty data folder fails here instead of
    // passing with nothing checked.
    QVERIFY(good.size() >= 50);
    const auto results = AirfoilExchange::importFiles(c.db(), good, listener);
    QMap<QString, QString> nameOf;
    for (const auto& r : results) {
        QVERIFY2(r.outcome == Outcome::Imported, qPrintable(r.line));
        nameOf[r.fileName] = r.name;
    }
    // Each file gives one profile, renamed where a name repeats.
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM TYPE_PROFILS").toInt(), good.size());

    // Thicknesses stated in these files' headers, in percent; each measure must be within 0.1 of
    // them.
    const QList<QPair<QString, double>> headers = {{"rg15.dat", 8.9}, {"mh32.dat", 8.7}, {"e205.dat", 10.48}};
    for (const auto& [file, thickness] : headers) {
        const double measured = stored(c, "Epaisseur", nameOf.value(file)).toDouble();
        QVERIFY2(qAbs(measured - thickness) <= 0.1, qPrintable(QString("%1: %2").arg(file).arg(measured)));
    }

    const QStringList malformed = datFiles(root + "/malformed");
    QCOMPARE(malformed.size(), 3);
    // Malformed files must add no point rows at all, not only no profiles.
    const int before = pointRows(c);
    const auto refused = AirfoilExchange::importFiles(c.db(), malformed, listener);
    for (const auto& r : refused) {
        QCOMPARE(r.outcome, Outcome::Refused);
        // Each refusal names the file and the line where reading failed.
        QVERIFY2(r.line.contains(QRegularExpression("^Refusé : Fichier " + QRegularExpression::escape(r.fileName) +
                                                    ", ligne \\d+ : ")),
                 qPrintable(r.line));
    }
    QCOMPARE(pointRows(c), before);
}

void TestAirfoilExchange::realFilesThroughCommandLine()
{
    const QString root = testAirfoils();
    QVERIFY2(QDir(root).exists(), qPrintable(root));
    TestCollection c;
    const QStringList good = datFiles(root + "/selig") + datFiles(root + "/lednicer");
    Run r = cli(QStringList{"import", "--collection", c.folder()} + good);
    QCOMPARE(r.exitCode, 0);
    // One output line per file and nothing on standard error.
    QCOMPARE(r.out.size(), good.size());
    QVERIFY(r.err.isEmpty());
    r = cli(QStringList{"import", "--collection", c.folder()} + datFiles(root + "/malformed"));
    QCOMPARE(r.exitCode, 1);
    // The three malformed files give three error lines, exit status 1 and no output.
    QCOMPARE(r.err.size(), 3);
    QVERIFY(r.out.isEmpty());
}

// Each file's line comes out as soon as the file is stored, while the others are still read.
void TestAirfoilExchange::commandLineReportsAsItGoes()
{
    const QString root = testAirfoils();
    TestCollection c;
    const QStringList good = datFiles(root + "/selig") + datFiles(root + "/lednicer");
    QProcess p;
    p.start(QStringLiteral(PROFILS_CLI), QStringList{"import", "--collection", c.folder()} + good);
    // The first line is awaited while the run goes on; the process still running when it arrives
    // shows output was not held back until the end.
    QVERIFY(p.waitForReadyRead(30000));
    const QString first = QString::fromUtf8(p.readLine()).trimmed();
    const bool running = p.state() == QProcess::Running;
    QVERIFY(p.waitForFinished(60000));
    // The first line is the plain import line of the first file, its name read from that file.
    QCOMPARE(first, QString("Fichier %1 : Profil %2 Importé")
                        .arg(QFileInfo(good.first()).fileName(), AirfoilFile::read(good.first()).name));
    QVERIFY2(running, "the first line came out only at the end");
    QCOMPARE(p.exitCode(), 0);
}

// An import cut short is run again with --skip-existing: the files already there are said so
// and not stored twice; a file of a taken name and other points still gets a numbered name.
void TestAirfoilExchange::skipExistingRunsAgain()
{
    TestCollection c;
    QTemporaryDir dir;
    const QString a = writeFile(dir, "a.dat", naca("NACA 0012", "0012"));
    const QString b = writeFile(dir, "b.dat", naca("Éole", "2412"));
    // The same name as a.dat with the 0015 outline: other points under a taken name.
    const QString other = writeFile(dir, "other.dat", naca("NACA 0012", "0015"));
    Run r = cli({"import", "--collection", c.folder(), a});
    QCOMPARE(r.exitCode, 0);

    // a.dat is given twice in one run and is skipped both times; other.dat, with new points, still
    // gets a numbered name.
    r = cli({"import", "--collection", c.folder(), "--skip-existing", a, b, other, a});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, (QStringList{"Fichier a.dat : Profil NACA 0012 déjà dans la collection, non importé de nouveau.",
                                 "Fichier b.dat : Profil Éole Importé",
                                 "Fichier other.dat : Profil NACA 0012 (2) Importé (le nom NACA 0012 existait déjà)",
                                 "Fichier a.dat : Profil NACA 0012 déjà dans la collection, non importé de nouveau."}));
    QVERIFY(r.err.isEmpty());
    r = cli({"import", "--skip-existing", "--collection", c.folder(), other, b});
    // A further run finds other.dat as the NACA 0012 (2) it became and b.dat as Éole, and stores
    // nothing new.
    QCOMPARE(r.out, (QStringList{"Fichier other.dat : Profil NACA 0012 (2) déjà dans la collection, non importé de "
                                 "nouveau.",
                                 "Fichier b.dat : Profil Éole déjà dans la collection, non importé de nouveau."}));
    // Three profiles in all: NACA 0012, Éole and NACA 0012 (2).
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM TYPE_PROFILS").toInt(), 3);
    // A bare --skip with no file exits with status 2.
    QCOMPARE(cli({"import", "--collection", c.folder(), "--skip"}).exitCode, 2);
}

// XFoil's LOAD reads an exported file and measures the same thickness.
void TestAirfoilExchange::xfoilLoadsExport()
{
    const QString xfoil = QStandardPaths::findExecutable("xfoil");
    // Skipped, not failed, when xfoil is not on the path.
    if (xfoil.isEmpty())
        QSKIP("xfoil is not installed");
    TestCollection c;
    QTemporaryDir dir;
    ScriptedListener listener;
    AirfoilExchange::importFiles(c.db(), {writeFile(dir, "in.dat", naca("NACA 2412", "2412"))}, listener);
    const QString path = dir.filePath("out.dat");
    AirfoilExchange::exportProfile(c.db(), "NACA 2412", path);

    bool finished = false;
    // LOAD out.dat is typed into XFoil run in the temporary folder; finished says whether it
    // ended.
    const QString out = xfoilTyped(xfoil, QStringLiteral(XFOIL_FPE_OFF), dir.path(), "LOAD out.dat\n", &finished);
    QVERIFY(finished);
    QVERIFY2(out.contains(QRegularExpression("Name:\\s+NACA 2412")), qPrintable(out));
    const auto points = QRegularExpression("Number of input coordinate points:\\s+(\\d+)").match(out);
    QVERIFY2(points.hasMatch(), qPrintable(out));
    QCOMPARE(points.captured(1).toInt(), 39);
    const auto thickness = QRegularExpression("Max thickness =\\s+([0-9.]+)").match(out);
    QVERIFY2(thickness.hasMatch(), qPrintable(out));
    // XFoil prints thickness as a fraction of the chord and the collection keeps percent, hence
    // the factor 100 and the 0.1 tolerance.
    QVERIFY(qAbs(thickness.captured(1).toDouble() * 100 - stored(c, "Epaisseur", "NACA 2412").toDouble()) < 0.1);
}

// QTEST_GUILESS_MAIN, as nothing here builds widgets.
QTEST_GUILESS_MAIN(TestAirfoilExchange)
#include "tst_airfoilexchange.moc"
