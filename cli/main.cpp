// profils-cli: the companion command line of Profils.

#include "AirfoilExchange.h"
#include "AnalyseCommand.h"
#include "CollectionCheck.h"
#include "CollectionCommands.h"
#include "Damage.h"
#include "Database.h"
#include "DbError.h"
#include "FoamCommand.h"
#include "ModifyCommand.h"
#include "PageOptions.h"
#include "ProfileStore.h"
#include "Recovery.h"
#include "ReynoldsCommands.h"
#include "RibsCommand.h"
#include "Schema.h"
#include "StarterCollection.h"
#include "TemplateFiles.h"
#include "TemplateLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstring>
#include <memory>

namespace {

int usage(QTextStream& err)
{
    err << "Usage: profils-cli new [--no-figures] DIR\n"
           "       profils-cli remeasure [--collection DIR]\n"
           "       profils-cli figures [--collection DIR] [--re N] [--ncrit N] FILE\n"
           "       profils-cli import [--collection DIR] [--skip-existing] FILE...\n"
           "       profils-cli export [--collection DIR] NAME FILE\n"
           "       profils-cli template [--collection DIR] NAME --chord MM [--format pdf|svg|dxf]\n"
           "                   [--paper A4|A3|Letter] [--portrait|--landscape] [--base] [--frame] FILE\n"
           "       profils-cli recover DAMAGED.mdb NEWDIR\n"
        << analyseUsage() << reynoldsUsage() << modifySyntax() << ribsSyntax() << foamSyntax()
        << "  new DIR   writes a collection DIR/Profils.mdb (refused when one exists): the NACA sections,\n"
           "            the reserved profile and the sections shipped with the program, saying which\n"
           "            were left out and why, and their XFoil polars (data/characteristics.txt at Re 200000,\n"
           "            data/polars/re-N.txt at the other Reynolds numbers) unless\n"
           "            --no-figures\n"
           "  import    reads airfoil files (Selig or Lednicer .dat), one profile each; a name\n"
           "            already in the collection gets a number: \"NAME (2)\"; one line per file as\n"
           "            soon as it is stored or refused. --skip-existing leaves out a file whose\n"
           "            profile, name and points, is already there, so a cut-short import can be rerun\n"
           "  export    writes the profile NAME to FILE in the Selig format\n"
           "  template  writes the full-size rib template of NAME for a chord in millimetres (up to\n"
           "            5000): PDF pages (A4 across unless told), or SVG or DXF R12 in one piece;\n"
           "            the format follows FILE's suffix unless --format says it\n"
           "  analyse   computes the profiles' polars with XFoil (Re 200000, Ncrit 9, alpha -6 to 16 by\n"
           "            0.5 unless told; XFoil stopped after 60 s a profile unless --time-limit) and stores\n"
           "            them with their characteristics; values typed in\n"
           "            the collection are kept unless --replace; exit status 1 when one failed\n"
        << "  recover   writes NEWDIR/Profils.mdb with every profile of the damaged collection DAMAGED\n"
           "            whose points and characteristics can still be read whole (SQLite's .recover when\n"
           "            the sqlite3 shell has it, otherwise table by table), listing the others as lost;\n"
           "            DAMAGED is only read, from a copy; exit status 1 when a profile was lost or rows\n"
           "            could not be read\n"
        << reynoldsHelp() << remeasureUsage() << figuresUsage() << modifyUsage()
        << ribsUsage() << foamUsage() << "  DIR defaults to the working folder.\n"
           "Exit status 3: the collection was found damaged (SQLite's corrupt, not a database, input-output\n"
           "or disk-full errors), at opening or at any later step; nothing was written to it after that.\n";
    return 2;
}

int newCollection(const QString& dir, bool figures, QTextStream& out, QTextStream& err)
{
    if (!QDir().mkpath(dir)) {
        err << "Impossible de créer le dossier " << dir << "\n";
        return 1;
    }
    const QString path = QDir(dir).filePath(QLatin1String(Schema::FileName));
    if (QFileInfo::exists(path)) {
        err << "Refusé : " << path << " existe déjà.\n";
        return 1;
    }
    const QString data = ShippedSections::dataFolder();
    StarterCollection::Written written;
    try {
        written = StarterCollection::write(path, data, figures ? shippedFiguresLoader() : nullptr);
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
    out << "Collection créée : " << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) << "\n";
    reportNewCollection(written, data, out, err);
    return 0;
}

// On the command line nobody is asked: a profile whose name is already in the collection is
// imported under the first free name "name (2)", "name (3)"..., chosen as it is stored, and its
// line says so. Each file's line is written as soon as the file is stored or refused, so that an
// import cut short has told what it stored.
class CommandLineImport : public AirfoilExchange::Listener
{
public:
    CommandLineImport(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}
    bool progress(int, int, const QString&) override { return true; }
    AirfoilExchange::Decision existing(const QString&, const QString&) override
    {
        return {AirfoilExchange::Decision::Kind::FreeName, {}};
    }
    void reported(const AirfoilExchange::Result& r) override
    {
        using AirfoilExchange::Outcome;
        QTextStream& stream = r.outcome == Outcome::Imported || r.outcome == Outcome::AlreadyStored ? m_out : m_err;
        stream << r.line << "\n";
        stream.flush();
    }

private:
    QTextStream& m_out;
    QTextStream& m_err;
};

// Takes "--collection DIR" off the front of args; the collection file of DIR, or of the working
// folder.
QString takeCollection(QStringList& args)
{
    QString dir = QDir::currentPath();
    if (args.size() >= 2 && args[0] == QLatin1String("--collection")) {
        dir = args[1];
        args = args.mid(2);
    }
    return QDir(dir).filePath(QLatin1String(Schema::FileName));
}

int importFiles(QStringList args, QTextStream& out, QTextStream& err)
{
    QString dir = QDir::currentPath();
    bool skipStored = false;
    while (!args.isEmpty() && args[0].startsWith(QLatin1String("--"))) {
        if (args[0] == QLatin1String("--skip-existing")) {
            skipStored = true;
            args.removeFirst();
        } else if (args[0] == QLatin1String("--collection") && args.size() >= 2) {
            dir = args[1];
            args = args.mid(2);
        } else {
            return usage(err);
        }
    }
    if (args.isEmpty())
        return usage(err);
    // A collection that cannot be opened is said once, for the collection, before any file.
    try {
        const QSqlDatabase db = Database::open(QDir(dir).filePath(QLatin1String(Schema::FileName)));
        if (Database::isReadOnly(db)) {
            err << "Refusé : la collection " << Database::fileOf(db)
                << " est en lecture seule : aucun fichier n'a été importé.\n";
            return 1;
        }
        const QStringList ignored = Database::ignoredSchemaObjects(db);
        if (!ignored.isEmpty())
            err << CollectionCheck::ignoredNotice(Database::fileOf(db), ignored) << "\n";
        err.flush();
        CommandLineImport listener(out, err);
        const QList<AirfoilExchange::Result> results = AirfoilExchange::importFiles(db, args, listener, skipStored);
        return AirfoilExchange::allImported(results) ? 0 : 1;
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

int exportProfile(QStringList args, QTextStream& out, QTextStream& err)
{
    const QString collection = takeCollection(args);
    if (args.size() != 2)
        return usage(err);
    try {
        out << AirfoilExchange::exportProfile(Database::open(collection), args[0], args[1]) << "\n";
        return 0;
    } catch (const DbError& e) {
        err << e.message() << "\n";
    } catch (const AirfoilFile::Error& e) {
        err << e.message() << "\n";
    }
    return 1;
}

int writeTemplate(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString dir = QDir::currentPath();
    QString chordText;
    PageOptions page;
    bool base = false, frame = false;
    QStringList names;
    for (int i = 0; i < args.size(); ++i) {
        switch (page.read(args, i, err)) {
        case PageOptions::Read::Taken:
            continue;
        case PageOptions::Read::Refused:
            return 1;
        case PageOptions::Read::MissingValue:
            return usage(err);
        case PageOptions::Read::NotOurs:
            break;
        }
        const QString& a = args[i];
        const bool valued = a == QLatin1String("--collection") || a == QLatin1String("--chord");
        if (valued && i + 1 >= args.size())
            return usage(err);
        if (a == QLatin1String("--collection")) {
            dir = args[++i];
        } else if (a == QLatin1String("--chord")) {
            chordText = args[++i];
        } else if (a == QLatin1String("--base")) {
            base = true;
        } else if (a == QLatin1String("--frame")) {
            frame = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(err);
        } else {
            names.append(a);
        }
    }
    if (names.size() != 2 || chordText.isNull())
        return usage(err);
    const QString& name = names[0];
    const QString& path = names[1];

    bool isNumber = false;
    const double chord = chordText.trimmed().toDouble(&isNumber);
    if (!isNumber) {
        err << "Corde refusée : « " << chordText << " » n'est pas un nombre de millimètres.\n";
        return 1;
    }
    try {
        const QSqlDatabase db = Database::open(QDir(dir).filePath(QLatin1String(Schema::FileName)));
        TemplateLayout::checkChord(chord);
        if (!ProfileStore::exists(db, name)) {
            err << "Profil introuvable : " << name << "\n";
            return 1;
        }
        RibTemplate rib;
        rib.name = name;
        rib.points = ProfileStore::points(db, name);
        rib.chordMm = chord;
        rib.base = base;
        rib.frame = frame;
        const TemplateLayout layout(rib, page.paper, page.upright);
        out << TemplateFiles::write(layout, page.formatFor(path), path) << "\n";
        return 0;
    } catch (const TemplateError& e) {
        err << e.message() << "\n";
    } catch (const DbError& e) {
        err << e.message() << "\n";
    }
    return 1;
}

int recoverCollection(const QString& damaged, const QString& newDir, QTextStream& out, QTextStream& err)
{
    try {
        const Recovery::Report report = Recovery::recover(damaged, newDir);
        out << Recovery::summary(report) << "\n";
        for (const QString& line : report.lost)
            out << "Perdu : " << line << "\n";
        return report.lost.isEmpty() && !report.rowsUnread ? 0 : 1;
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() == 2 && args[0] == QLatin1String("new"))
        return newCollection(args[1], true, out, err);
    if (args.size() == 3 && args[0] == QLatin1String("new") && args[1] == QLatin1String("--no-figures"))
        return newCollection(args[2], false, out, err);
    if (args.size() == 3 && args[0] == QLatin1String("recover"))
        return recoverCollection(args[1], args[2], out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("figures")) {
        const int status = writeFigures(args.mid(1), out, err);
        return status == 2 ? usage(err) : status;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("remeasure")) {
        const int status = remeasureProfiles(args.mid(1), out, err);
        return status == 2 ? usage(err) : status;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("import"))
        return importFiles(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("export"))
        return exportProfile(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("rank")) {
        const int status = rankProfiles(args.mid(1), out, err);
        return status == 2 ? usage(err) : status;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("shipped-polars")) {
        const int status = addShippedPolars(args.mid(1), out, err);
        return status == 2 ? usage(err) : status;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("analyse"))
        return analyseProfiles(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("template"))
        return writeTemplate(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("ribs")) {
        const int status = writeRibs(args.mid(1), out, err);
        return status == 2 ? usage(err) : status;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("foam")) {
        const int status = writeFoamCore(args.mid(1), out, err);
        return status == 2 ? usage(err) : status;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("modify")) {
        const int status = modifyProfile(args.mid(1), out, err);
        return status == 2 ? usage(err) : status;
    }
    return usage(err);
}

} // namespace

int main(int argc, char* argv[])
{
    // Templates and rib sheets are drawn with fonts, which want a GUI application; it shows no
    // window.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && (std::strcmp(argv[1], "template") == 0 || std::strcmp(argv[1], "ribs") == 0)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout), err(stderr);
    const int status = run(QCoreApplication::arguments().mid(1), out, err);
    // Damage met at any step has a status of its own, whatever the command made of it (the
    // recovery reads a damaged file on purpose).
    const bool recovering = argc > 1 && std::strcmp(argv[1], "recover") == 0;
    return Damage::metAny() && !recovering ? Damage::ExitStatus : status;
}
