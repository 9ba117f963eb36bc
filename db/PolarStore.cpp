/*
 * Keeps a profile's polars in two SQLite tables, POLAIRES with one row per polar keyed by Numero
 * and POLAIRE_POINTS with its angles keyed by Polaire, both found through the profile's folded
 * name. store opens a write transaction, makes or upgrades the tables and has a Writer replace the
 * polar of the same profile at the same Reynolds, Ncrit and Mach, writing its points through a raw
 * sqlite3 statement; at the figures' conditions it also copies the characteristics into
 * TYPE_PROFILS, sparing those the user typed. Older collections gain PointsRejetes, Douteuses and
 * Courbe when needed, and Courbe packs the points as little-endian floats that readingOf also
 * passes through.
 */
#include "PolarStore.h"

#include "Damage.h"
#include "DataSourceSql.h"
#include "Database.h"
#include "DbError.h"
#include "ProfileStore.h"
#include "Schema.h"
#include "Statements.h"
#include "WorkingReynolds.h"
#include "WriteTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include <cmath>
#include <QVariant>

#include <map>

namespace {

using Database::foldName;
using Database::run;

// A missing value becomes a null QVariant, which binds as SQL NULL.
QVariant value(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// Only NULL reads as missing here.
std::optional<double> optional(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// The eight values in the order of valueFields, since every SELECT and INSERT list is built from
// fieldList and read or bound by position.
QVariantList values(const PolarStore::Values& v)
{
    return {value(v.alpha),    value(v.cm0),   value(v.czmax),     value(v.czAtFmax),
            value(v.cxAtFmax), value(v.cxmin), value(v.czAtCxmin), value(v.fmax)};
}

// first is the column of alpha; polars reads them from 14, after the fourteen PolarColumns.
PolarStore::Values valuesFrom(const QSqlQuery& q, int first)
{
    PolarStore::Values v;
    std::optional<double>* fields[] = {&v.alpha,    &v.cm0,   &v.czmax,     &v.czAtFmax,
                                       &v.cxAtFmax, &v.cxmin, &v.czAtCxmin, &v.fmax};
    for (int i = 0; i < 8; ++i)
        *fields[i] = optional(q.value(first + i));
    return v;
}

// With a prefix such as "p." the list reads "p.alpha, p.Cm0, ...".
QString fieldList(const QString& prefix = {})
{
    QStringList fields = PolarStore::valueFields();
    for (QString& f : fields)
        f.prepend(prefix);
    return fields.join(QStringLiteral(", "));
}

// polars reads these fourteen columns by their index, 0 to 13, so their order here is what it
// expects.
const QString PolarColumns = QStringLiteral("Numero, Nom, Reynolds, Ncrit, Mach, AlphaDebut, AlphaFin, "
                                            "AlphaPas, Iterations, VersionXfoil, DateCalcul, "
                                            "PointsDemandes, CzmaxEnFinDeBalayage, ValeursGardees");

QList<PolarStore::Point> pointsOf(const QSqlDatabase& db, qint64 id)
{
    // Ordered by alpha, so the points come by angle, not in the order they were inserted.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT alpha, Cz, Cx, Cdp, Cm, XtrHaut, XtrBas FROM POLAIRE_POINTS "
                                     "WHERE Polaire = ? ORDER BY alpha"),
                      {id});
    QList<PolarStore::Point> points;
    while (q.next()) {
        // An angle whose alpha, Cz, Cx or Cm another program left as no number is no angle of
        // the polar (read as missing, never as 0); the transition is only shown.
        const auto number = [&q](int column) -> std::optional<double> {
            bool ok = false;
            const double v = q.value(column).toDouble(&ok);
            return ok && !q.value(column).isNull() && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
        };
        const std::optional<double> alpha = number(0), cz = number(1), cx = number(2), cm = number(4);
        if (!alpha || !cz || !cx || !cm)
            continue;
        // Cdp and the two transitions are not checked; a missing one reads as 0.
        points.append({*alpha, *cz, *cx, q.value(3).toDouble(), *cm, q.value(5).toDouble(), q.value(6).toDouble()});
    }
    return points;
}

// Straight through SQLite: a polar's forty-odd rows, five polars a section, in a new collection.
sqlite3_stmt* preparePointInsert(const QSqlDatabase& db)
{
    // Throws when no native handle is given for the connection.
    sqlite3* h = DataSourceSql::nativeHandle(db);
    if (!h)
        throw DbError(QStringLiteral("La collection n'est pas ouverte."));
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(h,
                           "INSERT INTO POLAIRE_POINTS (Polaire, alpha, Cz, Cx, Cdp, Cm, XtrHaut, XtrBas) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &insert, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    // The caller owns the statement and must finalize it, as Prepared's destructor does.
    return insert;
}

void insertPoints(sqlite3_stmt* insert, qint64 id, const QList<PolarStore::Point>& points)
{
    for (const PolarStore::Point& p : points) {
        // Parameter 1 is the polar's Numero, 2 to 8 the seven values in the order of the column
        // list above.
        sqlite3_bind_int64(insert, 1, id);
        int column = 2;
        for (const double v : {p.alpha, p.cz, p.cx, p.cdp, p.cm, p.xtrTop, p.xtrBottom})
            sqlite3_bind_double(insert, column++, v);
        const int stepped = sqlite3_step(insert);
        // Reset before the check, so the statement can be stepped again even after a failed row.
        sqlite3_reset(insert);
        if (stepped != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(insert))));
    }
}

