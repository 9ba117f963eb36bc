/*
 * Carries out the rank and shipped-polars commands. rank parses its words into RankOptions. It
 * then either ranks the collection's own figures in TYPE_PROFILS, or first has WorkingReynolds
 * fill a ranking table at the conditions asked for. Statements builds the ranking query, and each
 * ranked rowid is read back for its name, value and source. Doubtful values are either counted and
 * left out, or, with --all, gathered by rowid and marked. shipped-polars takes only --collection
 * and adds the shipped polars to that collection.
 */
#include "ReynoldsCommands.h"

#include "CommandHelp.h"
#include "CommandWords.h"

#include "Database.h"
#include "DbError.h"
#include "Schema.h"
#include "SearchCriteria.h"
#include "ShippedFigures.h"
#include "ShippedSections.h"
#include "Statements.h"
#include "WorkingReynolds.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace {

// The ranked options of the search window, by the names the command takes.
const QList<std::pair<QString, int>> RankedBy = {{QStringLiteral("epaisseur"), 1}, {QStringLiteral("czmax"), 2},
                                                 {QStringLiteral("fmax"), 3},      {QStringLiteral("cxmin"), 4},
                                                 {QStringLiteral("cm0"), 5},       {QStringLiteral("sink"), 6}};

// Text that is not a number is refused, and so is an infinite or NaN result, so later comparisons
// only see finite values.
std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// The parsed rank command line. option is the second member of a RankedBy pair: 3 (fmax) unless
// --by is given. top is -1 for no limit.
struct RankOptions
{
    QString dir = QDir::currentPath();
    std::optional<double> reynolds;
    std::optional<double> loading;
    std::optional<double> chord;
    int option = 3;
    std::optional<bool> descending; // unless told, the best first
    bool all = false;
    SearchCriteria criteria;
    int top = -1;

    // Fmax, Czmax and the sink factor are best when largest, Cxmin when smallest; the others
    // have no best and go from the smallest.
    bool downward() const { return descending.value_or(option == 2 || option == 3 || option == 6); }
    // Loading and chord are copied only as a pair, which parseRank already requires. Fields left
    // unset keep the defaults of Conditions.
    WorkingReynolds::Conditions conditions() const
    {
        WorkingReynolds::Conditions c;
        if (reynolds)
            c.reynolds = *reynolds;
        if (loading && chord) {
            c.loading = *loading;
            c.chordMm = *chord;
        }
        return c;
    }
};

// Returns nullopt after saying what was wrong on err, and rankProfiles then ends with 2. An option
// given twice keeps its last value.
std::optional<RankOptions> parseRank(const QStringList& args, QTextStream& err)
{
    RankOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--descending") || a == QLatin1String("--ascending")) {
            o.descending = a == QLatin1String("--descending");
            continue;
        }
        if (a == QLatin1String("--all")) {
            o.all = true;
            continue;
        }
        // Every other word must be one of these options, each taking one value. Rank takes no
        // files, so a plain word is an unexpected argument.
        static const QStringList valued = {"--collection",  "--re",          "--by",  "--thickness",     "--czmax-above",
                                           "--cxmin-below", "--top",         "--wing-loading", "--chord"};
        if (!valued.contains(a)) {
            err << (a.startsWith(QLatin1String("--")) ? "Option inconnue : " : "Argument inattendu : ") << a << "\n";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            err << "Option " << a << " : valeur manquante.\n";
            return std::nullopt;
        }
        const QString v = args[++i];
        // Returns std::nullopt so that each "return notNumber();" below ends parseRank with
        // nullopt after the message.
        const auto notNumber = [&] {
            err << "Option " << a << " : « " << v << " » n'est pas un nombre.\n";
            return std::nullopt;
        };
        if (a == QLatin1String("--collection")) {
            o.dir = v;
        } else if (a == QLatin1String("--by")) {
            // --by is matched ignoring case: "CzMax" gives 2.
            const auto found = std::find_if(RankedBy.begin(), RankedBy.end(),
                                            [&](const auto& by) { return by.first == v.toLower(); });
            if (found == RankedBy.end()) {
                err << "Option --by : « " << v << " » : czmax, fmax, cxmin, cm0, sink ou epaisseur.\n";
                return std::nullopt;
            }
            o.option = found->second;
        } else if (a == QLatin1String("--thickness")) {
            // --thickness wants exactly two numbers. "8,12" gives the range 8 to 12, while "8" or
            // "8,12,14" is refused.
            const QStringList bounds = v.split(QLatin1Char(','));
            const auto low = bounds.size() == 2 ? number(bounds[0]) : std::nullopt;
            const auto high = bounds.size() == 2 ? number(bounds[1]) : std::nullopt;
            if (!low || !high) {
                err << "Option --thickness : « " << v << " » : MIN,MAX en % de la corde.\n";
                return std::nullopt;
            }
            o.criteria.thickness = SearchCriteria::Range{*low, *high};
        } else if (a == QLatin1String("--top")) {
            // --top 0 is accepted and lists nothing. A negative count or a non-integer is refused
            // as not a number.
            bool ok = false;
            o.top = v.toInt(&ok);
            if (!ok || o.top < 0)
                return notNumber();
        } else {
            const std::optional<double> n = number(v);
            if (!n)
                return notNumber();
            if (a == QLatin1String("--re"))
                o.reynolds = *n;
            else if (a == QLatin1String("--wing-loading"))
                o.loading = *n;
            else if (a == QLatin1String("--chord"))
                o.chord = *n;
            else if (a == QLatin1String("--czmax-above"))
                o.criteria.liftAbove = *n;
            else
                o.criteria.dragBelow = *n;
        }
    }
    // Loading and chord go together. When they are given, --re is neither required nor checked by
    // invalidReason.
    if (o.loading.has_value() != o.chord.has_value()) {
        err << "Donnez la charge alaire et la corde ensemble : --wing-loading G --chord MM.\n";
        return std::nullopt;
    }
    if (o.loading) {
        if (const QString why = WorkingReynolds::invalidLoading(*o.loading, *o.chord); !why.isEmpty()) {
            err << "Options --wing-loading, --chord : " << why << ".\n";
            return std::nullopt;
        }
        return o;
    }
    // Without loading and chord, a Reynolds number is required and must pass invalidReason.
    if (!o.reynolds) {
        err << "Donnez le nombre de Reynolds (--re N), ou la charge alaire et la corde (--wing-loading G --chord MM).\n";
        return std::nullopt;
    }
    if (const QString why = WorkingReynolds::invalidReason(*o.reynolds); !why.isEmpty()) {
        err << "Option --re : " << why << ".\n";
        return std::nullopt;
    }
    return o;
}

