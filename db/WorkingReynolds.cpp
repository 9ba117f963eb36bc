/*
 * Reads the working Reynolds number from the settings and turns a profile's polars at Ncrit
 * FiguresNcrit and Mach 0 into the figures at given conditions. The result is a stored polar, an
 * interpolation between two, or a curve read along the flight at a wing loading. reached() makes
 * that choice for at(), polarAt() and the ranking fill alike, so the polar shown and the one
 * ranked agree. fillRankingTable() builds a temporary table with one row per profile over SQLite's
 * own handle, working profiles out on a second thread. It keeps the table per connection until the
 * conditions or the file's counter change.
 */
#include "WorkingReynolds.h"

#include "DataSourceSql.h"
#include "Decimal.h"
#include "Database.h"
#include "DbError.h"
#include "FoldedNames.h"
#include "Statements.h"
#include "WriteTransaction.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include <sqlite3.h>

namespace WorkingReynolds {

namespace {

using Database::foldName;
using Database::run;

constexpr auto ReynoldsKey = "ReynoldsDeTravail";

// master is interpolated and must name a catalogue such as sqlite_master or sqlite_temp_master.
// Only the table name is bound.
bool hasTable(const QSqlDatabase& db, const char* master, const char* table)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT 1 FROM %1 WHERE type = 'table' AND name = ?").arg(QLatin1String(master)),
                      {QLatin1String(table)});
    return q.next();
}

std::optional<double> optional(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

} // namespace

QString grouped(double reynolds)
{
    return Decimal::grouped(reynolds);
}

QString label(double reynolds)
{
    return QStringLiteral("Re ") + grouped(reynolds);
}

QString invalidReason(double reynolds)
{
    // 10e6 is 10 000 000. Both bounds are inclusive, and NaN or infinities are refused.
    if (!std::isfinite(reynolds) || reynolds < 1000 || reynolds > 10e6)
        return QStringLiteral("le nombre de Reynolds doit être compris entre 1 000 et 10 000 000");
    return {};
}

double reynolds(const QSqlDatabase& db)
{
    // A missing table, a missing row, an unreadable value and an out-of-range value all give
    // FiguresReynolds.
    if (!hasTable(db, "sqlite_master", SettingsTable))
        return FiguresReynolds;
    QSqlQuery q = run(db, QStringLiteral("SELECT Valeur FROM REGLAGES WHERE Cle = ?"), {QLatin1String(ReynoldsKey)});
    if (!q.next())
        return FiguresReynolds;
    bool ok = false;
    const double re = q.value(0).toDouble(&ok);
    return ok && invalidReason(re).isEmpty() ? re : FiguresReynolds;
}

void setReynolds(const QSqlDatabase& db, double reynolds)
{
    // Checked before any write, so a refused number leaves the file untouched.
    if (const QString why = invalidReason(reynolds); !why.isEmpty())
        throw DbError(QStringLiteral("Nombre de Reynolds refusé : %1.").arg(why));
    WriteTransaction t(db);
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS REGLAGES (Cle TEXT PRIMARY KEY, Valeur)"));
    // Stored rounded: 123 456.7 is kept as 123 457. INSERT OR REPLACE on the key column overwrites
    // the earlier value.
    run(db, QStringLiteral("INSERT OR REPLACE INTO REGLAGES (Cle, Valeur) VALUES (?, ?)"),
        {QLatin1String(ReynoldsKey), std::round(reynolds)});
    t.commit();
}

bool isFiguresConditions(double reynolds, double ncrit, double mach)
{
    // Exact comparisons: only the collection's own Reynolds and Ncrit at Mach 0 match.
    return reynolds == FiguresReynolds && ncrit == FiguresNcrit && mach == 0;
}

QString Source::text() const
{
    switch (kind) {
    case Collection:
        return QStringLiteral("caractéristiques de la collection (%1)").arg(label(FiguresReynolds));
    case Stored:
        return QStringLiteral("polaire à %1").arg(label(reynolds));
    case Interpolated:
        return QStringLiteral("interpolé entre %1 et %2").arg(grouped(low), grouped(high));
    case Outside:
        // Outside with low equal to high means a single stored polar, so there was nothing to
        // interpolate between.
        if (low == high)
            return QStringLiteral("une seule polaire enregistrée (%1) : pas d'extrapolation").arg(label(low));
        return QStringLiteral("hors des polaires enregistrées (%1 à %2) : pas d'extrapolation")
            .arg(grouped(low), grouped(high));
    case Flight:
        return QStringLiteral("le long du vol, de Re %1 à %2").arg(grouped(low), grouped(high));
    case None:
        break;
    }
    // None, and any kind the switch does not return for, ends here.
    return QStringLiteral("aucune polaire à Ncrit %1 enregistrée").arg(FiguresNcrit);
}