void removePolar(const QSqlDatabase& db, qint64 id)
{
    // The points go before the polar row they belong to.
    run(db, QStringLiteral("DELETE FROM POLAIRE_POINTS WHERE Polaire = ?"), {id});
    run(db, QStringLiteral("DELETE FROM POLAIRES WHERE Numero = ?"), {id});
}

bool hasRejectedCount(const QSqlDatabase& db)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT count(*) FROM pragma_table_info('POLAIRES') WHERE name = "
                                         "'PointsRejetes'"));
    return q.next() && q.value(0).toInt() == 1;
}

// Polar tables made before the physical checks of the points get their count, inside the
// caller's write transaction.
void addRejectedCount(const QSqlDatabase& db)
{
    // Added only when missing, so calling it again changes nothing.
    if (!hasRejectedCount(db))
        run(db, QStringLiteral("ALTER TABLE POLAIRES ADD COLUMN PointsRejetes INTEGER"));
}

} // namespace

namespace PolarStore {

// Drops the first two characteristic fields.
QStringList valueFields()
{
    // The characteristics after Epaisseur and Courbure, which are measured from the points.
    return Schema::characteristicFields().mid(2);
}

void createTables(const QSqlDatabase& db)
{
    // The characteristics a polar gave keep TYPE_PROFILS's names, so that what it wrote there
    // can be told from what the user typed.
    const QStringList statements = {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS POLAIRES (Numero INTEGER PRIMARY KEY AUTOINCREMENT, "
            "Nom TEXT COLLATE NOCASE NOT NULL, Reynolds REAL NOT NULL, Ncrit REAL NOT NULL, "
            "Mach REAL NOT NULL, AlphaDebut REAL, AlphaFin REAL, AlphaPas REAL, Iterations INTEGER, "
            "VersionXfoil TEXT, DateCalcul TEXT, PointsConverges INTEGER, PointsDemandes INTEGER, "
            "alpha REAL, Cm0 REAL, Czmax REAL, Cz_a_fmax REAL, Cx_a_fmax REAL, Cxmin REAL, "
            "Cz_a_Cxmin REAL, Fmax REAL, CzmaxEnFinDeBalayage INTEGER, ValeursGardees TEXT, "
            "NomPlie TEXT, PointsRejetes INTEGER)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS POLAIRES_NomPlie ON POLAIRES (NomPlie)"),
        // The polars of a profile at given conditions, by Reynolds number (WorkingReynolds).
        QStringLiteral("CREATE INDEX IF NOT EXISTS POLAIRES_Conditions ON POLAIRES (NomPlie, Ncrit, Mach, Reynolds)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS POLAIRE_POINTS (Polaire INTEGER NOT NULL, alpha REAL, Cz REAL, "
            "Cx REAL, Cdp REAL, Cm REAL, XtrHaut REAL, XtrBas REAL)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS POLAIRE_POINTS_Polaire ON POLAIRE_POINTS (Polaire, alpha)"),
    };
    for (const QString& s : statements)
        run(db, s);
    // CREATE TABLE IF NOT EXISTS leaves an older POLAIRES as it was, and the new table is made
    // without Douteuses and Courbe; these calls add the missing columns in both cases.
    addRejectedCount(db);
    addDerived(db);
}

namespace {

// Douteuses and Courbe worked out of the points, for the polars where (a clause) says.
bool fillDerived(const QSqlDatabase& db, const QString& where);

// The rankings find the few doubtful polars without visiting the others.
void indexDoubts(const QSqlDatabase& db)
{
    // A partial index over the polars whose Douteuses is not 0.
    run(db, QStringLiteral("CREATE INDEX IF NOT EXISTS POLAIRES_Douteuses ON POLAIRES (Reynolds, NomPlie) WHERE "
                           "Douteuses <> 0"));
}

} // namespace

bool hasDerived(const QSqlDatabase& db)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT count(*) FROM pragma_table_info('POLAIRES') WHERE name IN "
                                         "('Douteuses', 'Courbe')"));
    // 2 only when both columns exist.
    return q.next() && q.value(0).toInt() == 2;
}

