/*
 * Tests XfoilRun, which turns XfoilConditions into an angle list and a command script for XFoil.
 * It writes the Selig file XFoil loads, recovers from angles that hang or fail, then reads and
 * checks the polar XFoil writes. Most tests use a StandInXfoil shell script that logs each command
 * line it receives and answers per angle as a test row asks. Order checks walk that log. compute()
 * is called synchronously. refusedBeforeStarting uses the object interface to check that finished
 * comes from the event loop even when nothing starts. The real-XFoil tests are skipped when xfoil
 * is not on the PATH; they compare the run with XfoilByHand driving XFoil through the same sweep.
 */
#include "PolarFile.h"
#include "SeligFile.h"
#include "StandInXfoil.h"
#include "XfoilByHand.h"
#include "XfoilRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

// Registers the enum and the per-angle answer type so they can be used as QTest data columns and
// read with QFETCH.
Q_DECLARE_METATYPE(XfoilFailure)
Q_DECLARE_METATYPE(StandInXfoil::Angle)

namespace {

// Ends with a slash, so file names are appended directly.
const QString Data = QStringLiteral(PROFILS_TEST_DATA "/selig/");

// Only the script path and the preload library are set; every other setting keeps its default.
XfoilSettings standInSettings(const QString& xfoil)
{
    XfoilSettings s;
    s.xfoilPath = xfoil;
    s.preloadPath = QStringLiteral(PROFILS_XFOIL_PRELOAD);
    return s;
}

QVector<QPointF> naca2412()
{
    return readSelig(Data + QStringLiteral("naca2412.dat"));
}

// An unreadable file gives an empty string, so a missing log fails the line-count check instead of
// stopping the test.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestXfoilRun : public QObject
{
    Q_OBJECT
private slots:
    void alphas_data();
    void alphas();
    void commands_data();
    void commands();
    void hardAngles_data();
    void hardAngles();
    void profileFile_data();
    void profileFile();
    void standInPolar();
    void failures_data();
    void failures();
    void refusedBeforeStarting_data();
    void refusedBeforeStarting();
    void realXfoil_data();
    void realXfoil();
    void realXfoilWithoutPreload();
};

void TestXfoilRun::alphas_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("last");

    // 22 degrees by 0.5 makes 44 steps, so 45 angles. With 0.7 there are 31 whole steps (22 / 0.7
    // ≈ 31.4), so 32 angles ending at 15.7. With 0.1 the floating-point count must still include
    // 1.0. When from equals to, there is one angle. A zero step or a reversed range gives none.
    QTest::newRow("-6 to 16 by 0.5") << -6.0 << 16.0 << 0.5 << 45 << 16.0;
    QTest::newRow("not a whole number of steps") << -6.0 << 16.0 << 0.7 << 32 << -6 + 31 * 0.7;
    QTest::newRow("small step keeps the end") << -1.0 << 1.0 << 0.1 << 21 << 1.0;
    QTest::newRow("one angle") << 2.0 << 2.0 << 1.0 << 1 << 2.0;
    QTest::newRow("step of zero") << -6.0 << 16.0 << 0.0 << 0 << 0.0;
    QTest::newRow("range upside down") << 5.0 << -5.0 << 1.0 << 0 << 0.0;
}

void TestXfoilRun::alphas()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, step);
    QFETCH(int, count);
    QFETCH(double, last);
    XfoilConditions c;
    c.alphaFrom = from;
    c.alphaTo = to;
    c.alphaStep = step;
    const QList<double> a = c.alphas();
    QCOMPARE(a.size(), count);
    QCOMPARE(c.requestedPoints(), count);
    // An empty reason is expected exactly when there is at least one angle.
    QCOMPARE(c.invalidReason().isEmpty(), count > 0);
    if (count == 0)
        return;
    QCOMPARE(a.first(), from);
    // QCOMPARE on doubles is fuzzy, so -6 + 31 * 0.7 matches however the run accumulates it.
    QCOMPARE(a.last(), last);
    for (int i = 1; i < a.size(); ++i)
        QVERIFY(std::abs(a[i] - a[i - 1] - step) < 1e-9);
}

