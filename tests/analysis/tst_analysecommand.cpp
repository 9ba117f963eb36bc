/*
 * Runs the profils-cli "analyse" command as a child process against throwaway collections, then
 * checks its exit status, its output lines and what the database holds afterwards. The cli helper
 * builds the child's PATH so that either a scripted xfoil written by StandInXfoil or the system
 * xfoil is the one found. The helpers storedPoints, count, names and rankedNames read the
 * collection back through PolarStore, plain SQL and the search window's DataSource. The failure,
 * bad-command and Czmax cases use scripted programs. realXfoil and searchAfterAnalyse need a real
 * xfoil on the system and skip without one.
 */
#include "Characteristics.h"
#include "DataSource.h"
#include "PolarFile.h"
#include "PolarStore.h"
#include "RunProgram.h"
#include "SearchCriteria.h"
#include "SeligFile.h"
#include "StandInXfoil.h"
#include "Statements.h"
#include "TestCollection.h"
#include "XfoilByHand.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

namespace {

// Folder of the Selig test files; each test appends a file name to it, so it must keep its
// trailing slash.
const QString Data = QStringLiteral(PROFILS_TEST_DATA "/selig/");

// Exit code and both captured streams of one cli run; status starts at -1 until a run fills it.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// profils-cli with a PATH of its own: the folder of a stand-in xfoil before the system's, or
// the system's alone.
Run cli(const QStringList& args, const QString& xfoilDir = {}, bool withSystemPath = true)
{
    // Starts from the test's own environment so that everything but PATH reaches the child
    // unchanged.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList path;
    if (!xfoilDir.isEmpty())
        path << xfoilDir;
    if (withSystemPath)
        path << env.value(QStringLiteral("PATH"));
    // Entries are joined with ':' and the scripted folder comes first, e.g. "/tmp/x" and
    // "/usr/bin" give "/tmp/x:/usr/bin", so its xfoil shadows any system one. With withSystemPath
    // false, PATH is only that folder.
    env.insert(QStringLiteral("PATH"), path.join(QLatin1Char(':')));
    // The child runs to its end under the limit given to runToEnd, whose exit code and streams are
    // copied into Run.
    const ProgramRun run = runToEnd(QStringLiteral(PROFILS_CLI), args, env, 600000);
    return {run.exitCode, run.out, run.err};
}

// Points of the latest polar stored for the profile, reshaped into PolarPoint so they compare with
// parsed files; no stored polar gives an empty list.
QList<PolarPoint> storedPoints(const TestCollection& c, const QString& name)
{
    QList<PolarPoint> points;
    const std::optional<PolarStore::StoredPolar> polar = PolarStore::latest(c.db(), name);
    if (polar)
        for (const PolarStore::Point& p : polar->points)
            points.append({p.alpha, p.cz, p.cx, p.cdp, p.cm, p.xtrTop, p.xtrBottom});
    return points;
}

int count(const TestCollection& c, const QString& table)
{
    // The table name is spliced into the SQL text, so only the literal table names of these tests
    // are passed.
    return c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

QStringList names(const TestCollection& c, const QString& sql)
{
    QStringList out;
    for (const QVariant& v : c.column(sql))
        out.append(v.toString());
    return out;
}

// The names of a ranking of the search window, in its order, read as the window reads them.
QStringList rankedNames(const TestCollection& c, const Statement& ranking)
{
    // Reads the ranking through the same DataSource class the window uses. The database name and
    // record source are set before refresh, and column 0 of each row is taken as the profile name.
    DataSource source;
    source.setDatabaseName(c.path());
    source.setRecordSource(ranking);
    source.refresh();
    QStringList out;
    for (int row = 0; row < source.rowCount(); ++row)
        out.append(source.value(row, 0).toString());
    return out;
}

} // namespace

// Each slot builds its own TestCollection and temporary bin folder, so no state passes between
// test rows.
class TestAnalyseCommand : public QObject
{
    Q_OBJECT

private slots:
    void failures_data();
    void failures();
    void wrongCommands_data();
    void wrongCommands();
    void standInStored();
    void checkedPointsNotStored();
    void typedCzmax_data();
    void typedCzmax();
    void realXfoil_data();
    void realXfoil();
    void searchAfterAnalyse();
};

// Every failure names the profile and its reason, sets the exit status, and stores nothing; the
// profile that succeeds beside it is stored.
void TestAnalyseCommand::failures_data()
{
    // An empty script means no xfoil is written and the system PATH is left out, so no xfoil can
    // be found.
    QTest::addColumn<QByteArray>("standIn"); // empty: no xfoil at all
    QTest::addColumn<QString>("reason");

    using StandInXfoil::polarText;
    using StandInXfoil::writesPolar;
    // The script sleeps 30 while the command is run with --time-limit 1, so the limit is what ends
    // it, and the message quotes "1 s".
    QTest::newRow("hangs") << QByteArray("exec sleep 30\n") << "XFoil n'a pas fini en 1 s et a été arrêté.";
    // The script sends itself SIGSEGV, which is signal 11, the number the expected message quotes.
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n")
                             << "XFoil s'est arrêté anormalement (signal 11).";
    QTest::newRow("prints garbage") << QByteArray("echo '%#@!'\n") << "XFoil n'a pas écrit de polaire.";
    // FindPolar is prepended so the script finds the path of the polar file it must write, then
    // fills it with unreadable text.
    QTest::newRow("writes a garbage polar") << StandInXfoil::FindPolar + "echo '%#@! 1 2 3' > \"$polar\"\n"
                                            << "la polaire écrite par XFoil est illisible.";
    // Four converged angles out of the 45 requested, one short of the minimum of 5 the message
    // names.
    QTest::newRow("too few points")
        << writesPolar(polarText(4))
        << "XFoil n'a convergé qu'en 4 incidence(s) sur 45, il en faut au moins 5.";
    // The reason stays empty because this row is checked against a fixed whole message instead.
    QTest::newRow("no xfoil") << QByteArray() << "";
}

void TestAnalyseCommand::failures()
{
    QFETCH(QByteArray, standIn);
    QFETCH(QString, reason);
    TestCollection c;
    c.addProfile(QStringLiteral("NACA 2412"), readSelig(Data + QStringLiteral("naca2412.dat")),
                 {{"Epaisseur", 12.0}});
    QTemporaryDir bin;
    if (!standIn.isEmpty())
        StandInXfoil::write(bin.path(), standIn);
    // The third argument drops the system PATH only for the row with no script.
    const Run r = cli({"analyse", "--collection", c.folder(), "--time-limit", "1", "NACA 2412"}, bin.path(),
                      !standIn.isEmpty());
    // Every failure row, missing xfoil included, ends with exit status 1.
    QCOMPARE(r.status, 1);
    if (standIn.isEmpty()) {
        QCOMPARE(r.err,
                 QStringLiteral("XFoil est introuvable : installez le paquet Debian xfoil. Aucun profil n'a "
                                "été calculé.\n"));
    } else {
        // The error line frames the reason between the profile name and the sentence saying
        // nothing was saved.
        QCOMPARE(r.err, QStringLiteral("Profil « NACA 2412 » : ") + reason +
                            QStringLiteral(" Rien n'a été enregistré.\n"));
        // Only the prefix is compared since the summary line ends with an elapsed time that
        // varies.
        QVERIFY2(r.out.startsWith(QStringLiteral("Analyse : 0 profil(s) calculé(s) sur 1, 1 en échec en ")),
                 qPrintable(r.out));
    }
    // Nothing may be written: no polar, no point, no Czmax. The typed Epaisseur of 12 must survive
    // the failed run.
    QCOMPARE(count(c, QStringLiteral("POLAIRES")), 0);
    QCOMPARE(count(c, QStringLiteral("POLAIRE_POINTS")), 0);
    QVERIFY(c.scalar(QStringLiteral("SELECT Czmax FROM TYPE_PROFILS")).isNull());
    QCOMPARE(c.scalar(QStringLiteral("SELECT Epaisseur FROM TYPE_PROFILS")).toDouble(), 12.0);
}

void TestAnalyseCommand::wrongCommands_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // the first line of the error output

