/*
 * Runs profils-cli and profils as separate processes in an environment with no display, and checks
 * what each run prints and the status it ends with. answers() takes one data row per command line.
 * It checks the exact exit status, how the standard output begins, fragments that must appear
 * anywhere in it, and how the error output begins. manualPageTellsEveryOption() collects every
 * option and command that the general help prints, and checks that each one appears in the
 * installed manual page. Both tests get their environment from withoutDisplay() and share its
 * single runtime folder.
 */
#include "RunProgram.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// What profils-cli and profils say of themselves, as a user's shell sees it: the help and the
// version on the standard output with status 0, a wrong command line named on the error output
// with status 2; profils answering without a display; the manual page telling every option.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void manualPageTellsEveryOption();
};

namespace {

// The environment of a shell without any display: no X, no Wayland, no platform chosen. A
// session's runtime folder, as a login gives one (Qt would warn on the error output without it).
QProcessEnvironment withoutDisplay()
{
    // This is static so every call reuses one folder that lives until the test program ends. A
    // local QTemporaryDir would delete the folder on return, and XDG_RUNTIME_DIR would then name a
    // folder that no longer exists.
    static QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The three variables are removed rather than emptied, so a program that needs a display has
    // none to find. profils therefore has to answer --help and --version before it opens any
    // window.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return env;
}

// The build supplies these values. The profils --version row and the manual page's header are both
// compared against Version.
const QString Cli = QStringLiteral(PROFILS_CLI);
const QString Gui = QStringLiteral(PROFILS_GUI);
const QString Version = QStringLiteral(PROFILS_VERSION);

} // namespace

void TestCommandLine::answers_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outStart"); // the standard output begins with it ("" : empty)
    // Each string must appear somewhere in the standard output, in any order.
    QTest::addColumn<QStringList>("outHolds");
    QTest::addColumn<QString>("errStart"); // the error output begins with it ("" : empty)

    // These are the fourteen commands. The general help must hold a "profils-cli NAME " line for
    // each one, and the trailing space means a longer name that starts with NAME does not count.
    const QStringList commands = {"new",      "remeasure", "figures", "import", "export",
                                  "template", "recover",   "analyse", "rank",   "shipped-polars",
                                  "modify",   "ribs",      "foam",    "help"};
    QStringList usageLines;
    for (const QString& c : commands)
        usageLines.append(QStringLiteral("profils-cli %1 ").arg(c));

    // "--help", "-h" and "help" must all give the same general usage, beginning with the new
    // command's line, on the standard output with empty error output.
    QTest::newRow("--help") << Cli << QStringList{"--help"} << 0 << "Usage: profils-cli new " << usageLines
                            << "";
    QTest::newRow("-h") << Cli << QStringList{"-h"} << 0 << "Usage: profils-cli new " << usageLines << "";
    QTest::newRow("help") << Cli << QStringList{"help"} << 0 << "Usage: profils-cli new " << usageLines << "";
    QTest::newRow("help analyse") << Cli << QStringList{"help", "analyse"} << 0
                                  << "Usage: profils-cli analyse [--collection DIR]"
                                  << QStringList{"--time-limit S",
                                                 "  analyse   computes the profiles' polars", "Exit status"}
                                  << "";
    // --help given after other options of a command still prints that command's usage with status
    // 0, and the --re value before it does not cause an error.
    QTest::newRow("analyse --help") << Cli << QStringList{"analyse", "--re", "100000", "--help"} << 0
                                    << "Usage: profils-cli analyse [--collection DIR]"
                                    << QStringList{"--replace"} << "";
    QTest::newRow("help ribs") << Cli << QStringList{"help", "ribs"} << 0 << "Usage: profils-cli ribs "
                               << QStringList{"OUT-1.svg"} << "";
    QTest::newRow("--version") << Cli << QStringList{"--version"} << 0
                               << QStringLiteral("profils-cli (Profils) %1\n").arg(Version) << QStringList{}
                               << "";
    // For a wrong command line the standard output stays empty, and the error output names the
    // fault and then shows the usage.
    QTest::newRow("unknown option") << Cli << QStringList{"--frobnicate"} << 2 << "" << QStringList{}
                                    << "Option inconnue : --frobnicate\nUsage: profils-cli";
    QTest::newRow("unknown command") << Cli << QStringList{"frobnicate"} << 2 << "" << QStringList{}
                                     << "Commande inconnue : frobnicate\nUsage: profils-cli";
    // Only the message line is checked here, not what follows it.
    QTest::newRow("help of no command") << Cli << QStringList{"help", "frobnicate"} << 2 << ""
                                        << QStringList{} << "Commande inconnue : frobnicate\n";
    QTest::newRow("unknown option of template")
        << Cli << QStringList{"template", "NACA0012", "--chord", "200", "--shiny", "out.pdf"} << 2 << ""
        << QStringList{} << "Option inconnue : --shiny\nUsage: profils-cli";
    QTest::newRow("unknown option of import") << Cli << QStringList{"import", "--shiny", "a.dat"} << 2 << ""
                                              << QStringList{} << "Option inconnue : --shiny\n";
    QTest::newRow("unknown option of foam") << Cli << QStringList{"foam", "--shiny", "a", "b", "c"} << 2 << ""
                                            << QStringList{} << "Option inconnue : --shiny\n";
    QTest::newRow("unknown option of shipped-polars") << Cli << QStringList{"shipped-polars", "--shiny"} << 2
                                                      << "" << QStringList{} << "Option inconnue : --shiny\n";
    // With no command at all, the usage goes to the error output with status 2 instead of 0.
    QTest::newRow("no command") << Cli << QStringList{} << 2 << "" << QStringList{}
                                << "Usage: profils-cli new ";
    QTest::newRow("profils --version") << Gui << QStringList{"--version"} << 0
                                       << QStringLiteral("Profils %1\n").arg(Version) << QStringList{} << "";
    QTest::newRow("profils --help") << Gui << QStringList{"--help"} << 0 << "Usage: profils [FOLDER"
                                    << QStringList{"profils --help | --version", "profils-cli"} << "";
}

