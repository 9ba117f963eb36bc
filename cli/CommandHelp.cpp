/*
 * Holds the table of commands, each with its syntax and description lines, built once on first
 * use. From that table it builds the full usage text and the help of a single command. Both
 * replace the seven-space indent of the first syntax line with "Usage: " and then append the
 * shared exit-status notes. The remaining functions write a French error line to err and return
 * status 2.
 */
#include "CommandHelp.h"

#include "AnalyseCommand.h"
#include "CollectionCommands.h"
#include "FoamCommand.h"
#include "ModifyCommand.h"
#include "ReynoldsCommands.h"
#include "RibsCommand.h"

namespace CommandHelp {

namespace {

// Seven spaces, the width of "Usage: ", so continuation lines of a syntax line up under the first.
constexpr auto Indent = "       "; // under "Usage: "

QString withUsage(const QString& syntax)
{
    // Only the indent of the first line is removed: "       profils-cli new DIR\n" becomes "Usage:
    // profils-cli new DIR\n", and later lines keep their indent.
    return QStringLiteral("Usage: ") + syntax.mid(QString::fromLatin1(Indent).size());
}

// What every command shares, after the paragraphs.
QString notes(bool withDir)
{
    // The DIR line comes first and is included only when withDir is true; the exit-status lines
    // are always included.
    return QString(withDir ? QStringLiteral("  DIR defaults to the working folder.\n") : QString()) +
           QStringLiteral("Exit status 0 when done, 1 when refused or failed, 2 for a wrong command line.\n"
                          "Exit status 3: the collection was found damaged (SQLite's corrupt, not a "
                          "database, input-output\n"
                          "or disk-full errors), at opening or at any later step; nothing was written to it "
                          "after that.\n");
}

} // namespace

const QList<Command>& commands()
{
    // A function-local static, built on the first call and returned unchanged afterwards. Its
    // order is the order in which usage() lists the commands.
    static const QList<Command> list = {
        {QStringLiteral("new"), QStringLiteral("       profils-cli new [--no-figures] DIR\n"),
         QStringLiteral(
             "  new DIR   writes a collection DIR/Profils.mdb (refused when one exists): the NACA sections,\n"
             "            the reserved profile and the sections shipped with the program, saying which\n"
             "            were left out and why, and their XFoil polars (data/characteristics.txt at Re "
             "200000,\n"
             "            data/polars/re-N.txt at the other Reynolds numbers) unless\n"
             "            --no-figures\n")},
        {QStringLiteral("remeasure"), QStringLiteral("       profils-cli remeasure [--collection DIR]\n"),
         remeasureUsage()},
        {QStringLiteral("figures"),
         QStringLiteral("       profils-cli figures [--collection DIR] [--re N] [--ncrit N] FILE\n"),
         figuresUsage()},
        {QStringLiteral("import"),
         QStringLiteral("       profils-cli import [--collection DIR] [--skip-existing] FILE...\n"),
         QStringLiteral(
             "  import    reads airfoil files (Selig or Lednicer .dat), one profile each; a name\n"
             "            already in the collection gets a number: \"NAME (2)\"; one line per file as\n"
             "            soon as it is stored or refused. --skip-existing leaves out a file whose\n"
             "            profile, name and points, is already there, so a cut-short import can be rerun\n")},
        {QStringLiteral("export"), QStringLiteral("       profils-cli export [--collection DIR] NAME FILE\n"),
         QStringLiteral("  export    writes the profile NAME to FILE in the Selig format\n")},
        {QStringLiteral("template"),
         QStringLiteral(
             "       profils-cli template [--collection DIR] NAME --chord MM [--format pdf|svg|dxf]\n"
             "                   [--paper A4|A3|Letter] [--portrait|--landscape] [--base] [--frame] FILE\n"),
         QStringLiteral(
             "  template  writes the full-size rib template of NAME for a chord in millimetres (up to\n"
             "            5000): PDF pages (A4 across unless told), or SVG or DXF R12 in one piece;\n"
             "            the format follows FILE's suffix unless --format says it\n")},
        {QStringLiteral("recover"), QStringLiteral("       profils-cli recover DAMAGED.mdb NEWDIR\n"),
         QStringLiteral(
             "  recover   writes NEWDIR/Profils.mdb with every profile of the damaged collection DAMAGED\n"
             "            whose points and characteristics can still be read whole (SQLite's .recover when\n"
             "            the sqlite3 shell has it, otherwise table by table), listing the others as lost;\n"
             "            DAMAGED is only read, from a copy; exit status 1 when a profile was lost or rows\n"
             "            could not be read\n")},
        {QStringLiteral("analyse"), analyseUsage(),
         QStringLiteral(
             "  analyse   computes the profiles' polars with XFoil (Re 200000, Ncrit 9, alpha -6 to 16 by\n"
             "            0.5 unless told; XFoil stopped after 60 s a profile unless --time-limit) and "
             "stores\n"
             "            them with their characteristics; values typed in\n"
             "            the collection are kept unless --replace; exit status 1 when one failed\n")},
        {QStringLiteral("rank"), rankSyntax(), rankUsage()},
        {QStringLiteral("shipped-polars"), shippedPolarsSyntax(), shippedPolarsUsage()},
        {QStringLiteral("modify"), modifySyntax(), modifyUsage()},
        {QStringLiteral("ribs"), ribsSyntax(), ribsUsage()},
        {QStringLiteral("foam"), foamSyntax(), foamUsage()},
        {QStringLiteral("help"), QStringLiteral("       profils-cli help [COMMAND]\n"),
         QStringLiteral(
             "  help      this help, or that of COMMAND alone (also: profils-cli COMMAND --help)\n")},
    };
    return list;
}

QString usage()
{
    // All syntax lines are gathered first, then all descriptions, so the full usage shows every
    // syntax before any paragraph.
    QString syntax, paragraphs;
    for (const Command& c : commands()) {
        syntax += c.syntax;
        paragraphs += c.description;
    }
    // Added after the loop, so only the full usage gets this line.
    syntax += QStringLiteral("       profils-cli --help | --version\n");
    return withUsage(syntax) + paragraphs + notes(true);
}

std::optional<QString> usageOf(const QString& command)
{
    for (const Command& c : commands()) {
        // The DIR note is chosen by a substring match on "DIR" in the syntax.
        if (c.name == command)
            return withUsage(c.syntax) + c.description + notes(c.syntax.contains(QLatin1String("DIR")));
    }
    // An unknown command name gives nullopt, and the caller decides what to say.
    return std::nullopt;
}

QString version()
{
    // PROFILS_VERSION is joined by literal concatenation, so it must expand to a string literal.
    return QStringLiteral("profils-cli (Profils) " PROFILS_VERSION);
}

int unknownOption(QTextStream& err, const QString& option)
{
    err << "Option inconnue : " << option << "\n";
    return 2;
}

int unknownCommand(QTextStream& err, const QString& command)
{
    err << "Commande inconnue : " << command << "\n";
    return 2;
}

// Only arguments starting with '-' that are not in known are reported, and only the first of them.
// With args ["x", "--foo"] and known ["--collection"], it writes "Option inconnue : --foo".
int wrongArguments(QTextStream& err, const QStringList& args, const QStringList& known)
{
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('-')) && !known.contains(a))
            return unknownOption(err, a);
    }
    // With no unknown option found, status 2 is returned and nothing is written.
    return 2;
}

} // namespace CommandHelp