// The commands XFoil gets, as a stand-in answering each one records them.
void TestXfoilRun::commands_data()
{
    // Re, Ncrit, Mach, iterations, from, to, step; none: the defaults
    QTest::addColumn<QList<double>>("conditions");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("sweep");

    // The sweep starts at the grid angle nearest zero and climbs to the last grid angle not past
    // the end. It then resets the boundary layer with INIT and descends from one step below the
    // start. With defaults this gives 0 to 16, then -0.5 to -6.
    QTest::newRow("defaults") << QList<double>{} << QStringList{"VISC 200000", "N 9", "MACH 0", "ITER 100"}
                              << QStringList{"ASEQ 0 16 0.5", "INIT", "ASEQ -0.5 -6 -0.5"};
    QTest::newRow("other conditions") << QList<double>{1.5e6, 5, 0.3, 120, -2, 4, 1}
                                      << QStringList{"VISC 1500000", "N 5", "MACH 0.3", "ITER 120"}
                                      << QStringList{"ASEQ 0 4 1", "INIT", "ASEQ -1 -2 -1"};
    QTest::newRow("all above zero") << QList<double>{200000, 9, 0, 50, 2, 10, 1} << QStringList{}
                                    << QStringList{"ASEQ 2 10 1"};
    QTest::newRow("from zero") << QList<double>{200000, 9, 0, 50, 0, 8, 2} << QStringList{}
                               << QStringList{"ASEQ 0 8 2"};
    // A climb of a single angle is sent as ALFA. Here -1 is the grid angle nearest zero, so the
    // climb is ALFA -1, followed by the descent from -2 to -6.
    QTest::newRow("all below zero") << QList<double>{200000, 9, 0, 50, -6, -1, 1} << QStringList{}
                                    << QStringList{"ALFA -1", "INIT", "ASEQ -2 -6 -1"};
    // The grid runs -5.3, -4.3, … up to 2.7; 3.7 would pass 3. -0.3 is the grid angle nearest
    // zero, so the climb runs from -0.3 to 2.7 and the descent from -1.3.
    QTest::newRow("zero off the grid") << QList<double>{200000, 9, 0, 50, -5.3, 3, 1} << QStringList{}
                                       << QStringList{"ASEQ -0.3 2.7 1", "INIT", "ASEQ -1.3 -5.3 -1"};
}

void TestXfoilRun::commands()
{
    QFETCH(QList<double>, conditions);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, sweep);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("commands.txt"));
    // With no per-angle answers the script only logs, answering each angle with a good row.
    const QString xfoil = StandInXfoil::write(dir.path(), StandInXfoil::answering({}, log));
    XfoilConditions c;
    if (!conditions.isEmpty()) {
        c.reynolds = conditions[0];
        c.ncrit = conditions[1];
        c.mach = conditions[2];
        c.iterations = int(conditions[3]);
        c.alphaFrom = conditions[4];
        c.alphaTo = conditions[5];
        c.alphaStep = conditions[6];
    }
    const XfoilResult r = XfoilRun::compute(QStringLiteral("NACA 2412"), naca2412(), c, standInSettings(xfoil));

    const QStringList lines = readText(log).split(QLatin1Char('\n'));
    QVERIFY2(lines.size() > 10, qPrintable(lines.join(QLatin1Char('\n'))));
    // The fixed opening, in this exact order: setup lines, a blank, loading profil.dat, paneling,
    // then OPER.
    QCOMPARE(lines.mid(0, 6), (QStringList{"PLOP", "G F", "", "LOAD profil.dat", "PANE", "OPER"}));
    // Setting lines are only checked for presence, not position; "all above zero" and the rows
    // after it check none.
    for (const QString& s : settings)
        QVERIFY2(lines.contains(s), qPrintable(s));
    // Ncrit is set in VPAR, which a blank line leaves.
    const qsizetype vpar = lines.indexOf(QStringLiteral("VPAR"));
    QVERIFY(vpar > 0 && lines[vpar + 1].startsWith(QStringLiteral("N ")) && lines[vpar + 2].isEmpty());
    const qsizetype pacc = lines.indexOf(QStringLiteral("PACC"));
    // The blank after the polar file name answers XFoil's prompt for a dump file.
    QCOMPARE(lines.mid(pacc, 3), (QStringList{"PACC", "polaire-1.txt", ""}));
    // The sequence a builder would type, read as XFoil answers it; then out of OPER and QUIT.
    QCOMPARE(lines.mid(pacc + 3, sweep.size()), sweep);
    // The last empty piece comes from the newline after QUIT.
    QCOMPARE(lines.mid(pacc + 3 + sweep.size()), (QStringList{"", "QUIT", ""}));
    // The stand-in's polar file is written for Re 200 000, Ncrit 9, Mach 0 only.
    const bool itsConditions = c.reynolds == 200000 && c.ncrit == 9 && c.mach == 0;
    QCOMPARE(r.ok(), itsConditions);
    if (itsConditions)
        QCOMPARE(r.polar.points.size(), c.requestedPoints());
}