// Returns whether it changed anything. Without the tables nothing is done; with both derived
// columns only a missing index is made and, with checkRows, the rows lacking Douteuses or Courbe
// are filled; otherwise each missing column is added, every polar is filled and the index is made.
bool addDerived(const QSqlDatabase& db, bool checkRows)
{
    if (!hasTables(db))
        return false;
    if (hasDerived(db)) {
        bool changed = false;
        QSqlQuery q = run(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'POLAIRES_Douteuses'"));
        if (!q.next()) {
            indexDoubts(db);
            changed = true;
        }
        if (checkRows)
            changed = fillDerived(db, QStringLiteral(" WHERE Douteuses IS NULL OR Courbe IS NULL")) || changed;
        return changed;
    }
    for (const QString& column : {QStringLiteral("Douteuses INTEGER"), QStringLiteral("Courbe BLOB")}) {
        QSqlQuery has = run(db, QStringLiteral("SELECT count(*) FROM pragma_table_info('POLAIRES') WHERE name = ?"),
                            {column.section(QLatin1Char(' '), 0, 0)});
        if (has.next() && has.value(0).toInt() == 0)
            run(db, QStringLiteral("ALTER TABLE POLAIRES ADD COLUMN ") + column);
    }
    fillDerived(db, QString());
    indexDoubts(db);
    return true;
}

namespace {

bool fillDerived(const QSqlDatabase& db, const QString& where)
{
    // All rows are read before the first UPDATE runs, so no update runs while the SELECT is still
    // being stepped.
    QList<std::pair<qint64, PolarReading::Source>> all;
    // where is appended as it is, so it must start with a blank or be empty.
    QSqlQuery q = run(db, QStringLiteral("SELECT Numero, Reynolds, AlphaPas, PointsDemandes FROM POLAIRES") + where);
    while (q.next()) {
        PolarReading::Source s;
        s.reynolds = q.value(1).toDouble();
        s.alphaStep = q.value(2).toDouble();
        s.requested = q.value(3).toInt();
        all.append({q.value(0).toLongLong(), s});
    }
    for (auto& [id, source] : all) {
        const QList<Point> points = pointsOf(db, id);
        for (const Point& p : points)
            source.points.append(PolarReading::Point{p.alpha, p.cz, p.cx, p.cm});
        run(db, QStringLiteral("UPDATE POLAIRES SET Douteuses = ?, Courbe = ? WHERE Numero = ?"),
            {PolarReading::read(PolarReading::curveOf(source)).doubtful(), packedCurve(points), id});
    }
    // True when at least one polar was filled.
    return !all.isEmpty();
}

} // namespace

QByteArray packedCurve(const QList<Point>& points)
{
    // Sixteen bytes a point, four floats: forty angles give 640 bytes.
    QByteArray out(points.size() * 4 * qsizetype(sizeof(float)), Qt::Uninitialized);
    char* at = out.data();
    for (const Point& p : points) {
        for (const double v : {p.alpha, p.cz, p.cx, p.cm}) {
            qToLittleEndian(float(v), at);
            at += sizeof(float);
        }
    }
    return out;
}

namespace {

// value to the nearest 1/scale, in plain arithmetic: a ranking unpacks every polar's points.
double nearest(float value, double scale)
{
    const double v = double(value) * scale;
    // Rounds half away from zero by truncating after adding or taking 0.5: -2.00004 at scale 1e4
    // gives -20000.9, truncated to -20000, which is -2.0.
    return double(qint64(v < 0 ? v - 0.5 : v + 0.5)) / scale;
}

} // namespace

QList<PolarReading::Point> unpackedCurve(const QByteArray& packed)
{
    QList<PolarReading::Point> out;
    // Trailing bytes short of a whole point are ignored; an empty array gives no points.
    const qsizetype count = packed.size() / qsizetype(4 * sizeof(float));
    out.reserve(count);
    const char* at = packed.constData();
    for (qsizetype i = 0; i < count; ++i) {
        float v[4];
        for (float& f : v) {
            f = qFromLittleEndian<float>(at);
            at += sizeof(float);
        }
        // Single precision keeps what XFoil prints (alpha 0.001°, Cz 0.0001, Cx 0.00001); the
        // printed digits are found again.
        out.append(PolarReading::Point{nearest(v[0], 1e4), nearest(v[1], 1e6), nearest(v[2], 1e8), nearest(v[3], 1e6)});
    }
    return out;
}

PolarReading::Source readingOf(const StoredPolar& polar)
{
    PolarReading::Source s;
    s.reynolds = polar.reynolds;
    s.alphaStep = polar.alphaStep;
    s.requested = polar.requestedPoints;
    // Read as the ranking reads Courbe, so that one profile shown and the collection ranked give
    // the same figures to the last digit.
    s.points = unpackedCurve(packedCurve(polar.points));
    return s;
}

int doubtfulOf(const StoredPolar& polar)
{
    return PolarReading::read(PolarReading::curveOf(readingOf(polar))).doubtful();
}

bool hasTables(const QSqlDatabase& db)
{
    // True only when both tables exist.
    QSqlQuery q = run(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                         "name IN ('POLAIRES', 'POLAIRE_POINTS')"));
    return q.next() && q.value(0).toInt() == 2;
}