void TestCommandLine::answers()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, outStart);
    QFETCH(QStringList, outHolds);
    QFETCH(QString, errStart);
    // Each row gets a fresh environment, but all rows share the same runtime folder.
    const ProgramRun run = runToEnd(program, args, withoutDisplay(), 20000);
    // On failure the message shows the status, then both outputs, so the reason can be read from
    // the test log.
    QVERIFY2(run.exitCode == status,
             qPrintable(QStringLiteral("status %1\n%2%3").arg(run.exitCode).arg(run.out, run.err)));
    // Every string starts with "", so an empty expected start is checked as a fully empty output
    // instead.
    if (outStart.isEmpty())
        QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
    else
        QVERIFY2(run.out.startsWith(outStart), qPrintable(run.out));
    for (const QString& part : outHolds)
        QVERIFY2(run.out.contains(part), qPrintable(part));
    // The same rule applies to the error output.
    if (errStart.isEmpty())
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    else
        QVERIFY2(run.err.startsWith(errStart), qPrintable(run.err));
}

// Every option and command the help gives is in the manual page installed with the package, and
// the page carries the program's version.
void TestCommandLine::manualPageTellsEveryOption()
{
    QFile page(QStringLiteral(PROFILS_CLI_MAN));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    // The page's roff escapes the hyphens of options: "\-\-chord".
    const QString manual =
        QString::fromUtf8(page.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // The first line is the roff title header with the version. If Version were 1.2, the page
    // would have to begin with .TH PROFILS-CLI 1 "" "Profils 1.2".
    QVERIFY(manual.startsWith(QStringLiteral(".TH PROFILS-CLI 1 \"\" \"Profils %1\"").arg(Version)));

    const ProgramRun help = runToEnd(Cli, {"--help"}, withoutDisplay(), 20000);
    QCOMPARE(help.exitCode, 0);
    QSet<QString> told;
    // This matches "--" followed by a lowercase letter, then letters and hyphens, so "--time-limit
    // S" yields "--time-limit". The set removes the duplicates that come from options shared by
    // several commands.
    const QRegularExpression option(QStringLiteral("(--[a-z][a-z-]*)"));
    for (auto m = option.globalMatch(help.out); m.hasNext();)
        told.insert(m.next().captured(1));
    // This captures the word after every "profils-cli ", including help itself. The list may hold
    // the same command more than once.
    const QRegularExpression command(QStringLiteral("profils-cli ([a-z][a-z-]*)"));
    QStringList commands;
    for (auto m = command.globalMatch(help.out); m.hasNext();)
        commands.append(m.next().captured(1));
    // These lower bounds catch a help text in which the patterns find almost nothing, which would
    // let both loops below pass without checking anything. The failure message lists the options
    // that were found.
    QVERIFY2(told.size() > 30 && commands.size() >= 14, qPrintable(QStringList(told.values()).join(' ')));
    for (const QString& o : std::as_const(told))
        QVERIFY2(manual.contains(o), qPrintable(o));
    // Every command except help must have a section heading in the page that begins with .SS
    // "NAME.
    for (const QString& c : std::as_const(commands)) {
        if (c != QLatin1String("help"))
            QVERIFY2(manual.contains(QStringLiteral(".SS \"%1").arg(c)), qPrintable(c));
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