// How the run gets XFoil's whole answer when some angles go wrong: a stand-in that loops, fails
// or converges on nonsense at the angles given; the sweep is -6° to 16° by 0.5°.
void TestXfoilRun::hardAngles_data()
{
    QTest::addColumn<QList<StandInXfoil::Angle>>("angles");
    QTest::addColumn<QList<double>>("missing");  // angles without a point in the polar
    QTest::addColumn<int>("rejected");           // by the physical checks
    QTest::addColumn<QStringList>("inOrder");    // commands XFoil gets, in this order
    QTest::addColumn<QStringList>("never");      // commands XFoil never gets

    const QByteArray fails = "failed";
    const QStringList sequence{"ASEQ 0 16 0.5", "INIT", "ASEQ -0.5 -6 -0.5", "", "QUIT"};
    // With a 300 ms CPU limit per angle, the looping script is stopped at 3. A second XFoil with
    // its own polar file resumes at 2.5 and climbs from 3.5. Angle 3 is left missing, and no third
    // XFoil or retry file appears.
    QTest::newRow("loops on one angle")
        << QList<StandInXfoil::Angle>{{"3", "while :; do :; done"}} << QList<double>{3} << 0
        // A new XFoil, with a polar file of its own, starts from the last converged angle and
        // goes on at the next.
        << QStringList{"ASEQ 0 16 0.5", "PACC", "polaire-2.txt", "", "ALFA 2.5", "ASEQ 3.5 16 0.5", "INIT",
                       "ASEQ -0.5 -6 -0.5"}
        << QStringList{"polaire-3.txt", "reprise-3.txt"};
    // A second XFoil tries the angle again once the sequence is over: it converges an angle, then
    // from a fresh boundary layer walks from the converged neighbour by half steps.
    QTest::newRow("fails once, converges from its neighbour")
        << QList<StandInXfoil::Angle>{{"4.5", "if [ -e once ]; then row; else touch once; " + fails + "; fi"}}
        << QList<double>{} << 0
        << sequence + QStringList{"PACC", "reprise-2.txt", "", "ALFA 0", "INIT", "ALFA 4", "ALFA 4.25", "ALFA 4.5"}
        << QStringList{"reprise-3.txt"};
    // The retry of 7 goes 6.5, 6.75, 7 and fails again, so 7 is missing.
    QTest::newRow("fails for good")
        << QList<StandInXfoil::Angle>{{"7", fails}} << QList<double>{7} << 0
        << sequence + QStringList{"reprise-2.txt", "ALFA 0", "INIT", "ALFA 6.5", "ALFA 6.75", "ALFA 7"}
        << QStringList{};
    // At the first angle there is no stepped approach: only INIT, then ALFA 0.
    QTest::newRow("fails at the first angle: tried again cold")
        << QList<StandInXfoil::Angle>{{"0", fails}} << QList<double>{0} << 0
        << sequence + QStringList{"reprise-2.txt", "", "INIT", "ALFA 0"} << QStringList{"ALFA -0.25"};
    // Both failed angles are retried in the same second XFoil, with INIT between them. That is why
    // no third retry file appears.
    QTest::newRow("two failures, one XFoil for the retries")
        << QList<StandInXfoil::Angle>{{"2", fails}, {"9", fails}} << QList<double>{2, 9} << 0
        << sequence + QStringList{"reprise-2.txt", "ALFA 0", "INIT", "ALFA 1.5", "ALFA 1.75", "ALFA 2", "INIT",
                                  "ALFA 8.5", "ALFA 8.75", "ALFA 9"}
        << QStringList{"reprise-3.txt"};
    // XFoil halts the sequence; past the first failure the neighbours failed too: not tried again.
    QTest::newRow("stalls")
        << QList<StandInXfoil::Angle>{{"1[0-9]*", fails}}
        << QList<double>{10, 10.5, 11, 11.5, 12, 12.5, 13, 13.5, 14, 14.5, 15, 15.5, 16} << 0
        << sequence + QStringList{"reprise-2.txt", "ALFA 0", "INIT", "ALFA 9.5", "ALFA 9.75", "ALFA 10"}
        << QStringList{"ALFA 10.5", "ALFA 12"};
    // A row with drag 0.003 converges but is refused by the checks. One point is rejected, and
    // only one PACC appears because no retry XFoil starts.
    QTest::newRow("drag under the laminar friction")
        << QList<StandInXfoil::Angle>{{"2", "row 0.003"}} << QList<double>{2} << 1 << sequence
        << QStringList{"PACC"};
    QTest::newRow("a leap of lift")
        << QList<StandInXfoil::Angle>{
               {"5.5", "put '   5.500   1.9000   0.02000   0.00300  -0.0450   0.6000   0.9000  10.0000 150.0000'"}}
        << QList<double>{5.5} << 1 << sequence << QStringList{"PACC"};
    QTest::newRow("transition off the chord")
        << QList<StandInXfoil::Angle>{
               {"-2", "put '  -2.000   0.0000   0.01000   0.00300  -0.0520   1.2000   0.9000  10.0000 150.0000'"}}
        << QList<double>{-2} << 1 << sequence << QStringList{"PACC"};
    // The asterisks are how Fortran fills a field that overflows its width; the row must be
    // refused, not misread.
    QTest::newRow("a value overflowing its column")
        << QList<StandInXfoil::Angle>{
               {"6", "put '   6.000   0.6000********* 0.00300  -0.0450   0.6000   0.9000  10.0000 150.0000'"}}
        << QList<double>{6} << 1 << sequence << QStringList{"PACC"};
}