QStringList fieldNames(PolarReading::Figure figure)
{
    // Sink has two fixed column names of its own. Every other figure takes its names from
    // PolarReading::fieldsOf.
    if (figure == PolarReading::Sink)
        return {QStringLiteral("FacteurChute"), QStringLiteral("Cz_a_FacteurChute")};
    QStringList out;
    for (const char* field : PolarReading::fieldsOf(figure))
        out.append(QLatin1String(field));
    return out;
}

PolarReading::Figure figureOf(const QString& field)
{
    // Linear search over every figure. FigureCount is returned when no figure lists the field.
    for (int f = 0; f < PolarReading::FigureCount; ++f)
        if (fieldNames(PolarReading::Figure(f)).contains(field))
            return PolarReading::Figure(f);
    return PolarReading::FigureCount;
}

QString AtReynolds::doubtOf(const QString& field) const
{
    // A value the user typed is the user's, whatever the polar's figure beside it.
    const PolarReading::Figure f = figureOf(field);
    // A field that belongs to no figure, or one the user typed, has no doubt.
    return f == PolarReading::FigureCount || typed.contains(field) ? QString() : doubt[f];
}

namespace {

// The profile's polars at Ncrit FiguresNcrit and Mach 0, the latest of each Reynolds number.
QList<PolarStore::StoredPolar> workingPolars(const QSqlDatabase& db, const QString& name)
{
    // For each Reynolds number only the first polar PolarStore::polars lists is kept, and later
    // ones at the same Reynolds are skipped. Other Ncrit or Mach values are skipped too.
    QList<PolarStore::StoredPolar> out;
    for (const PolarStore::StoredPolar& p : PolarStore::polars(db, name)) {
        if (p.ncrit != FiguresNcrit || p.mach != 0)
            continue;
        if (std::none_of(out.cbegin(), out.cend(), [&p](const auto& q) { return q.reynolds == p.reynolds; }))
            out.append(p);
    }
    return out;
}

PolarStore::Values valuesOf(const PolarReading::Figures& f)
{
    // Copies the eight characteristics the read curve gives into the stored-values shape.
    PolarStore::Values v;
    v.alpha = f.alpha;
    v.cm0 = f.cm0;
    v.czmax = f.czmax;
    v.czAtFmax = f.czAtFmax;
    v.cxAtFmax = f.cxAtFmax;
    v.cxmin = f.cxmin;
    v.czAtCxmin = f.czAtCxmin;
    v.fmax = f.fmax;
    return v;
}

// The polar a profile's polars give at the conditions, and where it comes from: the one shown and
// the whole collection ranked are made by this one function.
struct Reached
{
    Source source;
    PolarReading::Curve curve;
    qsizetype stored = -1; // the source used as it is
};

Reached reached(const QList<PolarReading::Source>& sources, const Conditions& conditions)
{
    Reached m;
    // The asked Reynolds number is kept even at a wing loading, where the curve does not use it.
    m.source.reynolds = conditions.reynolds;
    if (conditions.atWingLoading()) {
        m.curve = PolarReading::alongFlight(sources, conditions.flightConstant());
        // None without polars, Outside when no point could be flown, Flight otherwise.
        m.source.kind = sources.isEmpty() ? Source::None : m.curve.points.isEmpty() ? Source::Outside : Source::Flight;
        // The range flown, or that of the polars when none of it can be flown.
        const auto widen = [&m](double re) {
            // A low of 0 means not set yet. Points at 95 000, 80 000 and 120 000 give low 80 000
            // and high 120 000.
            m.source.low = m.source.low > 0 ? std::min(m.source.low, re) : re;
            m.source.high = std::max(m.source.high, re);
        };
        for (const PolarReading::Point& p : std::as_const(m.curve.points))
            widen(p.reynolds);
        // When nothing could be flown, the range reported is that of the stored polars.
        if (m.curve.points.isEmpty())
            for (const PolarReading::Source& s : sources)
                widen(s.reynolds);
        return m;
    }
    PolarReading::AtReynolds at = PolarReading::atReynolds(sources, conditions.reynolds);
    m.source.low = at.low;
    m.source.high = at.high;
    m.curve = std::move(at.curve);
    // Each PolarReading kind maps to its Source kind, and any other to None.
    m.source.kind = at.kind == PolarReading::AtReynolds::Stored         ? Source::Stored
                    : at.kind == PolarReading::AtReynolds::Interpolated ? Source::Interpolated
                    : at.kind == PolarReading::AtReynolds::Outside      ? Source::Outside
                                                                        : Source::None;
    // A Stored reading points at the source whose Reynolds is at.low. When several match, the last
    // index wins.
    if (m.source.kind == Source::Stored)
        for (qsizetype i = 0; i < sources.size(); ++i)
            if (sources[i].reynolds == at.low)
                m.stored = i;
    return m;
}

// The stored polars the polar reached was made from: itself, the two on either side, or along the
// flight those on either side of each point's Reynolds number.
QList<PolarStore::StoredPolar> madeFrom(const QList<PolarStore::StoredPolar>& polars, const Reached& m)
{
    // Sorted by Reynolds so the two polars around a Reynolds number are neighbours.
    QList<PolarStore::StoredPolar> sorted = polars;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.reynolds < b.reynolds; });
    QList<double> used;
    if (m.source.kind == Source::Stored || m.source.kind == Source::Interpolated) {
        // Both ends of the span are wanted. When they are the same Reynolds number, that polar
        // alone matches.
        used = {m.source.low, m.source.high};
    } else if (m.source.kind == Source::Flight) {
        for (const PolarReading::Point& p : std::as_const(m.curve.points)) {
            // The first bracketing pair is taken. With 50 000, 100 000 and 200 000 stored, a point
            // at 100 000 takes 50 000 and 100 000.
            for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
                if (sorted[i].reynolds <= p.reynolds && p.reynolds <= sorted[i + 1].reynolds) {
                    used << sorted[i].reynolds << sorted[i + 1].reynolds;
                    break;
                }
            }
        }
    }
    // Ascending Reynolds, each polar once however many points used it. Outside and None use none,
    // so the list is empty.
    QList<PolarStore::StoredPolar> out;
    for (const PolarStore::StoredPolar& p : std::as_const(sorted))
        if (used.contains(p.reynolds))
            out.append(p);
    return out;
}