Values characteristics(const QSqlDatabase& db, const QString& name)
{
    // The first row by rowid when several share the folded name; empty Values when none has it.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT %1 FROM TYPE_PROFILS WHERE NomPlie = ? ORDER BY rowid LIMIT 1")
                          .arg(fieldList()),
                      {foldName(name)});
    return q.next() ? valuesFrom(q, 0) : Values{};
}

// The characteristics held for the profile that the latest polar at the figures' conditions did
// not give. With held Cxmin 0.006 and the polar's 0.0065, Cxmin is listed; a held NULL is never
// listed; with no such polar every held value is listed.
QStringList typedFields(const QSqlDatabase& db, const QString& name)
{
    const Values held = characteristics(db, name);
    if (held.isEmpty())
        return {};
    QVariantList given(8);
    if (hasTables(db)) {
        QSqlQuery q =
            run(db,
                QStringLiteral("SELECT %1 FROM POLAIRES WHERE NomPlie = ? AND Reynolds = ? AND Ncrit = ? AND "
                               "Mach = 0 ORDER BY Numero DESC LIMIT 1")
                    .arg(fieldList()),
                {foldName(name), WorkingReynolds::FiguresReynolds, WorkingReynolds::FiguresNcrit});
        if (q.next())
            given = values(valuesFrom(q, 0));
    }
    const QVariantList v = values(held);
    const QStringList fields = valueFields();
    QStringList typed;
    for (int i = 0; i < fields.size(); ++i)
        if (!v[i].isNull() && (given[i].isNull() || given[i].toDouble() != v[i].toDouble()))
            typed.append(fields[i]);
    return typed;
}