void TestXfoilRun::hardAngles()
{
    QFETCH(QList<StandInXfoil::Angle>, angles);
    QFETCH(QList<double>, missing);
    QFETCH(int, rejected);
    QFETCH(QStringList, inOrder);
    QFETCH(QStringList, never);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("commands.txt"));
    // Each row's answers are fed to the script, which logs every command it gets.
    XfoilSettings settings = standInSettings(StandInXfoil::write(dir.path(), StandInXfoil::answering(angles, log)));
    // A short CPU limit per angle lets the looping row end quickly.
    settings.angleCpuLimitMs = 300;
    const XfoilConditions c;
    const XfoilResult r = XfoilRun::compute(QStringLiteral("NACA 2412"), naca2412(), c, settings);
    QVERIFY2(r.ok(), qPrintable(r.error));

    // Default conditions run from -6 to 16 by 0.5. The polar must hold every one of those angles
    // except the missing ones, in ascending order.
    QList<double> expected;
    for (double a : c.alphas())
        if (!missing.contains(a))
            expected << a;
    QList<double> got;
    for (const PolarPoint& p : r.polar.points)
        got << p.alpha;
    QCOMPARE(got, expected);
    QCOMPARE(r.polar.rejectedPoints, rejected);
    QCOMPARE(r.polar.rejections.size(), rejected);
    QCOMPARE(r.characteristics, characteristics(r.polar.points));
    for (const PolarPoint& p : r.polar.points)
        QVERIFY(p.cx > 0.0059 && p.cz < 1);

    const QStringList lines = readText(log).split(QLatin1Char('\n'));
    qsizetype at = 0;
    // Each command is searched for from just after the previous match. Commands may have other
    // lines between them but must come in this order.
    for (const QString& command : inOrder) {
        at = lines.indexOf(command, at);
        QVERIFY2(at >= 0, qPrintable(command));
        ++at;
    }
    for (const QString& command : never)
        QVERIFY2(lines.count(command) == (command == QLatin1String("PACC") ? 1 : 0), qPrintable(command));

}

// The Selig file XFoil loads: a name line it takes for a name, a chord from 0 to 1.
void TestXfoilRun::profileFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QString>("nameLine");

    // The run must turn the given chord back into 0 to 1. For example, with scale 150 and offset
    // (20, 5), each point p was given as p·150 + (20, 5) and must load back as p.
    QTest::newRow("unit chord kept") << "NACA 2412" << 1.0 << QPointF() << "NACA 2412";
    QTest::newRow("chord in millimetres") << "NACA 2412" << 150.0 << QPointF(20, 5) << "NACA 2412";
    QTest::newRow("chord in percent") << "NACA 2412" << 100.0 << QPointF() << "NACA 2412";
    // A name that could be read as coordinates or as a comment gets "Profil " in front. A line
    // break becomes a space, and an empty name becomes "Profil".
    QTest::newRow("name XFoil would read as coordinates") << "1 2" << 1.0 << QPointF() << "Profil 1 2";
    QTest::newRow("name XFoil would read as a comment") << "# essai" << 1.0 << QPointF() << "Profil # essai";
    QTest::newRow("name on two lines") << "Aile\nvolante" << 1.0 << QPointF() << "Aile volante";
    QTest::newRow("accented name") << "Épure modifiée" << 1.0 << QPointF() << "Épure modifiée";
    QTest::newRow("no name") << "" << 1.0 << QPointF() << "Profil";
}