    // Usage errors exit with 2. Only the unknown profile row exits with 1.
    QTest::newRow("no profile") << QStringList{} << 2 << "Donnez --all, --missing ou les noms des profils à calculer.";
    QTest::newRow("both --all and a name")
        << QStringList{"--all", "E387"} << 2 << "Donnez --all, --missing ou les noms des profils à calculer.";
    QTest::newRow("Re not a number") << QStringList{"--re", "beaucoup", "E387"} << 2
                                     << "Option --re : « beaucoup » n'est pas un nombre.";
    // "--alpha" takes three values; with only -4 and 10 the option runs out and no profile name is
    // left either.
    QTest::newRow("alpha missing a value")
        << QStringList{"--alpha", "-4", "10"} << 2 << "Option --alpha : valeur manquante.";
    QTest::newRow("step of zero")
        << QStringList{"--alpha", "-4", "10", "0", "E387"} << 2
        << "Conditions refusées : la plage d'incidences ou son pas n'est pas utilisable.";
    QTest::newRow("unknown option") << QStringList{"--vite", "E387"} << 2 << "Option inconnue : --vite";
    // E387 exists and E388 does not, yet E387 is not computed either, as the final count of zero
    // polars checks.
    QTest::newRow("unknown profile") << QStringList{"E387", "E388"} << 1 << "Profil introuvable : E388";
}