// Builds the text of where a value comes from out of three columns starting at first: the source
// kind as an integer, then the low and high Reynolds numbers of the polars used.
QString sourceText(const QSqlQuery& q, int first, double reynolds)
{
    WorkingReynolds::Source s;
    s.kind = WorkingReynolds::Source::Kind(q.value(first).toInt());
    s.low = q.value(first + 1).toDouble();
    s.high = q.value(first + 2).toDouble();
    s.reynolds = reynolds;
    return s.text();
}

} // namespace

QString rankSyntax()
{
    return QStringLiteral(
        "       profils-cli rank [--collection DIR] (--re N | --wing-loading G --chord MM)\n"
        "                   [--by czmax|fmax|cxmin|cm0|sink|epaisseur] [--ascending|--descending] [--all]\n"
        "                   [--thickness MIN,MAX] [--czmax-above V] [--cxmin-below V] [--top N]\n");
}

QString shippedPolarsSyntax()
{
    return QStringLiteral("       profils-cli shipped-polars [--collection DIR]\n");
}

QString rankUsage()
{
    return QStringLiteral(
        "  rank      the profiles ranked by a characteristic at Re N (Fmax unless told), or along the\n"
        "            flight at a wing loading (g/dm2) and chord (mm), the best first (Fmax, Czmax and the\n"
        "            minimum-sink factor Cz^1.5/Cx from the largest, Cxmin from the smallest) unless\n"
        "            --ascending or --descending: one line each, its name, its value and where the value\n"
        "            comes from (the collection's figures at Re 200000, the polar at N, the polar made\n"
        "            between the two nearest polars, or along the flight); Cxmin in 10000 Cx, thickness in\n"
        "            % of the chord. Doubtful values (read at a polar's end or beside an angle that did\n"
        "            not converge) are left out and counted, unless --all, which ranks them marked\n"
        "            \"douteuse\" with why\n");
}

QString shippedPolarsUsage()
{
    return QStringLiteral(
        "  shipped-polars  adds the shipped polars (Re 50000 to 1000000) to a collection made before\n"
        "            them, for the profiles that are shipped sections, replacing nothing it holds\n");
}