void TestXfoilRun::profileFile()
{
    QFETCH(QString, name);
    QFETCH(double, scale);
    QFETCH(QPointF, offset);
    QFETCH(QString, nameLine);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("loaded.dat"));
    // The script copies profil.dat out before the run's files are gone. It writes no polar, so the
    // run fails; only the copied file is checked.
    const QString xfoil = StandInXfoil::write(dir.path(), "cp profil.dat '" + copy.toUtf8() + "'\n");
    const QVector<QPointF> unit = naca2412();
    QVector<QPointF> given;
    for (const QPointF& p : unit)
        given.append(p * scale + offset);
    XfoilRun::compute(name, given, XfoilConditions{}, standInSettings(xfoil));

    QString written;
    const QVector<QPointF> loaded = readSelig(copy, &written);
    QCOMPARE(written, nameLine);
    QCOMPARE(loaded.size(), unit.size());
    for (int i = 0; i < unit.size(); ++i)
        QVERIFY2(std::abs(loaded[i].x() - unit[i].x()) < 1e-9 && std::abs(loaded[i].y() - unit[i].y()) < 1e-9,
                 qPrintable(QStringLiteral("point %1").arg(i)));
}

// A stand-in writing a good polar gives its points sorted, and characteristics drawn from them.
void TestXfoilRun::standInPolar()
{
    QTemporaryDir dir;
    // Nine points fall short of the 45 requested but stay above the minimum of five, so the run
    // succeeds.
    const QByteArray text = StandInXfoil::polarText(9);
    const QString xfoil = StandInXfoil::write(dir.path(), StandInXfoil::writesPolar(text));
    XfoilConditions c;
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const XfoilResult r =
        XfoilRun::compute(QStringLiteral("NACA 2412"), naca2412(), c, standInSettings(xfoil));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(r.error.isEmpty());
    QCOMPARE(r.name, QStringLiteral("NACA 2412"));
    // The run returns the points sorted by ascending angle, whatever order the file lists them in.
    QList<PolarPoint> expected = PolarFile::parse(text)->points;
    std::sort(expected.begin(), expected.end(),
              [](const PolarPoint& a, const PolarPoint& b) { return a.alpha < b.alpha; });
    QCOMPARE(r.polar.points, expected);
    QCOMPARE(r.polar.xfoilVersion, QStringLiteral("6.99"));
    QCOMPARE(r.polar.conditions, c);
    // requestedPoints counts the angles asked for, not those returned.
    QCOMPARE(r.polar.requestedPoints, 45);
    QVERIFY(r.polar.date >= before.addSecs(-1) && r.polar.date <= QDateTime::currentDateTimeUtc());
    QCOMPARE(r.characteristics, characteristics(expected));
}

void TestXfoilRun::failures_data()
{
    QTest::addColumn<QByteArray>("standIn");
    QTest::addColumn<XfoilFailure>("failure");
    QTest::addColumn<QString>("reason");

    using StandInXfoil::polarText;
    using StandInXfoil::writesPolar;
    // Each reason is checked after the prefix "Profil « NACA 2412 » : " that failures() adds.
    QTest::newRow("hangs") << QByteArray("exec sleep 30\n") << XfoilFailure::TimeLimit
                           << "XFoil n'a pas fini en 1 s et a été arrêté.";
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n") << XfoilFailure::Crashed
                             << "XFoil s'est arrêté anormalement (signal 11).";
    // A good polar followed by a non-zero exit status still counts as a crash.
    QTest::newRow("ends with an error status")
        << writesPolar(polarText(20)) + "exit 2\n"
        << XfoilFailure::Crashed << "XFoil s'est arrêté anormalement (code de sortie 2).";
    QTest::newRow("prints garbage, writes no polar")
        << QByteArray("echo '%#@!'\n") << XfoilFailure::Unreadable << "XFoil n'a pas écrit de polaire.";
    QTest::newRow("could not load the profile")
        << QByteArray("echo ' PANGEN: Buffer airfoil not available.'\n") << XfoilFailure::Unreadable
        << "XFoil n'a pas pu lire ses coordonnées.";
    QTest::newRow("writes a garbage polar")
        << StandInXfoil::FindPolar + "echo '%#@! 1 2 3' > \"$polar\"\n"
        << XfoilFailure::Unreadable << "la polaire écrite par XFoil est illisible.";
    // The header gives Re 0.1 e 6 where 200 000 was asked, so the polar is refused.
    QTest::newRow("polar of other conditions")
        << writesPolar(polarText(20, " Mach =   0.000     Re =     0.100 e 6     Ncrit =   9.000  9.000"))
        << XfoilFailure::Unreadable << "la polaire écrite par XFoil n'est pas pour les conditions demandées.";
    // 4 of 45 angles is below the minimum of 5, and so is a polar with no point at all.
    QTest::newRow("too few points")
        << writesPolar(polarText(4)) << XfoilFailure::TooFewPoints
        << "XFoil n'a convergé qu'en 4 incidence(s) sur 45, il en faut au moins 5.";
    QTest::newRow("no point at all")
        << writesPolar(polarText(0)) << XfoilFailure::TooFewPoints
        << "XFoil n'a convergé qu'en 0 incidence(s) sur 45, il en faut au moins 5.";
}