Outcome store(QSqlDatabase db, const StoredPolar& polar, bool replaceTyped)
{
    // The tables are made inside the same transaction as the store.
    WriteTransaction t(db);
    createTables(db);
    const Outcome outcome = storeIn(db, polar, replaceTyped);
    t.commit();
    return outcome;
}

Outcome storeIn(const QSqlDatabase& db, const StoredPolar& polar, bool replaceTyped)
{
    return Writer(db).store(polar, replaceTyped);
}

// The statements of a store, each prepared the first time it is needed and run again after
// with new values.
struct Writer::Prepared
{
    explicit Prepared(const QSqlDatabase& db) : db(db) {}
    ~Prepared()
    {
        if (pointInsert)
            sqlite3_finalize(pointInsert);
    }

    // The SQL is prepared only the first time a key is seen, so each key must always come with the
    // same SQL; values are bound by position.
    QSqlQuery& run(int key, const QString& sql, const QVariantList& values)
    {
        auto found = prepared.find(key);
        if (found == prepared.end()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(sql))
                Database::fail(db, q.lastError(), sql);
            // The map's nodes do not move, so the reference returned stays valid while other keys
            // are added.
            found = prepared.emplace(key, std::move(q)).first;
        }
        QSqlQuery& q = found->second;
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            Database::fail(db, q.lastError(), sql);
        return q;
    }

    QSqlDatabase db;
    std::map<int, QSqlQuery> prepared;
    sqlite3_stmt* pointInsert = nullptr;
};

Writer::Writer(const QSqlDatabase& db) : m(std::make_unique<Prepared>(db)) {}

Writer::~Writer() = default;