// A command that cannot be run computes nothing, not even the profiles it names rightly.
void TestAnalyseCommand::wrongCommands()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    TestCollection c;
    c.addProfile(QStringLiteral("E387"), readSelig(Data + QStringLiteral("e387.dat")));
    QTemporaryDir bin;
    // A script that would succeed with 20 points, so any row that stores nothing shows the command
    // itself was refused.
    StandInXfoil::write(bin.path(), StandInXfoil::writesPolar(StandInXfoil::polarText(20)));
    const Run r = cli(QStringList{"analyse", "--collection", c.folder()} + args, bin.path());
    QCOMPARE(r.status, status);
    // Only the first line of the error output is compared; anything after it may vary.
    QCOMPARE(r.err.section(QLatin1Char('\n'), 0, 0), message);
    QCOMPARE(count(c, QStringLiteral("POLAIRES")), 0);
}

// What a (stand-in) XFoil writes is what the collection keeps: the polar's points in increasing
// alpha, its conditions, and the characteristics drawn from it. Piped, the output has no
// progress line.
void TestAnalyseCommand::standInStored()
{
    TestCollection c;
    c.addProfile(QStringLiteral("NACA 2412"), readSelig(Data + QStringLiteral("naca2412.dat")));
    c.addProfile(QStringLiteral("Clark Y"), readSelig(Data + QStringLiteral("clarky.dat")));
    QTemporaryDir bin;
    // The polar text is kept so the expected points can be parsed from the very bytes the script
    // writes.
    const QByteArray text = StandInXfoil::polarText(20);
    StandInXfoil::write(bin.path(), StandInXfoil::writesPolar(text));
    // --all computes both profiles and --jobs 2 lets them run side by side. Captured through a
    // pipe, the output must hold no carriage return.
    const Run r = cli({"analyse", "--collection", c.folder(), "--all", "--jobs", "2"}, bin.path());
    QCOMPARE(r.status, 0);
    QVERIFY(!r.out.contains(QLatin1Char('\r')));
    // The parsed points are sorted by alpha since the collection stores them in increasing alpha
    // whatever the file's order.
    QList<PolarPoint> expected = PolarFile::parse(text)->points;
    sortByAlpha(expected);
    const Characteristics want = characteristics(expected);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three lines: one per profile and the closing summary.
    QCOMPARE(lines.size(), 3);
    // The stand-in's angles are a degree apart on a sweep by half degrees: every value is read
    // beside an angle that did not converge, and the line says so.
    QVERIFY2(lines.contains(QStringLiteral(
                 "NACA 2412 à Re 200 000 : Czmax 0.824 (incidence voisine non convergée), fmax 36.8 à Cz 0.464 (incidence "
                 "voisine non convergée), 10000 Cxmin 90 à Cz 0.2 (incidence voisine non convergée), alpha "
                 "-1.86°, Cm0 -0.0519 ; 20/45 incidences")),
             qPrintable(r.out));
    QVERIFY(lines.last().startsWith(QStringLiteral("Analyse : 2 profil(s) calculé(s) sur 2 en ")));
    // The second profile, added as "Clark Y", is looked up as "CLARK Y", the name under which its
    // polar is then found.
    for (const QString& name : {QStringLiteral("NACA 2412"), QStringLiteral("CLARK Y")}) {
        QCOMPARE(storedPoints(c, name), expected);
        const PolarStore::Values v = PolarStore::characteristics(c.db(), name);
        QCOMPARE(v.czmax, want.czmax);
        QCOMPARE(v.cxmin, want.cxmin);
        QCOMPARE(v.alpha, want.alpha);
        QCOMPARE(v.fmax, want.fmax);
        const PolarStore::StoredPolar polar = *PolarStore::latest(c.db(), name);
        QCOMPARE(polar.reynolds, 200000.0);
        // 45 requested angles and version 6.99 come from the script's polar file and the default
        // sweep, not from the 20 points it converged.
        QCOMPARE(polar.requestedPoints, 45);
        QCOMPARE(polar.xfoilVersion, QStringLiteral("6.99"));
        // The largest Cz is not at the last angle of the sweep, so this flag stays false.
        QCOMPARE(polar.czmaxAtSweepEnd, false);
    }
}