// Every failure gives its reason and nothing else: no points, no characteristics.
void TestXfoilRun::failures()
{
    QFETCH(QByteArray, standIn);
    QFETCH(XfoilFailure, failure);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString xfoil = StandInXfoil::write(dir.path(), standIn);
    XfoilConditions c;
    // A one-second limit makes the hanging row end in about a second. The whole call must take
    // under 5 s.
    c.timeLimitSeconds = 1;
    QElapsedTimer clock;
    clock.start();
    const XfoilResult r =
        XfoilRun::compute(QStringLiteral("NACA 2412"), naca2412(), c, standInSettings(xfoil));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(r.failure, failure);
    QVERIFY(!r.ok());
    QCOMPARE(r.error, QStringLiteral("Profil « NACA 2412 » : ") + reason);
    QCOMPARE(r.name, QStringLiteral("NACA 2412"));
    QVERIFY(r.polar.points.isEmpty());
    QVERIFY(r.polar.xfoilVersion.isEmpty());
    // requestedPoints stays 0 on failure, even though 45 angles were asked.
    QCOMPARE(r.polar.requestedPoints, 0);
    QCOMPARE(r.characteristics, Characteristics{});
}

// Failures found before any child is started still end from the event loop.
void TestXfoilRun::refusedBeforeStarting_data()
{
    QTest::addColumn<QString>("xfoil");   // "-": the PATH is emptied and no path set
    QTest::addColumn<int>("pointCount");  // of NACA 2412's, from the first
    QTest::addColumn<QPointF>("changed"); // put in place of the first point when not null
    QTest::addColumn<double>("step");
    QTest::addColumn<XfoilFailure>("failure");
    QTest::addColumn<QString>("reason");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // "-" clears the path and points PATH at an empty folder. "" gets a script that writes a good
    // polar, so only the points or the conditions can cause the refusal.
    QTest::newRow("no xfoil on the PATH") << "-" << 35 << QPointF() << 0.5 << XfoilFailure::Missing
                                          << "XFoil est introuvable : installez le paquet Debian xfoil.";
    QTest::newRow("no xfoil at the path set")
        << "/nulle/part/xfoil" << 35 << QPointF() << 0.5 << XfoilFailure::Missing
        << "XFoil est introuvable à l'emplacement /nulle/part/xfoil.";
    // The file gets a shebang line but is created without the execute bit. The reason is checked
    // only as a prefix, since text may follow it.
    QTest::newRow("xfoil that cannot run") << "not-executable" << 35 << QPointF() << 0.5
                                           << XfoilFailure::NotStarted << "XFoil n'a pas pu être lancé";
    QTest::newRow("too few points") << "" << 9 << QPointF() << 0.5 << XfoilFailure::BadProfile
                                    << "il a 9 point(s), il en faut au moins 10 pour calculer une polaire.";
    QTest::newRow("coordinate not a number") << "" << 35 << QPointF(nan, 0) << 0.5 << XfoilFailure::BadProfile
                                             << "une de ses coordonnées n'est pas un nombre.";
    // -1 sets every x to 0.5, so the points have no extent along the chord.
    QTest::newRow("no chord") << "" << -1 << QPointF() << 0.5 << XfoilFailure::BadProfile
                              << "il n'a pas de corde (tous ses points ont le même x).";
    QTest::newRow("step of zero")
        << "" << 35 << QPointF() << 0.0 << XfoilFailure::BadConditions
        << "conditions de calcul refusées : la plage d'incidences ou son pas n'est pas "
           "utilisable.";
}