Outcome Writer::store(const StoredPolar& polar, bool replaceTyped)
{
    enum Key { Exists, Same, Insert, Rejected, UpdateAll, InsertRow };
    const QSqlDatabase& db = m->db;
    const QString folded = foldName(polar.name);
    // Statements::profileExists takes the folded name twice.
    QSqlQuery& exists = m->run(Exists, ::Statements::profileExists(), {folded, folded});
    const bool there = Database::next(db, exists);
    // The read is released before the writes that follow.
    exists.finish();
    if (!there)
        throw ProfileStore::Refusal(
            QStringLiteral("Le profil « %1 » n'existe plus dans la collection.").arg(polar.name));

    Outcome outcome;
    outcome.figures = WorkingReynolds::isFiguresConditions(polar.reynolds, polar.ncrit, polar.mach);
    // Worked out before any polar is removed, since typedFields compares against the polar at the
    // figures' conditions that the removal below may delete.
    if (!replaceTyped && outcome.figures)
        outcome.keptFields = typedFields(db, polar.name);

    QSqlQuery& same = m->run(Same,
                             QStringLiteral("SELECT Numero FROM POLAIRES WHERE NomPlie = ? AND Reynolds = ? "
                                            "AND Ncrit = ? AND Mach = ?"),
                             {folded, polar.reynolds, polar.ncrit, polar.mach});
    QList<qint64> earlier;
    while (same.next())
        earlier.append(same.value(0).toLongLong());
    same.finish();
    // Every earlier polar at these conditions is replaced, points and row.
    for (const qint64 id : std::as_const(earlier))
        removePolar(db, id);

    // Twelve columns here, eight values and three more after: the twenty-three placeholders of the
    // INSERT.
    QVariantList row = {polar.name,
                        polar.reynolds,
                        polar.ncrit,
                        polar.mach,
                        polar.alphaFrom,
                        polar.alphaTo,
                        polar.alphaStep,
                        polar.iterations,
                        polar.xfoilVersion,
                        polar.date.toUTC().toString(Qt::ISODate),
                        int(polar.points.size()),
                        polar.requestedPoints};
    row += values(polar.values);
    // The kept fields are joined by commas; polars splits them back.
    row += QVariantList{polar.czmaxAtSweepEnd ? 1 : 0, outcome.keptFields.join(QLatin1Char(',')), folded};
    QSqlQuery& insert = m->run(
        Insert,
        QStringLiteral("INSERT INTO POLAIRES (Nom, Reynolds, Ncrit, Mach, AlphaDebut, AlphaFin, AlphaPas, "
                       "Iterations, VersionXfoil, DateCalcul, PointsConverges, PointsDemandes, %1, "
                       "CzmaxEnFinDeBalayage, ValeursGardees, NomPlie) VALUES (%2)")
            .arg(fieldList(), QStringLiteral("?, ").repeated(22) + QStringLiteral("?")),
        row);
    // The new polar's Numero.
    outcome.id = insert.lastInsertId().toLongLong();
    insert.finish();
    // PointsRejetes, Douteuses and Courbe are not among the INSERT's columns and are set by this
    // second statement.
    m->run(Rejected,
           QStringLiteral("UPDATE POLAIRES SET PointsRejetes = ?, Douteuses = ?, Courbe = ? WHERE Numero = ?"),
           {polar.rejectedPoints, doubtfulOf(polar), packedCurve(polar.points), outcome.id})
        .finish();
    // Prepared once per Writer and finalized when its Prepared is destroyed.
    if (!m->pointInsert)
        m->pointInsert = preparePointInsert(db);
    insertPoints(m->pointInsert, outcome.id, polar.points);

    if (!outcome.figures) // a polar at other conditions stands beside the collection's figures
        return outcome;
    QStringList sets;
    QVariantList bound;
    const QStringList fields = valueFields();
    const QVariantList given = values(polar.values);
    for (int i = 0; i < fields.size(); ++i) {
        // Values the user typed are not overwritten.
        if (!outcome.keptFields.contains(fields[i])) {
            sets.append(fields[i] + QStringLiteral(" = ?"));
            bound.append(given[i]);
        }
    }
    if (!sets.isEmpty()) {
        bound.append(folded);
        const QString sql =
            QStringLiteral("UPDATE TYPE_PROFILS SET %1 WHERE NomPlie = ?").arg(sets.join(QStringLiteral(", ")));
        // The statement that sets every value is kept; one that keeps typed values is made for it.
        int updated = 0;
        // Only the form that sets every field keeps the same SQL from one store to the next, so
        // only it is cached; the others vary with keptFields and are run once.
        if (outcome.keptFields.isEmpty()) {
            QSqlQuery& update = m->run(UpdateAll, sql, bound);
            updated = update.numRowsAffected();
            update.finish();
        } else {
            updated = run(db, sql, bound).numRowsAffected();
        }
        // A profile without a characteristics row gets one, so that the search finds it.
        if (updated == 0) {
            QVariantList inserted = {polar.name, folded};
            inserted += values(polar.values);
            m->run(InsertRow,
                   QStringLiteral("INSERT INTO TYPE_PROFILS (Nom, NomPlie, %1) VALUES (?, ?, %2)")
                       .arg(fieldList(), QStringLiteral("?, ").repeated(7) + QStringLiteral("?")),
                   inserted)
                .finish();
        }
    }
    return outcome;
}

QList<StoredPolar> polars(const QSqlDatabase& db, const QString& name)
{
    QList<StoredPolar> out;
    if (!hasTables(db))
        return out;
    // Newest first, by Numero.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT %1, %2 FROM POLAIRES WHERE NomPlie = ? ORDER BY Numero DESC")
                          .arg(PolarColumns, fieldList()),
                      {foldName(name)});
    while (q.next()) {
        StoredPolar p;
        p.id = q.value(0).toLongLong();
        p.name = q.value(1).toString();
        p.reynolds = q.value(2).toDouble();
        p.ncrit = q.value(3).toDouble();
        p.mach = q.value(4).toDouble();
        p.alphaFrom = q.value(5).toDouble();
        p.alphaTo = q.value(6).toDouble();
        p.alphaStep = q.value(7).toDouble();
        p.iterations = q.value(8).toInt();
        p.xfoilVersion = q.value(9).toString();
        p.date = QDateTime::fromString(q.value(10).toString(), Qt::ISODate);
        p.requestedPoints = q.value(11).toInt();
        p.czmaxAtSweepEnd = q.value(12).toInt() != 0;
        p.keptFields = q.value(13).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        p.values = valuesFrom(q, 14);
        out.append(p);
    }
    // The columns later collections have, when this one has them.
    const bool doubts = hasDerived(db);
    // A column this collection lacks reads as the literal 0 or NULL, so the same statement works
    // on older files; a NULL Douteuses is worked out below by doubtfulOf.
    const QString later = QStringLiteral("SELECT %1, %2 FROM POLAIRES WHERE Numero = ?")
                              .arg(hasRejectedCount(db) ? QStringLiteral("PointsRejetes") : QStringLiteral("0"),
                                   doubts ? QStringLiteral("Douteuses") : QStringLiteral("NULL"));
    for (StoredPolar& p : out) {
        p.points = pointsOf(db, p.id);
        QSqlQuery q = run(db, later, {p.id});
        const bool read = q.next();
        p.rejectedPoints = read ? q.value(0).toInt() : 0;
        p.doubtful = read && !q.value(1).isNull() ? q.value(1).toInt() : doubtfulOf(p);
    }
    return out;
}