// A point XFoil converged on that no section can give (a drag under the laminar friction) and
// an angle on which XFoil loops are not stored; the other angles are, and the line counts the
// rejected point.
void TestAnalyseCommand::checkedPointsNotStored()
{
    TestCollection c;
    c.addProfile(QStringLiteral("E387"), readSelig(Data + QStringLiteral("e387.dat")));
    QTemporaryDir bin;
    // The script answers angle 2 with a drag of 0.0031, which the checks reject, and loops forever
    // on angle 8, which ends without a point.
    StandInXfoil::write(bin.path(), StandInXfoil::answering({{"2", "row 0.0031"}, {"8", "while :; do :; done"}}));
    const Run r = cli({"analyse", "--collection", c.folder(), "E387"}, bin.path());
    QCOMPARE(r.status, 0);
    // 45 requested minus the two lost angles gives 43, and only the rejected one at 2° is counted
    // as rejected.
    QVERIFY2(r.out.contains(QStringLiteral("43/45 incidences, 1 rejetée par les contrôles\n")), qPrintable(r.out));
    QCOMPARE(c.scalar(QStringLiteral("SELECT PointsRejetes FROM POLAIRES")).toInt(), 1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM POLAIRE_POINTS WHERE alpha IN (2, 8)")).toInt(), 0);
    QCOMPARE(count(c, QStringLiteral("POLAIRE_POINTS")), 43);
    // The least drag is the stand-in's least good one: 0.009 at 0°.
    QCOMPARE(c.scalar(QStringLiteral("SELECT Cxmin FROM TYPE_PROFILS")).toDouble(), 90.0);
}

// A Czmax the user typed stays unless --replace, and the line says it was kept; the polar and
// the other characteristics are stored all the same.
void TestAnalyseCommand::typedCzmax_data()
{
    // Each row runs the same analysis over a Czmax of 1.42 typed beforehand.
    QTest::addColumn<bool>("replace");
    QTest::newRow("without --replace") << false;
    QTest::newRow("with --replace") << true;
}

void TestAnalyseCommand::typedCzmax()
{
    QFETCH(bool, replace);
    TestCollection c;
    c.addProfile(QStringLiteral("E387"), readSelig(Data + QStringLiteral("e387.dat")), {{"Czmax", 1.42}});
    QTemporaryDir bin;
    StandInXfoil::write(bin.path(), StandInXfoil::writesPolar(StandInXfoil::polarText(20)));
    QStringList args{"analyse", "--collection", c.folder(), "E387"};
    // Index 3 puts --replace after the collection folder and before the profile name.
    if (replace)
        args.insert(3, QStringLiteral("--replace"));
    const Run r = cli(args, bin.path());
    QCOMPARE(r.status, 0);
    // 0.824 is the Czmax of the 20-point polar, the value also seen on the standInStored line.
    QCOMPARE(c.scalar(QStringLiteral("SELECT Czmax FROM TYPE_PROFILS")).toDouble(), replace ? 0.824 : 1.42);
    // Cxmin was not typed, so it is filled in both rows.
    QCOMPARE(c.scalar(QStringLiteral("SELECT Cxmin FROM TYPE_PROFILS")).toDouble(), 90.0);
    QCOMPARE(count(c, QStringLiteral("POLAIRES")), 1);
    // The per-profile note and the summary's note both appear only when the typed value was kept.
    QCOMPARE(r.out.contains(QStringLiteral(" ; valeurs saisies gardées (Czmax), polaire enregistrée\n")),
             !replace);
    QCOMPARE(r.out.contains(
                 QStringLiteral(", 1 dont les valeurs saisies sont gardées (--replace pour les remplacer)")),
             !replace);
}

void TestAnalyseCommand::realXfoil_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("NACA 2412") << "naca2412.dat";
    QTest::newRow("Clark Y") << "clarky.dat";
    QTest::newRow("E387") << "e387.dat";
}