void TestXfoilRun::refusedBeforeStarting()
{
    QFETCH(QString, xfoil);
    QFETCH(int, pointCount);
    QFETCH(QPointF, changed);
    QFETCH(double, step);
    QFETCH(XfoilFailure, failure);
    QFETCH(QString, reason);

    QVector<QPointF> points = naca2412();
    if (pointCount < 0) {
        for (QPointF& p : points)
            p.setX(0.5);
    } else {
        points.resize(pointCount);
    }
    if (!changed.isNull())
        points[0] = changed;
    XfoilConditions c;
    c.alphaStep = step;
    QTemporaryDir dir;
    XfoilSettings settings = standInSettings(xfoil);
    // PATH is swapped only around start() and restored right after. The lookup must therefore
    // happen inside start().
    const QByteArray path = qgetenv("PATH");
    if (xfoil == QLatin1String("-")) {
        settings.xfoilPath.clear();
        qputenv("PATH", dir.path().toUtf8());
    } else if (xfoil == QLatin1String("not-executable")) {
        settings.xfoilPath = dir.filePath(QStringLiteral("xfoil"));
        QFile f(settings.xfoilPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    } else if (xfoil.isEmpty()) {
        settings.xfoilPath =
            StandInXfoil::write(dir.path(), StandInXfoil::writesPolar(StandInXfoil::polarText(20)));
    }

    XfoilRun run(QStringLiteral("NACA 2412"), points, c, settings);
    QSignalSpy finished(&run, &XfoilRun::finished);
    run.start();
    qputenv("PATH", path);
    // Nothing may be emitted from inside start(); finished arrives only once wait() runs the event
    // loop.
    QCOMPARE(finished.count(), 0);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.count(), 1);
    const XfoilResult r = run.result();
    QCOMPARE(r.failure, failure);
    QVERIFY2(r.error.startsWith(QStringLiteral("Profil « NACA 2412 » : ") + reason), qPrintable(r.error));
    QVERIFY(r.polar.points.isEmpty());
    QCOMPARE(r.characteristics, Characteristics{});
    QVERIFY(!run.isRunning());
}

void TestXfoilRun::realXfoil_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<double>>("conditions"); // Re, Ncrit, Mach, from, to, step
    QTest::addColumn<QStringList>("sweep");

    // The standard row matches XfoilConditions' defaults, so its sweep is the one checked in
    // commands().
    const QList<double> standard{200000, 9, 0, -6, 16, 0.5};
    const QStringList standardSweep{"ASEQ 0 16 0.5", "INIT", "ASEQ -0.5 -6 -0.5"};
    QTest::newRow("NACA 2412") << "naca2412.dat" << 1.0 << standard << standardSweep;
    QTest::newRow("Clark Y") << "clarky.dat" << 1.0 << standard << standardSweep;
    QTest::newRow("E387") << "e387.dat" << 1.0 << standard << standardSweep;
    QTest::newRow("SD7037") << "sd7037.dat" << 1.0 << standard << standardSweep;
    QTest::newRow("RG15") << "rg15.dat" << 1.0 << standard << standardSweep;
    QTest::newRow("E403") << "e403.dat" << 1.0 << standard << standardSweep;
    QTest::newRow("N6H15") << "n6h15.dat" << 1.0 << standard << standardSweep;
    QTest::newRow("FX73CL1152") << "fx73cl1152.dat" << 1.0 << standard << standardSweep;
    QTest::newRow("NACA 67-1215") << "naca671215.dat" << 1.0 << standard << standardSweep;
    QTest::newRow("NACA 2412 given in millimetres") << "naca2412.dat" << 150.0 << standard << standardSweep;
    // -4 to 10 by 1 climbs from 0 to 10 and descends from -1 to -4.
    QTest::newRow("Clark Y, Re 100000, Ncrit 7, Mach 0.1, by 1°")
        << "clarky.dat" << 1.0 << QList<double>{100000, 7, 0.1, -4, 10, 1}
        << QStringList{"ASEQ 0 10 1", "INIT", "ASEQ -1 -4 -1"};
}

