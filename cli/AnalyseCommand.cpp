/*
 * Runs the analyse command: it parses the arguments, checks the conditions and that XFoil is
 * present, then opens the collection and turns the chosen names into XFoil jobs. The jobs run in
 * an XfoilBatch inside a local event loop that quits on the batch's finished signal. Each result
 * is stored by the resultReady handler, which counts done, failed and kept profiles and redraws a
 * progress line shown only on a terminal. A summary line follows, and the exit status comes from
 * the failure count.
 */
#include "AnalyseCommand.h"

#include "Analysis.h"
#include "CollectionCheck.h"
#include "Database.h"
#include "DbError.h"
#include "ProfileStore.h"
#include "Schema.h"
#include "XfoilBatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

struct Options
{
    QString dir = QDir::currentPath();
    XfoilConditions conditions;
    int jobs = 0;
    bool replace = false;
    bool all = false;
    bool missing = false; // of all, those without computed characteristics
    QStringList names;
};

// nullopt, the reason written, when the command is not one.
std::optional<Options> parse(const QStringList& args, QTextStream& err)
{
    Options o;
    // Reads the count values that follow args[i]. For "--alpha -6 16 0.5" at i, count 3 needs
    // indices i+1 to i+3. On success i is left on the last value, so the loop's ++i moves past it.
    const auto valueOf = [&](int& i, int count) -> std::optional<QList<double>> {
        if (i + count >= args.size()) {
            err << "Option " << args[i] << " : valeur manquante.\n";
            return std::nullopt;
        }
        QList<double> values;
        for (int k = 1; k <= count; ++k) {
            const std::optional<double> v = number(args[i + k]);
            if (!v) {
                err << "Option " << args[i] << " : « " << args[i + k] << " » n'est pas un nombre.\n";
                return std::nullopt;
            }
            values.append(*v);
        }
        i += count;
        return values;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Without a following value, "--collection" falls through to the "--" branch and is
        // reported as an unknown option.
        if (a == QLatin1String("--collection") && i + 1 < args.size()) {
            o.dir = args[++i];
        } else if (a == QLatin1String("--re") || a == QLatin1String("--ncrit") ||
                   a == QLatin1String("--jobs") || a == QLatin1String("--time-limit")) {
            const auto v = valueOf(i, 1);
            if (!v)
                return std::nullopt;
            // --jobs and --time-limit are truncated toward zero by int(), so 2.9 gives 2.
            if (a == QLatin1String("--re"))
                o.conditions.reynolds = v->first();
            else if (a == QLatin1String("--ncrit"))
                o.conditions.ncrit = v->first();
            else if (a == QLatin1String("--jobs"))
                o.jobs = int(v->first());
            else
                o.conditions.timeLimitSeconds = int(v->first());
        } else if (a == QLatin1String("--alpha")) {
            const auto v = valueOf(i, 3);
            if (!v)
                return std::nullopt;
            o.conditions.alphaFrom = (*v)[0];
            o.conditions.alphaTo = (*v)[1];
            o.conditions.alphaStep = (*v)[2];
        } else if (a == QLatin1String("--replace")) {
            o.replace = true;
        } else if (a == QLatin1String("--all")) {
            o.all = true;
        } else if (a == QLatin1String("--missing")) {
            // --missing implies --all.
            o.all = o.missing = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "Option inconnue : " << a << "\n";
            return std::nullopt;
        } else {
            o.names.append(a);
        }
    }
    // Exactly one of a selection flag or a list of names is required. Giving both is refused, and
    // so is giving neither.
    if (o.all == !o.names.isEmpty()) {
        err << "Donnez --all, --missing ou les noms des profils à calculer.\n";
        return std::nullopt;
    }
    return o;
}

} // namespace

QString analyseUsage()
{
    return QStringLiteral(
        "       profils-cli analyse [--collection DIR] [--re N] [--ncrit N] [--alpha FROM TO STEP]\n"
        "                   [--jobs N] [--time-limit S] [--replace] (--all | --missing | NAME...)\n");
}