QList<PolarReading::Source> readingsOf(const QList<PolarStore::StoredPolar>& polars)
{
    QList<PolarReading::Source> sources;
    for (const PolarStore::StoredPolar& p : polars)
        sources.append(PolarStore::readingOf(p));
    return sources;
}

} // namespace

AtReynolds at(const QSqlDatabase& db, const QString& name, double reynolds)
{
    // Only the Reynolds number is set, so this call is never at a wing loading.
    Conditions c;
    c.reynolds = reynolds;
    return at(db, name, c);
}

AtReynolds at(const QSqlDatabase& db, const QString& name, const Conditions& conditions)
{
    AtReynolds out;
    out.source.reynolds = conditions.reynolds;
    if (conditions.isCollectionFigures()) {
        // The collection's own values, typed or not; those a polar gave are as sure as it says.
        out.source.kind = Source::Collection;
        out.values = PolarStore::characteristics(db, name);
        // Without polar tables only the typed characteristics are known.
        if (!PolarStore::hasTables(db))
            return out;
        out.typed = PolarStore::typedFields(db, name);
        // workingPolars keeps one polar per Reynolds number, so at most one passes this test.
        for (const PolarStore::StoredPolar& p : workingPolars(db, name)) {
            if (p.reynolds != FiguresReynolds)
                continue;
            const PolarReading::Figures f = PolarReading::read(PolarReading::curveOf(PolarStore::readingOf(p)));
            out.sink = f.sink;
            out.czAtSink = f.czAtSink;
            out.doubt = f.doubt;
            out.figures = p;
        }
        return out;
    }
    if (!PolarStore::hasTables(db))
        return out;
    // The same polars and the same reached() as polarAt and the ranking, so all three agree.
    const QList<PolarStore::StoredPolar> polars = workingPolars(db, name);
    const Reached m = reached(readingsOf(polars), conditions);
    out.source = m.source;
    // Nothing could be read: the source says why, and the values stay empty.
    if (m.curve.points.isEmpty())
        return out;
    const PolarReading::Figures f = PolarReading::read(m.curve);
    // A stored polar is used as it is: its characteristics as stored with it.
    out.values = m.stored >= 0 ? polars[m.stored].values : valuesOf(f);
    // Sink and its Cz are always read from the curve, even when the values come stored with a
    // polar.
    out.sink = f.sink;
    out.czAtSink = f.czAtSink;
    out.doubt = f.doubt;
    return out;
}