// The engine's polar is XFoil's own, point for point, and its characteristics are the ones read
// off XFoil's polar file.
void TestXfoilRun::realXfoil()
{
    const QString xfoil = QStandardPaths::findExecutable(QStringLiteral("xfoil"));
    if (xfoil.isEmpty())
        QSKIP("xfoil is not installed");
    QFETCH(QString, file);
    QFETCH(double, scale);
    QFETCH(QList<double>, conditions);
    QFETCH(QStringList, sweep);
    XfoilConditions c;
    c.reynolds = conditions[0];
    c.ncrit = conditions[1];
    c.mach = conditions[2];
    c.alphaFrom = conditions[3];
    c.alphaTo = conditions[4];
    c.alphaStep = conditions[5];

    QString name;
    QVector<QPointF> points = readSelig(Data + file, &name);
    // The run gets points scaled by 150 and shifted by (20, 5), while the hand run reads the file
    // unchanged. Equal polars show the run scales the points back.
    if (scale != 1)
        for (QPointF& p : points)
            p = p * scale + QPointF(20, 5);
    XfoilSettings settings;
    settings.preloadPath = QStringLiteral(PROFILS_XFOIL_PRELOAD);
    QElapsedTimer clock;
    clock.start();
    const XfoilResult r = XfoilRun::compute(name, points, c, settings);
    qInfo("%s: %lld ms, %lld of %d angles", qPrintable(name), static_cast<long long>(clock.elapsed()),
          static_cast<long long>(r.polar.points.size()), c.requestedPoints());
    QVERIFY2(r.ok(), qPrintable(r.error));

    // The hand run walks the same sweep in one XFoil, without the retries, and must still reach
    // the minimum point count.
    const XfoilByHand::Polar hand = XfoilByHand::run(xfoil, Data + file, c, sweep);
    QVERIFY(hand.points.size() >= c.minimumPoints);
    QCOMPARE(r.polar.xfoilVersion, hand.version);
    QCOMPARE(r.polar.requestedPoints, c.requestedPoints());
    QCOMPARE(r.polar.conditions, c);

    // Every point of the sequence by hand, and the angles the retries brought back.
    const int same = XfoilByHand::samePath(r.polar.points, hand.points);
    QVERIFY2(same == hand.points.size(), qPrintable(XfoilByHand::lastDifference()));
    qInfo("%d angles as by hand, %lld by hand in all, %lld in the run", same,
          static_cast<long long>(hand.points.size()), static_cast<long long>(r.polar.points.size()));

    // The stored characteristics are those read off XFoil's own points by hand: every point of
    // the run, which holds the sequence's and the angles it took again.
    QCOMPARE(r.characteristics, XfoilByHand::readOff(r.polar.points));
    // And against the sequence by hand alone: the same value, unless the run's is read at an
    // angle the sequence did not converge on (then better: higher lift, finer, less drag).
    const Characteristics handValues = XfoilByHand::readOff(hand.points);
    const Characteristics& got = r.characteristics;
    // Finds the angle of the run's point with lift cz and, when cx is not negative, the drag test
    // shown too. It gives NaN when no point matches.
    const auto angleOf = [&](double cz, double cx) {
        for (const PolarPoint& p : r.polar.points)
            if (p.cz == cz && (cx < 0 || std::abs(10000 * p.cx - cx) < 0.05))
                return p.alpha;
        return std::nan("");
    };
    // Both sides must have the value or both lack it. Values equal within a relative 1e-9 pass.
    // Otherwise the run's value must come from an angle the hand sequence has no point at, and
    // differ in the better direction: better is +1 for higher, -1 for lower.
    const auto check = [&](const char* field, std::optional<double> mine, std::optional<double> theirs,
                           double cz, double cx, int better) {
        QVERIFY2(mine.has_value() == theirs.has_value(), field);
        if (!mine || std::abs(*mine - *theirs) <= 1e-9 * std::max(1.0, std::abs(*theirs)))
            return;
        QVERIFY2(!XfoilByHand::at(hand.points, angleOf(cz, cx)), field);
        QVERIFY2(better * (*mine - *theirs) > 0, field);
    };
    // Lift alone locates Czmax, hence cx = -1. Cxmin must be lower, so better is -1.
    check("Czmax", got.czmax, handValues.czmax, *got.czmax, -1, 1);
    check("Fmax", got.fmax, handValues.fmax, *got.czAtFmax, *got.cxAtFmax, 1);
    check("Cxmin", got.cxmin, handValues.cxmin, *got.czAtCxmin, *got.cxmin, -1);
    // Only the presence of the angle is compared; cm0 is compared only when both runs give the
    // same angle.
    QCOMPARE(got.alpha.has_value(), handValues.alpha.has_value());
    if (got.alpha == handValues.alpha)
        QCOMPARE(got.cm0, handValues.cm0);
}

// Without the preload library XFoil traps a floating-point error partway through the sweep.
void TestXfoilRun::realXfoilWithoutPreload()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xfoil")).isEmpty())
        QSKIP("xfoil is not installed");
    XfoilSettings settings;
    // The path does not exist, so XFoil runs without the preload library. A crash is expected,
    // with an error that names the library.
    settings.preloadPath = QStringLiteral("/nulle/part/libprofils_xfoil_preload.so");
    const XfoilResult r =
        XfoilRun::compute(QStringLiteral("NACA 2412"), naca2412(), XfoilConditions{}, settings);
    QCOMPARE(r.failure, XfoilFailure::Crashed);
    QVERIFY2(r.error.contains(QStringLiteral("sans la bibliothèque profils_xfoil_preload")),
             qPrintable(r.error));
    QVERIFY(r.polar.points.isEmpty());
}

QTEST_GUILESS_MAIN(TestXfoilRun)
#include "tst_xfoilrun.moc"