std::optional<StoredPolar> latest(const QSqlDatabase& db, const QString& name)
{
    const QList<StoredPolar> all = polars(db, name);
    if (all.isEmpty())
        return std::nullopt;
    // The first is the newest, as polars orders by Numero descending.
    return all.first();
}

void removeOf(const QSqlDatabase& db, const QString& name)
{
    if (!hasTables(db))
        return;
    // The points go through a subquery before the polar rows they refer to.
    run(db,
        QStringLiteral("DELETE FROM POLAIRE_POINTS WHERE Polaire IN (SELECT Numero FROM POLAIRES WHERE "
                       "NomPlie = ?)"),
        {foldName(name)});
    run(db, QStringLiteral("DELETE FROM POLAIRES WHERE NomPlie = ?"), {foldName(name)});
}

void renameOf(const QSqlDatabase& db, const QString& oldName, const QString& newName)
{
    if (!hasTables(db))
        return;
    // Both the shown name and its folded copy follow the profile.
    run(db, QStringLiteral("UPDATE POLAIRES SET Nom = ?, NomPlie = ? WHERE NomPlie = ?"),
        {newName, foldName(newName), foldName(oldName)});
}

void copyOf(const QSqlDatabase& db, const QString& from, const QString& to)
{
    if (!hasTables(db))
        return;
    // Made sure of first, since the copy names PointsRejetes, Douteuses and Courbe.
    addRejectedCount(db);
    addDerived(db);
    QSqlQuery q = run(db, QStringLiteral("SELECT Numero FROM POLAIRES WHERE NomPlie = ? ORDER BY Numero"),
                      {foldName(from)});
    QList<qint64> ids;
    while (q.next())
        ids.append(q.value(0).toLongLong());
    q.finish();
    const QString columns =
        QStringLiteral(
            "Reynolds, Ncrit, Mach, AlphaDebut, AlphaFin, AlphaPas, Iterations, VersionXfoil, DateCalcul, "
            "PointsConverges, PointsDemandes, %1, CzmaxEnFinDeBalayage, ValeursGardees, PointsRejetes, Douteuses, Courbe")
            .arg(fieldList());
    for (const qint64 id : std::as_const(ids)) {
        // Copies every listed column of the source polar under the new name; SQLite gives the copy
        // a new Numero.
        QSqlQuery copy = run(db,
                             QStringLiteral("INSERT INTO POLAIRES (Nom, NomPlie, %1) SELECT ?, ?, %1 FROM "
                                            "POLAIRES WHERE Numero = ?")
                                 .arg(columns),
                             {to, foldName(to), id});
        const qint64 copied = copy.lastInsertId().toLongLong();
        copy.finish();
        // The points are copied in the source's rowid order under the copy's Numero.
        run(db,
            QStringLiteral("INSERT INTO POLAIRE_POINTS (Polaire, alpha, Cz, Cx, Cdp, Cm, XtrHaut, XtrBas) "
                           "SELECT ?, alpha, Cz, Cx, Cdp, Cm, XtrHaut, XtrBas FROM POLAIRE_POINTS "
                           "WHERE Polaire = ? ORDER BY rowid"),
            {copied, id});
    }
}

} // namespace PolarStore