std::optional<WorkingPolar> polarAt(const QSqlDatabase& db, const QString& name, const Conditions& conditions)
{
    // No polar tables means no polar at any conditions.
    if (!PolarStore::hasTables(db))
        return std::nullopt;
    const QList<PolarStore::StoredPolar> polars = workingPolars(db, name);
    const Reached m = reached(readingsOf(polars), conditions);
    if (m.curve.points.isEmpty())
        return std::nullopt;
    WorkingPolar out;
    out.source = m.source;
    out.sources = madeFrom(polars, m);
    // A stored polar is returned whole, with its stored values.
    if (m.stored >= 0) {
        out.polar = polars[m.stored];
        return out;
    }
    PolarStore::StoredPolar& p = out.polar;
    // The worked polar takes the name of the first polar it was made from, or the profile's name
    // when none is listed.
    p.name = out.sources.isEmpty() ? name : out.sources.first().name;
    // Along the flight each point has its own Reynolds number, so the polar carries 0 for it.
    p.reynolds = conditions.atWingLoading() ? 0 : conditions.reynolds;
    p.ncrit = FiguresNcrit;
    p.alphaStep = m.curve.alphaStep;
    p.alphaFrom = m.curve.points.first().alpha;
    p.alphaTo = m.curve.points.last().alpha;
    for (const PolarReading::Point& q : std::as_const(m.curve.points))
        p.points.append(PolarStore::Point{q.alpha, q.cz, q.cx, 0, q.cm, 0, 0});
    const PolarReading::Figures f = PolarReading::read(m.curve);
    // Values, Czmax at the sweep's end and the doubt all come from one read of the worked curve.
    p.values = valuesOf(f);
    p.czmaxAtSweepEnd = f.czmaxAtSweepEnd;
    p.doubtful = f.doubtful();
    return out;
}

bool doubtsKnown(const QSqlDatabase& db)
{
    // Doubts are known only when the polar tables exist and the derived columns are kept.
    return PolarStore::hasTables(db) && PolarStore::hasDerived(db);
}

namespace {

// A statement of the ranking's fill, on SQLite's own handle: the fill reads every polar of the
// collection and writes a row per profile, too many for a wrapper per value.
class Stmt
{
public:
    // A statement that fails to prepare throws DbError with SQLite's message for the connection.
    Stmt(sqlite3* h, const QString& sql) : m_h(h)
    {
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &m_s, nullptr) != SQLITE_OK)
            fail();
    }
    ~Stmt() { sqlite3_finalize(m_s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool next()
    {
        // A row gives true and the end gives false. Any other result code throws.
        const int rc = sqlite3_step(m_s);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    // sqlite3_reset keeps the bindings, so a reused statement needs only the values that change to
    // be bound again.
    void reset() { sqlite3_reset(m_s); }
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_s, i, v); }
    void bind(int i, const std::optional<double>& v)
    {
        if (v)
            sqlite3_bind_double(m_s, i, *v);
        else
            sqlite3_bind_null(m_s, i);
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may go as soon as the call returns.
    void bindText(int i, const QByteArray& v) { sqlite3_bind_text(m_s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT); }
    std::optional<double> number(int i) const
    {
        const int type = sqlite3_column_type(m_s, i);
        // NULL, text and blob columns read as no number. A stored non-finite value is dropped too.
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
            return std::nullopt;
        const double d = sqlite3_column_double(m_s, i);
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    qint64 integer(int i) const { return sqlite3_column_int64(m_s, i); }
    bool isBlob(int i) const { return sqlite3_column_type(m_s, i) == SQLITE_BLOB; }
    // The column's bytes as they stand in SQLite's row: valid until the next step.
    QByteArray blob(int i) const
    {
        return QByteArray::fromRawData(static_cast<const char*>(sqlite3_column_blob(m_s, i)),
                                       sqlite3_column_bytes(m_s, i));
    }
    QByteArray text(int i) const
    {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(m_s, i)), sqlite3_column_bytes(m_s, i));
    }
    void run()
    {
        next();
        reset();
    }

private:
    // Reads the connection's latest error, so it must be called right after the failing SQLite
    // call.
    [[noreturn]] void fail() { throw DbError(QString::fromUtf8(sqlite3_errmsg(m_h))); }
    sqlite3* m_h = nullptr;
    sqlite3_stmt* m_s = nullptr;
};