int analyseProfiles(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const std::optional<Options> options = parse(args, err);
    if (!options)
        return 2;
    const Options& o = *options;
    // Conditions that give a reason are refused with status 2, the same as a wrong command line.
    if (const QString why = o.conditions.invalidReason(); !why.isEmpty()) {
        err << "Conditions refusées : " << why << ".\n";
        return 2;
    }

    // Said once, not once a profile.
    if (const QString missing = Analysis::xfoilMissing(); !missing.isEmpty()) {
        err << missing << " Aucun profil n'a été calculé.\n";
        return 1;
    }

    QSqlDatabase db;
    QList<XfoilJob> jobs;
    QStringList refused;
    try {
        db = Database::open(QDir(o.dir).filePath(QLatin1String(Schema::FileName)));
        // A read-only collection is refused before any XFoil work starts.
        if (Database::isReadOnly(db)) {
            err << "Refusé : la collection " << Database::fileOf(db)
                << " est en lecture seule : aucun profil n'a été calculé.\n";
            return 1;
        }
        QStringList names =
            o.all ? Analysis::profileNames(db,
                                           o.missing ? Analysis::Selection::WithoutCharacteristics
                                                     : Analysis::Selection::All,
                                           o.conditions)
                  : QStringList();
        // Each given name is checked before any job is made. The first one not found ends the
        // command with status 1.
        for (const QString& name : o.names) {
            if (!ProfileStore::exists(db, name)) {
                err << "Profil introuvable : " << name << "\n";
                return 1;
            }
            names.append(name);
        }
        // A list for the refused outlines is passed only under --all; named profiles pass a null
        // pointer.
        jobs = Analysis::jobs(db, names, o.all ? &refused : nullptr);
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }

    // The progress line is for a person watching; piped output gets the summary lines only.
    const bool terminal = ::isatty(::fileno(stdout)) == 1;
    XfoilBatch batch;
    batch.setConditions(o.conditions);
    XfoilSettings settings;
    settings.jobs = o.jobs;
    batch.setSettings(settings);

    // Profiles whose outline cannot be used are said first, and count as failed.
    for (const QString& line : std::as_const(refused))
        err << line << "\n";
    // Refused profiles count as both done and failed from the start, so the progress and the
    // summary include them.
    int done = int(refused.size()), failed = int(refused.size()), kept = 0;
    const int total = int(jobs.size() + refused.size());
    QElapsedTimer clock;
    clock.start();
    bool lineShown = false;
    // "\r\033[K" moves the cursor to the start of the line and erases it, so the next result line
    // replaces the progress line instead of following it.
    const auto clearLine = [&] {
        if (lineShown) {
            out << "\r\033[K";
            lineShown = false;
        }
    };
    const auto showProgress = [&] {
        // Nothing is drawn when output is not a terminal or when every profile is done, so no
        // stale "n/n" line is left behind.
        if (!terminal || done >= total)
            return;
        clearLine();
        out << "Analyse : " << done << "/" << total;
        const QString left = Analysis::timeLeft(clock.elapsed(), done, total);
        if (!left.isEmpty())
            out << ", encore " << left;
        out.flush();
        lineShown = true;
    };
    // Called once per result. Successes go to out and failures to err, and out is flushed before
    // err is written so that both streams appear in order on a shared terminal.
    QObject::connect(&batch, &XfoilBatch::resultReady, [&](int, const XfoilResult& result) {
        const Analysis::Report report = Analysis::store(db, result, o.replace);
        ++done;
        clearLine();
        if (report.ok) {
            out << report.line << "\n";
            if (!report.outcome.keptFields.isEmpty())
                ++kept;
        } else {
            out.flush();
            err << report.line << "\n";
            err.flush();
            ++failed;
        }
        out.flush();
        showProgress();
    });
    // Redraws the progress every second, so the time left keeps updating between results.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, showProgress);
    QEventLoop loop;
    QObject::connect(&batch, &XfoilBatch::finished, &loop, &QEventLoop::quit);
    batch.start(jobs);
    showProgress();
    tick.start(1000);
    // With no jobs the loop is skipped, and the command goes straight to the summary.
    if (!jobs.isEmpty())
        loop.exec();
    tick.stop();
    clearLine();

    // For example, 8 jobs with one failure plus 2 refused outlines give total 10, done 10 and
    // failed 3, so the line reads "7 profil(s) calculé(s) sur 10, 3 en échec".
    out << "Analyse : " << done - failed << " profil(s) calculé(s) sur " << total;
    if (failed > 0)
        out << ", " << failed << " en échec";
    if (kept > 0)
        out << ", " << kept << " dont les valeurs saisies sont gardées (--replace pour les remplacer)";
    out << " en " << QString::number(clock.elapsed() / 1000.0, 'f', 1) << " s.\n";
    out.flush();
    // Refused outlines count as failures here too.
    return failed > 0 ? 1 : 0;
}