// Parsing errors give 2. A DbError gives 1. Every other outcome, including an empty ranking, gives
// 0, with any message on err.
int rankProfiles(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const std::optional<RankOptions> options = parseRank(args, err);
    if (!options)
        return 2;
    const RankOptions& o = *options;
    try {
        const QSqlDatabase db = Database::open(QDir(o.dir).filePath(QLatin1String(Schema::FileName)));
        const WorkingReynolds::Conditions conditions = o.conditions();
        // The collection's own figures are ranked in place only when the conditions are those
        // figures and the characteristic is not the sink factor (6). Otherwise fillRankingTable
        // first computes the values into its own table.
        const bool own = conditions.isCollectionFigures() && o.option != 6;
        if (!own)
            WorkingReynolds::fillRankingTable(db, conditions, o.option);
        const QString table = own ? QStringLiteral("TYPE_PROFILS") : QLatin1String(WorkingReynolds::RankingTable);
        SearchCriteria criteria = o.criteria;
        // Doubtful values are left out unless --all. For the collection's own figures they are
        // left out only when the collection knows which ones are doubtful.
        criteria.leaveOutDoubtful = !o.all && (!own || WorkingReynolds::doubtsKnown(db));
        const Statement ranking = Statements::ranking(o.option, criteria, table, o.downward());
        QSqlQuery rows = Database::run(db, ranking.sql, ranking.values);
        // Each ranking row's first column is the rowid it is read back by. The ranked column's
        // name, taken from the statement, is the second.
        const QString ranked = ranking.columns.value(1);
        // Rows of the ranking table also carry Source, ReBas and ReHaut, which sourceText reads
        // from index 2.
        const QString read = own ? QStringLiteral("SELECT Nom, %1 FROM TYPE_PROFILS WHERE rowid = ?").arg(ranked)
                                 : QStringLiteral("SELECT Nom, %1, Source, ReBas, ReHaut FROM %2 WHERE rowid = ?")
                                       .arg(ranked, table);
        // The source text shown for values the collection itself holds, at the conditions'
        // Reynolds number.
        const QString collection =
            WorkingReynolds::Source{WorkingReynolds::Source::Collection, 0, 0, conditions.reynolds}.text();
        // Ranked with --all, the doubtful values are marked, with why.
        QSet<qint64> doubtful;
        int leftOut = 0;
        // Only aerodynamic characteristics can be doubtful. With --all the doubtful rowids are
        // gathered so they can be marked; otherwise one count of the values left out is read.
        if (Statements::isAerodynamic(o.option) && (!own || WorkingReynolds::doubtsKnown(db))) {
            const Statement rowsOf = o.all ? Statements::doubtfulRows(o.option, o.criteria, table)
                                           : Statements::doubtfulCount(o.option, o.criteria, table);
            QSqlQuery q = Database::run(db, rowsOf.sql, rowsOf.values);
            while (q.next()) {
                if (o.all)
                    doubtful.insert(q.value(0).toLongLong());
                else
                    leftOut = q.value(0).toInt();
            }
        }
        int shown = 0;
        bool any = false;
        // The thickness is the collection's at any conditions.
        const bool collectionValue = own || o.option == 1;
        // Stops after top lines when a limit was given. A rowid that no longer reads back is
        // skipped without counting.
        while ((o.top < 0 || shown < o.top) && rows.next()) {
            QSqlQuery q = Database::run(db, read, {rows.value(0)});
            if (!q.next())
                continue;
            any = true;
            // Values are printed with five significant digits: 0.0123456 as 0.012346.
            out << q.value(0).toString() << '\t' << QString::number(q.value(1).toDouble(), 'g', 5) << '\t'
                << (collectionValue ? collection : sourceText(q, 2, conditions.reynolds));
            // A doubtful value is marked with the reason WorkingReynolds gives for that profile,
            // conditions and column.
            if (doubtful.contains(rows.value(0).toLongLong()))
                out << '\t' << "douteuse : "
                    << WorkingReynolds::at(db, q.value(0).toString(), conditions).doubtOf(ranked);
            out << '\n';
            ++shown;
        }
        // --top 0 lists nothing of a ranking that has rows.
        if (!any && o.top == 0)
            any = rows.next();
        // When every value is doubtful and left out, that is said instead of "no value". Either
        // message still leaves the status at 0.
        if (!any && leftOut > 0)
            err << "Toutes les valeurs de " << ranked << " à " << conditions.label() << " sont douteuses.\n";
        else if (!any)
            err << "Aucun profil n'a de valeur pour " << ranked << " à " << conditions.label()
                << (o.criteria.thickness || o.criteria.liftAbove || o.criteria.dragBelow
                        ? " répondant aux critères.\n"
                        : ".\n");
        // The count of values left out, in the singular for one, with the hint to use --all.
        if (leftOut > 0)
            err << (leftOut == 1 ? QStringLiteral("1 valeur douteuse non classée")
                                 : QStringLiteral("%1 valeurs douteuses non classées").arg(leftOut))
                << " (--all pour les classer, marquées).\n";
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}

// Takes only --collection DIR. Other words end with 2 after wrongArguments names them.
int addShippedPolars(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const std::optional<QString> collection = collectionOnly(args, err);
    if (!collection)
        return 2;
    try {
        const QSqlDatabase db = Database::open(*collection);
        // The shipped polars are read from the shipped sections' data folder. Profiles named like
        // a shipped section but with other points are counted apart and get none of its polars.
        const ShippedFigures::Added added = ShippedFigures::addShipped(db, ShippedSections::dataFolder());
        out << added.polars << " polaire(s) livrée(s) ajoutée(s) à " << added.profiles << " profil(s) de "
            << Database::fileOf(db) << ".\n";
        if (added.otherPoints > 0)
            out << added.otherPoints
                << " profil(s) portant le nom d'une section livrée ont d'autres points : laissés sans ses polaires.\n";
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