// One polar row of the fill. Its curve comes either as points read at once or as the packed Courbe
// bytes, which the worker thread unpacks.
struct PolarRow
{
    qint64 id = 0;
    PolarReading::Source reading; // its points, or
    QByteArray packed;            // its curve as Courbe keeps it, unpacked where it is worked out
    PolarStore::Values values;
    int doubtful = -1; // -1: not kept with the polar
};

// What the polars of one profile give at the conditions, kept until its TYPE_PROFILS row is
// written.
struct Reading
{
    PolarStore::Values values;
    std::optional<double> sink;
    std::optional<double> czAtSink;
    int doubtful = 0;
    Source source;
    // At the collection's figures: the polar there, whose values tell a typed value.
    bool figures = false;
    PolarStore::Values figureValues;
};

// Rolled back unless released: a fill cut short by an error leaves no half table.
class Savepoint
{
public:
    // A savepoint opens a transaction when none is open and nests inside one that is, so the fill
    // works both ways.
    explicit Savepoint(const QSqlDatabase& db) : m_db(db) { run(db, QStringLiteral("SAVEPOINT ranking_table")); }
    ~Savepoint()
    {
        if (m_open) {
            // ROLLBACK TO undoes the fill but leaves the savepoint open, so RELEASE must follow.
            // Errors here are not thrown from the destructor.
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK TO ranking_table"));
            QSqlQuery(m_db).exec(QStringLiteral("RELEASE ranking_table"));
        }
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release()
    {
        run(m_db, QStringLiteral("RELEASE ranking_table"));
        m_open = false;
    }

private:
    // Held by reference: the database passed in must outlive the savepoint.
    const QSqlDatabase& m_db;
    bool m_open = true;
};

// Column order matches the insert's bind indices: Nom is 1 and ReHaut is 18.
constexpr auto RankingColumns =
    "Nom, NomPlie, Epaisseur, Courbure, alpha, Cm0, Czmax, Cz_a_fmax, Cx_a_fmax, Cxmin, Cz_a_Cxmin, Fmax, "
    "FacteurChute, Cz_a_FacteurChute, Douteuses, Source, ReBas, ReHaut";

} // namespace

void fillRankingTable(const QSqlDatabase& db, double reynolds, int option)
{
    Conditions c;
    c.reynolds = reynolds;
    fillRankingTable(db, c, option);
}

namespace {

// The rankings read the ranked field's index, as they do on TYPE_PROFILS, instead of sorting the
// table again at each ranking; each is made once, when a ranking first needs it.
void indexRankingTable(const QSqlDatabase& db, int option)
{
    // The temp indexes on the ranking table, one per option from option 1 up.
    const QStringList indexes = Statements::rankingIndexes(QLatin1String(RankingTable), QStringLiteral("temp"));
    // rankingIndexes starts at option 1 (option 0 shows the thickness option 1 ranks).
    if (option < 0) {
        // A negative option makes every index. Otherwise one is made, clamped: option 0 gives the
        // first, and an option past the end gives the last.
        for (const QString& index : indexes)
            run(db, index);
    } else if (!indexes.isEmpty()) {
        run(db, indexes.value(std::clamp(option, 1, int(indexes.size())) - 1));
    }
}

} // namespace

