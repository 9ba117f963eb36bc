// profils-cli: the companion command line of Profils.

#include "AirfoilExchange.h"
#include "AnalyseCommand.h"
#include "CollectionCheck.h"
#include "CollectionCommands.h"
#include "CommandHelp.h"
#include "CommandWords.h"
#include "Damage.h"
#include "Database.h"
#include "DbError.h"
#include "FoamCommand.h"
#include "ModifyCommand.h"
#include "PageOptions.h"
#include "PrintedTemplate.h"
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

// After a wrong command line: the whole usage on the error output.
int usage(QTextStream& err)
{
    err << CommandHelp::usage();
    return 2;
}

// Creates a collection in dir. It makes the folder and its parents and refuses an existing
// collection file. It then fills a new file from the shipped data folder, with figures unless
// --no-figures was given. Status 0 when created, 1 on any refusal or database error.
int newCollection(const QString& dir, bool figures, QTextStream& out, QTextStream& err)
{
    // mkpath also succeeds when the folder already exists, so an existing folder is accepted; only
    // the collection file inside it is checked next.
    if (!QDir().mkpath(dir)) {
        err << "Impossible de créer le dossier " << dir << "\n";
        return 1;
    }
    const QString path = QDir(dir).filePath(QLatin1String(Schema::FileName));
    // Checked before anything is written, so an existing collection is never overwritten.
    if (QFileInfo::exists(path)) {
        err << "Refusé : " << path << " existe déjà.\n";
        return 1;
    }
    const QString data = ShippedSections::dataFolder();
    StarterCollection::Written written;
    try {
        // With --no-figures a null loader is passed instead of the shipped figures loader.
        written = StarterCollection::write(path, data, figures ? shippedFiguresLoader() : nullptr);
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
    // Shown absolute with the platform's separators, so a relative dir still tells where the file
    // is.
    out << "Collection créée : " << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) << "\n";
    // What the starter collection wrote is reported on out and err; the status stays 0 whatever
    // the report says.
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
    // Only references are kept: both streams must outlive the listener, as run's streams do.
    CommandLineImport(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}
    // Never stops the import, so every file is read.
    bool progress(int, int, const QString&) override { return true; }
    AirfoilExchange::Decision existing(const QString&, const QString&) override
    {
        // Every clash is answered with FreeName and no name, so the store picks the numbered name.
        // Retries after a name taken meanwhile get the same answer.
        return {AirfoilExchange::Decision::Kind::FreeName, {}};
    }
    void reported(const AirfoilExchange::Result& r) override
    {
        using AirfoilExchange::Outcome;
        // Imported and already stored files go to out; refused, skipped and unread ones go to err.
        QTextStream& stream = r.outcome == Outcome::Imported || r.outcome == Outcome::AlreadyStored ? m_out : m_err;
        stream << r.line << "\n";
        // Flushed at once, so each file's line is out before the next file is read.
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
    // Without the option the working folder is used. The option is only taken as the first two
    // words; anywhere else it stays in args as an ordinary word.
    QString dir = QDir::currentPath();
    if (args.size() >= 2 && args[0] == QLatin1String("--collection")) {
        dir = args[1];
        args = args.mid(2);
    }
    // The collection file is Schema::FileName inside the chosen folder.
    return QDir(dir).filePath(QLatin1String(Schema::FileName));
}

int importFiles(QStringList args, QTextStream& out, QTextStream& err)
{
    QString dir = QDir::currentPath();
    bool skipStored = false;
    // Every word starting with -- before the first file must be an option, in any order. An
    // unknown one, or --collection without a value, gives the usage with status 2.
    while (!args.isEmpty() && args[0].startsWith(QLatin1String("--"))) {
        if (args[0] == QLatin1String("--skip-existing")) {
            skipStored = true;
            args.removeFirst();
        } else if (args[0] == QLatin1String("--collection") && args.size() >= 2) {
            dir = args[1];
            args = args.mid(2);
        } else {
            CommandHelp::unknownOption(err, args[0]);
            return usage(err);
        }
    }
    // No file at all is a wrong command line.
    if (args.isEmpty())
        return usage(err);
    // A collection that cannot be opened is said once, for the collection, before any file.
    try {
        // Opened inside the try, so a collection that cannot be opened is reported once as a
        // DbError.
        const QSqlDatabase db = Database::open(QDir(dir).filePath(QLatin1String(Schema::FileName)));
        // A read-only collection is refused before any file is read, so no file gets a refusal
        // line of its own.
        if (Database::isReadOnly(db)) {
            err << "Refusé : la collection " << Database::fileOf(db)
                << " est en lecture seule : aucun fichier n'a été importé.\n";
            return 1;
        }
        // Schema objects the program ignores are only noted on err; the import goes on.
        const QStringList ignored = Database::ignoredSchemaObjects(db);
        if (!ignored.isEmpty())
            err << CollectionCheck::ignoredNotice(Database::fileOf(db), ignored) << "\n";
        // Flushed so the notices come before the per-file lines, which the listener writes and
        // flushes as it goes.
        err.flush();
        CommandLineImport listener(out, err);
        const QList<AirfoilExchange::Result> results = AirfoilExchange::importFiles(db, args, listener, skipStored);
        // Status 1 when any file was refused, skipped or left unread; files already stored count
        // as done.
        return AirfoilExchange::allImported(results) ? 0 : 1;
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

int exportProfile(QStringList args, QTextStream& out, QTextStream& err)
{
    // --collection is taken off first; what remains must be exactly NAME and PATH.
    const QString collection = takeCollection(args);
    if (args.size() != 2) {
        CommandHelp::wrongArguments(err, args, {});
        return usage(err);
    }
    try {
        // Opening the collection inside the try reports a failure to open it like any other
        // DbError.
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
    QString chordText;
    PageOptions page;
    bool base = false, frame = false;
    // Called back by words.read for a word it does not take itself. It says whether it took the
    // word, found the value missing, or leaves the word to others. For --chord it moves i past the
    // value it reads.
    const auto templateOption = [&](const QStringList& line, int& i) {
        const QString& a = line[i];
        if (a == QLatin1String("--chord")) {
            // --chord as the last word has no value.
            if (i + 1 >= line.size())
                return CommandWords::Own::MissingValue;
            chordText = line[++i];
        } else if (a == QLatin1String("--base")) {
            base = true;
        } else if (a == QLatin1String("--frame")) {
            frame = true;
        } else {
            return CommandWords::Own::NotOurs;
        }
        return CommandWords::Own::Taken;
    };
    CommandWords words;
    // writeTemplate is not in run's withUsage table, so it turns 2 into the usage itself; other
    // statuses pass up.
    if (const int status = words.read(args, err, &page, templateOption))
        return status == 2 ? usage(err) : status;
    // chordText stays null when --chord never appeared, which makes the chord a required option.
    if (words.files.size() != 2 || chordText.isNull())
        return usage(err);
    const QString& name = words.files[0];
    const QString& path = words.files[1];

    bool isNumber = false;
    const double chord = chordText.trimmed().toDouble(&isNumber);
    if (!isNumber) {
        err << "Corde refusée : « " << chordText << " » n'est pas un nombre de millimètres.\n";
        return 1;
    }
    try {
        const QSqlDatabase db = Database::open(words.collection());
        // The chord's range is checked by checkChord, which throws TemplateError, caught below;
        // opening the collection comes first, so its errors are said before any chord refusal.
        TemplateLayout::checkChord(chord);
        // An unknown name is refused with its own message before any page is laid out.
        if (!ProfileStore::exists(db, name)) {
            err << "Profil introuvable : " << name << "\n";
            return 1;
        }
        TemplateOptions options;
        options.upright = page.upright;
        options.base = base;
        options.frame = frame;
        // Orientation and the --base and --frame flags travel in TemplateOptions; the paper is
        // passed on its own.
        const TemplateLayout layout = templatePages(name, ProfileStore::points(db, name), chord, page.paper, options);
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
        // The summary always goes to out, then one line per lost item.
        const Recovery::Report report = Recovery::recover(damaged, newDir);
        out << Recovery::summary(report) << "\n";
        for (const QString& line : report.lost)
            out << "Perdu : " << line << "\n";
        // Status 1 when anything was lost or some rows could not be read, even though the recovery
        // wrote its output.
        return report.lost.isEmpty() && !report.rowsUnread ? 0 : 1;
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

// Dispatches on the first word. Help and version answer on out with status 0, and new and recover
// check their own argument counts. The withUsage commands leave the usage to run. Import, export,
// analyse and template pass their statuses up unchanged.
int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // What the program says of itself goes to the standard output, with status 0.
    if (args.isEmpty())
        return usage(err);
    const QString& command = args[0];
    // "help" alone prints the whole usage; "help CMD" goes to the per-command help below.
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        (command == QLatin1String("help") && args.size() == 1)) {
        out << CommandHelp::usage();
        return 0;
    }
    if (command == QLatin1String("--version")) {
        out << CommandHelp::version() << "\n";
        return 0;
    }
    // For "help CMD" the asked command is the second word; for "CMD ... --help" it is CMD itself.
    const QString asked = command == QLatin1String("help") ? args.value(1) : command;
    // --help anywhere after the command wins over every other argument. Asking about an unknown
    // command names it, then prints the whole usage with status 2.
    if (command == QLatin1String("help") || args.mid(1).contains(QLatin1String("--help"))) {
        if (const std::optional<QString> help = CommandHelp::usageOf(asked)) {
            out << *help;
            return 0;
        }
        CommandHelp::unknownCommand(err, asked);
        return usage(err);
    }

    // "new DIR" writes figures, "new --no-figures DIR" does not; the option is only taken before
    // DIR.
    if (command == QLatin1String("new")) {
        if (args.size() == 2)
            return newCollection(args[1], true, out, err);
        if (args.size() == 3 && args[1] == QLatin1String("--no-figures"))
            return newCollection(args[2], false, out, err);
        CommandHelp::wrongArguments(err, args.mid(1), {QStringLiteral("--no-figures")});
        return usage(err);
    }
    if (command == QLatin1String("recover")) {
        if (args.size() == 3)
            return recoverCollection(args[1], args[2], out, err);
        CommandHelp::wrongArguments(err, args.mid(1), {});
        return usage(err);
    }
    // The commands that return 2 for a wrong command line, the usage following what they said.
    using Command = int (*)(QStringList, QTextStream&, QTextStream&);
    // Lambdas adapt each handler to the one pointer signature; the static table is built once.
    static const std::pair<const char*, Command> withUsage[] = {
        {"figures", [](QStringList a, QTextStream& o, QTextStream& e) { return writeFigures(a, o, e); }},
        {"remeasure", [](QStringList a, QTextStream& o, QTextStream& e) { return remeasureProfiles(a, o, e); }},
        {"rank", [](QStringList a, QTextStream& o, QTextStream& e) { return rankProfiles(a, o, e); }},
        {"shipped-polars", [](QStringList a, QTextStream& o, QTextStream& e) { return addShippedPolars(a, o, e); }},
        {"ribs", [](QStringList a, QTextStream& o, QTextStream& e) { return writeRibs(a, o, e); }},
        {"foam", [](QStringList a, QTextStream& o, QTextStream& e) { return writeFoamCore(a, o, e); }},
        {"modify", [](QStringList a, QTextStream& o, QTextStream& e) { return modifyProfile(a, o, e); }},
    };
    for (const auto& [name, handler] : withUsage) {
        if (command == QLatin1String(name)) {
            const int status = handler(args.mid(1), out, err);
            return status == 2 ? usage(err) : status;
        }
    }
    if (command == QLatin1String("import"))
        return importFiles(args.mid(1), out, err);
    if (command == QLatin1String("export"))
        return exportProfile(args.mid(1), out, err);
    if (command == QLatin1String("analyse"))
        return analyseProfiles(args.mid(1), out, err);
    if (command == QLatin1String("template"))
        return writeTemplate(args.mid(1), out, err);
    // A first word starting with '-' is named as an unknown option, any other as an unknown
    // command.
    if (command.startsWith(QLatin1Char('-')))
        CommandHelp::unknownOption(err, command);
    else
        CommandHelp::unknownCommand(err, command);
    return usage(err);
}

} // namespace

int main(int argc, char* argv[])
{
    // Templates and rib sheets are drawn with fonts, which want a GUI application; it shows no
    // window.
    std::unique_ptr<QCoreApplication> app;
    // argv is checked before Qt takes it, so only template and ribs get a GUI application; every
    // other command runs without a display platform.
    if (argc > 1 && (std::strcmp(argv[1], "template") == 0 || std::strcmp(argv[1], "ribs") == 0)) {
        // Set before the QGuiApplication is built, since the platform is chosen during its
        // construction; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout), err(stderr);
    // The program name is dropped; the words come decoded as QStrings from Qt's argument list.
    const int status = run(QCoreApplication::arguments().mid(1), out, err);
    // Damage met at any step has a status of its own, whatever the command made of it (the
    // recovery reads a damaged file on purpose).
    const bool recovering = argc > 1 && std::strcmp(argv[1], "recover") == 0;
    // Read after the command has run, so damage met by any command replaces its status, even 0;
    // only recover keeps its own status.
    return Damage::metAny() && !recovering ? Damage::ExitStatus : status;
}