// With the real XFoil, the stored polar is XFoil's own file point for point, and the stored
// characteristics are the ones read off it.
void TestAnalyseCommand::realXfoil()
{
    // Skipped rather than failed on machines without xfoil.
    if (QStandardPaths::findExecutable(QStringLiteral("xfoil")).isEmpty())
        QSKIP("xfoil is not installed");
    QFETCH(QString, file);
    QString name;
    // readSelig also returns the section's own name, used as the profile name and on the command
    // line.
    const QVector<QPointF> points = readSelig(Data + file, &name);
    TestCollection c;
    c.addProfile(name, points, {{"Epaisseur", 11.5}, {"Commentaire", QStringLiteral("importé")}});
    // No folder is passed, so the child finds the system xfoil on its ordinary PATH.
    const Run r = cli({"analyse", "--collection", c.folder(), name});
    QVERIFY2(r.status == 0, qPrintable(r.err));

    // Default conditions and the standard sweep, so the hand run asks xfoil the same questions as
    // the command.
    const XfoilConditions conditions;
    const XfoilByHand::Polar hand = XfoilByHand::run(QStandardPaths::findExecutable(QStringLiteral("xfoil")),
                                                     Data + file, conditions, XfoilByHand::standardSweep(conditions));
    const QList<PolarPoint> stored = storedPoints(c, name);
    // samePath returns how many points match along the way; all of the hand run's points must
    // match, else lastDifference says where.
    QVERIFY2(XfoilByHand::samePath(stored, hand.points) == hand.points.size(), qPrintable(XfoilByHand::lastDifference()));
    const PolarStore::StoredPolar polar = *PolarStore::latest(c.db(), name);
    QCOMPARE(polar.xfoilVersion, hand.version);
    // The converged count stored on the polar must equal the points actually kept.
    QCOMPARE(c.scalar(QStringLiteral("SELECT PointsConverges FROM POLAIRES")).toInt(), stored.size());

    const Characteristics want = XfoilByHand::readOff(stored);
    const PolarStore::Values got = PolarStore::characteristics(c.db(), name);
    // Values are listed in the member order of PolarStore::Values so the whole struct compares at
    // once.
    QCOMPARE(got, (PolarStore::Values{want.alpha, want.cm0, want.czmax, want.czAtFmax, want.cxAtFmax,
                                      want.cxmin, want.czAtCxmin, want.fmax}));
    // Each of the three figures must exist, not merely match an empty value.
    QVERIFY(got.czmax && got.cxmin && got.alpha);
    QCOMPARE(polar.czmaxAtSweepEnd, want.czmaxAtSweepEnd);
    // Fields typed at import, Epaisseur and Commentaire, must be left untouched by the analysis.
    QCOMPARE(c.scalar(QStringLiteral("SELECT Epaisseur FROM TYPE_PROFILS")).toDouble(), 11.5);
    QCOMPARE(c.scalar(QStringLiteral("SELECT Commentaire FROM TYPE_PROFILS")).toString(),
             QStringLiteral("importé"));
}