void fillRankingTable(const QSqlDatabase& db, const Conditions& conditions, int option)
{
    // Filled once for the conditions while the file stays as it was: the rankings that follow
    // (another option, other criteria) read it as it is.
    static QHash<QString, std::pair<QString, qint64>> filled;
    // A negative counter means the file's state is unknown, so the table is never reused and never
    // cached.
    const qint64 counter = FoldedNames::fileCounter(db);
    const QString key = conditions.key();
    // Cached per connection name in a static map shared by every call, since each connection has
    // its own temp table.
    const auto done = filled.constFind(db.connectionName());
    // Reused only when the conditions' key and the file counter both match and the temp table
    // still exists. Only the option's index is then added.
    if (counter >= 0 && done != filled.cend() && *done == std::pair(key, counter) &&
        hasTable(db, "sqlite_temp_master", RankingTable)) {
        indexRankingTable(db, option);
        return;
    }
    // The stale entry goes first, so a fill that throws leaves nothing cached.
    filled.remove(db.connectionName());
    // One transaction for the whole table: a row at a time, each would be a commit of its own.
    Savepoint fill(db);
    run(db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(RankingTable)));
    run(db, QStringLiteral("CREATE TEMP TABLE %1 (Nom TEXT, NomPlie TEXT, Epaisseur REAL, Courbure REAL, alpha REAL, "
                           "Cm0 REAL, Czmax REAL, Cz_a_fmax REAL, Cx_a_fmax REAL, Cxmin REAL, Cz_a_Cxmin REAL, "
                           "Fmax REAL, FacteurChute REAL, Cz_a_FacteurChute REAL, Douteuses INTEGER, Source INTEGER, "
                           "ReBas REAL, ReHaut REAL)")
                .arg(QLatin1String(RankingTable)));
    // Statements on the native handle run on the same connection, so they are inside the
    // savepoint.
    sqlite3* h = DataSourceSql::nativeHandle(db);
    const bool polars = PolarStore::hasTables(db);
    // Douteuses and Courbe are selected only when the derived columns exist. Otherwise NULLs are
    // selected and every polar is read from its points.
    const bool kept = polars && PolarStore::hasDerived(db);
    const bool own = conditions.isCollectionFigures();
    // The whole file is read: mapped, its pages are not each copied by a system call.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 1073741824"));

    // The polars are read profile by profile (POLAIRES_Conditions gives them in that order), each
    // profile's reading kept and its polars let go: the points of a whole collection at once
    // would be hundreds of megabytes.
    QHash<QByteArray, Reading> readings;
    if (polars) {
        // One statement for every polar's points, bound and reset for each.
        Stmt points(h, QStringLiteral("SELECT alpha, Cz, Cx, Cm FROM POLAIRE_POINTS WHERE Polaire = ? ORDER BY alpha"));
        // A polar stored before its curve was kept (a collection that cannot be written) is read
        // from its points.
        const auto readPoints = [&points](PolarRow& r) {
            points.bind(1, r.id);
            QList<PolarStore::Point> read;
            while (points.next()) {
                // A point with any column not a number is skipped.
                const auto a = points.number(0), cz = points.number(1), cx = points.number(2), cm = points.number(3);
                if (a && cz && cx && cm)
                    read.append(PolarStore::Point{*a, *cz, *cx, 0, *cm, 0, 0});
            }
            points.reset();
            // Read points go through packing and unpacking, so they take the same form as a curve
            // read from Courbe.
            r.reading.points = PolarStore::unpackedCurve(PolarStore::packedCurve(read));
        };
        // Runs on the worker thread. It only reads conditions and its rows and never touches the
        // database.
        const auto readingOf = [&conditions, own](const QList<PolarRow>& rows) {
            Reading out;
            QList<PolarReading::Source> sources;
            for (const PolarRow& r : rows) {
                sources.append(r.reading);
                // Packed bytes, when present, replace the points.
                if (!r.packed.isNull())
                    sources.last().points = PolarStore::unpackedCurve(r.packed);
            }
            // At the collection's figures only the polar at FiguresReynolds is read. The eight
            // values come later from TYPE_PROFILS.
            if (own) {
                out.source.kind = Source::Collection;
                for (qsizetype i = 0; i < rows.size(); ++i) {
                    const PolarRow& r = rows[i];
                    if (r.reading.reynolds != FiguresReynolds)
                        continue;
                    const PolarReading::Figures f = PolarReading::read(PolarReading::curveOf(sources[i]));
                    out.figures = true;
                    out.figureValues = r.values;
                    out.sink = f.sink;
                    out.czAtSink = f.czAtSink;
                    // Stored doubt bits are kept except the sink bit, which comes from this read.
                    // Without stored bits (−1), all of them come from the read.
                    out.doubtful = r.doubtful >= 0 ? (r.doubtful & ~(1 << PolarReading::Sink)) |
                                                         (f.doubtful() & (1 << PolarReading::Sink))
                                                   : f.doubtful();
                }
                return out;
            }
            // The same reached() as at() and polarAt(), so the ranking matches the polar shown.
            const Reached m = reached(sources, conditions);
            out.source = m.source;
            if (!m.curve.points.isEmpty()) {
                const PolarReading::Figures f = PolarReading::read(m.curve);
                out.values = m.stored >= 0 ? rows[m.stored].values : valuesOf(f);
                out.sink = f.sink;
                out.czAtSink = f.czAtSink;
                out.doubtful = f.doubtful();
            }
            return out;
        };

        // Ordered by folded name, so each profile's polars come together. Within one Reynolds
        // number, the highest Numero comes last.
        Stmt q(h, QStringLiteral("SELECT Numero, NomPlie, Reynolds, AlphaPas, PointsDemandes, alpha, Cm0, Czmax, "
                                 "Cz_a_fmax, Cx_a_fmax, Cxmin, Cz_a_Cxmin, Fmax, %1 FROM POLAIRES WHERE Ncrit = %2 "
                                 "AND Mach = 0 ORDER BY NomPlie, Reynolds, Numero")
                      .arg(kept ? QStringLiteral("Douteuses, Courbe") : QStringLiteral("NULL, NULL"))
                      .arg(FiguresNcrit));
        // The polars are read while another thread works out the profiles read before them, in
        // batches: the reading and the working out take about as long each.
        using Batch = std::vector<std::pair<QByteArray, QList<PolarRow>>>;
        using Worked = std::vector<std::pair<QByteArray, Reading>>;
        // Works out a whole batch on the worker thread and returns each profile's reading with its
        // folded name.
        const auto work = [&readingOf](Batch batch) {
            Worked out;
            out.reserve(batch.size());
            for (const auto& [name, rows] : batch)
                out.emplace_back(name, readingOf(rows));
            return out;
        };
        // At most one batch is in flight. Its results are merged before the next one starts.
        std::future<Worked> pending;
        const auto collect = [&] {
            if (pending.valid())
                for (auto& [name, reading] : pending.get())
                    readings.insert(name, reading);
        };
        Batch batch;
        QList<PolarRow> rows;
        QByteArray profile;
        // Moves the finished profile's rows into the batch. Every 2048 profiles a batch goes to
        // the worker. On the last call the remainder is sent and waited for.
        const auto flush = [&](bool last) {
            if (!rows.isEmpty())
                batch.emplace_back(profile, std::move(rows));
            // The moved-from list is reset so the next profile starts empty.
            rows = {};
            if (batch.size() >= 2048 || (last && !batch.empty())) {
                collect();
                pending = std::async(std::launch::async, work, std::move(batch));
                batch = {};
            }
            if (last)
                collect();
        };
        while (q.next()) {
            const std::optional<double> re = q.number(2);
            // A polar without a positive Reynolds number is left out of every reading.
            if (!re || *re <= 0)
                continue;
            const QByteArray folded = q.text(1);
            // The folded name changed, so the previous profile's rows are complete.
            if (folded != profile) {
                flush(false);
                profile = folded;
            }
            // The latest polar of a Reynolds number comes last, in the order of the index.
            if (!rows.isEmpty() && rows.last().reading.reynolds == *re)
                rows.removeLast();
            PolarRow r;
            r.id = q.integer(0);
            r.reading.reynolds = *re;
            r.reading.alphaStep = q.number(3).value_or(0);
            r.reading.requested = int(q.number(4).value_or(0));
            std::optional<double>* fields[] = {&r.values.alpha,    &r.values.cm0,      &r.values.czmax,
                                               &r.values.czAtFmax, &r.values.cxAtFmax, &r.values.cxmin,
                                               &r.values.czAtCxmin, &r.values.fmax};
            // Columns 5 to 12 fill the eight values, in the SELECT's order.
            for (int i = 0; i < 8; ++i)
                *fields[i] = q.number(5 + i);
            // Column 13 is Douteuses, NULL when the derived columns are not kept, which leaves −1.
            if (const std::optional<double> d = q.number(13))
                r.doubtful = int(*d);
            // A deep copy: SQLite's bytes last until the next step only.
            if (q.isBlob(14))
                r.packed = QByteArray(q.blob(14).constData(), q.blob(14).size());
            else
                readPoints(r);
            rows.append(std::move(r));
        }
        flush(true);
    }

    // Eighteen placeholders: seventeen "?, " and a last "?", one for each of RankingColumns.
    Stmt insert(h, QStringLiteral("INSERT INTO temp.%1 (%2) VALUES (%3)")
                       .arg(QLatin1String(RankingTable), QLatin1String(RankingColumns),
                            QStringLiteral("?, ").repeated(17) + QStringLiteral("?")));
    Stmt profiles(h, QStringLiteral("SELECT Nom, NomPlie, Epaisseur, Courbure, alpha, Cm0, Czmax, Cz_a_fmax, Cx_a_fmax, "
                                    "Cxmin, Cz_a_Cxmin, Fmax FROM TYPE_PROFILS ORDER BY rowid"));
    // One row per TYPE_PROFILS row, in rowid order. A profile without polars gets an empty
    // Reading.
    while (profiles.next()) {
        const QByteArray folded = profiles.text(1);
        const auto found = readings.constFind(folded);
        Reading r = found != readings.cend() ? *found : Reading{};
        if (own) {
            r.source.kind = Source::Collection;
            std::optional<double>* fields[] = {&r.values.alpha,    &r.values.cm0,      &r.values.czmax,
                                               &r.values.czAtFmax, &r.values.cxAtFmax, &r.values.cxmin,
                                               &r.values.czAtCxmin, &r.values.fmax};
            for (int i = 0; i < 8; ++i)
                *fields[i] = profiles.number(4 + i);
            // A value other than the polar's was typed: the user's, never doubtful.
            const std::optional<double> polarValues[] = {r.figureValues.czmax, r.figureValues.fmax,
                                                         r.figureValues.cxmin, r.figureValues.alpha};
            const std::optional<double> held[] = {r.values.czmax, r.values.fmax, r.values.cxmin, r.values.alpha};
            // Bits 0 to 3 are taken as czmax, fmax, cxmin and alpha. A bit is cleared when there
            // is no polar at the figures or the held value differs from the polar's.
            for (int i = 0; i < 4; ++i)
                if (!r.figures || held[i] != polarValues[i])
                    r.doubtful &= ~(1 << i);
        }
        insert.bindText(1, profiles.text(0));
        insert.bindText(2, folded);
        insert.bind(3, profiles.number(2));
        insert.bind(4, profiles.number(3));
        const std::optional<double> columns[] = {r.values.alpha,    r.values.cm0,   r.values.czmax, r.values.czAtFmax,
                                                 r.values.cxAtFmax, r.values.cxmin, r.values.czAtCxmin,
                                                 r.values.fmax,     r.sink,         r.czAtSink};
        for (int i = 0; i < 10; ++i)
            insert.bind(5 + i, columns[i]);
        insert.bind(15, qint64(r.doubtful));
        insert.bind(16, qint64(r.source.kind));
        // A low or high of 0 means no range and is stored as NULL.
        insert.bind(17, r.source.low > 0 ? std::optional<double>(r.source.low) : std::nullopt);
        insert.bind(18, r.source.high > 0 ? std::optional<double>(r.source.high) : std::nullopt);
        insert.run();
    }
    // Indexes are made after the rows are in, not kept up row by row.
    indexRankingTable(db, option);
    // A partial index holding only the doubtful rows.
    run(db, QStringLiteral("CREATE INDEX temp.%1_Douteuses ON %1 (Douteuses) WHERE Douteuses <> 0")
                .arg(QLatin1String(RankingTable)));
    fill.release();
    // Cached only after the savepoint is released, and only with a known counter.
    if (counter >= 0)
        filled.insert(db.connectionName(), {key, counter});
}

} // namespace WorkingReynolds