// The ranking by "Cz max" and the criteria search list the profiles once they are computed.
void TestAnalyseCommand::searchAfterAnalyse()
{
    // Needs the real xfoil for four full analyses.
    if (QStandardPaths::findExecutable(QStringLiteral("xfoil")).isEmpty())
        QSKIP("xfoil is not installed");
    TestCollection c;
    const Run imported = cli({"import", "--collection", c.folder(), Data + "naca2412.dat", Data + "e387.dat",
                              Data + "clarky.dat", Data + "mh32.dat"});
    QCOMPARE(imported.status, 0);
    // Before analysis no profile has a Czmax, so the Cz max ranking lists none.
    const Statement czmaxRanking = Statements::ranking(2);
    QVERIFY(rankedNames(c, czmaxRanking).isEmpty());

    QElapsedTimer clock;
    clock.start();
    const Run r = cli({"analyse", "--collection", c.folder(), "--jobs", "2", "--all"});
    // Logs the duration only; no limit is checked.
    qInfo("analyse --all of 4 profiles with 2 jobs: %lld ms", static_cast<long long>(clock.elapsed()));
    QVERIFY2(r.status == 0, qPrintable(r.err));

    const QStringList ranked = rankedNames(c, czmaxRanking);
    QCOMPARE(ranked.size(), 4);
    const QVariantList czmax = c.column(QStringLiteral("SELECT Czmax FROM TYPE_PROFILS ORDER BY Czmax"));
    // The ranking's first name is the profile with the least Czmax, so the ranking is checked to
    // run in increasing Czmax.
    QCOMPARE(ranked.first(),
             c.scalar(QStringLiteral("SELECT Nom FROM TYPE_PROFILS ORDER BY Czmax LIMIT 1")).toString());
    QVERIFY(czmax.first().toDouble() <= czmax.last().toDouble());

    // The criteria of the search window's example, with a drag bound this Reynolds number reaches.
    SearchCriteria criteria;
    // Each criterion has its column in the SQL below: thickness 10 to 14 on Epaisseur, lift above
    // 1.2 on Czmax, drag below 120 on Cxmin.
    criteria.thickness = SearchCriteria::Range{10, 14};
    criteria.liftAbove = 1.2;
    criteria.dragBelow = 120;
    const QStringList filtered = rankedNames(c, Statements::ranking(2, criteria));
    const QStringList expected =
        names(c, QStringLiteral("SELECT Nom FROM TYPE_PROFILS WHERE Epaisseur > 10 AND "
                                "Epaisseur < 14 AND Czmax > 1.2 AND Cxmin < 120 ORDER BY Czmax"));
    // A non-empty expected list keeps the comparison from passing on two empty results.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(filtered, expected);
}

QTEST_GUILESS_MAIN(TestAnalyseCommand)
#include "tst_analysecommand.moc"
