/*
 * Writes whole profiles to the collection: their points in PROFILES, their characteristics row in
 * TYPE_PROFILS, and, through PolarStore, their polars. Each public change opens a
 * WriteTransaction, checks names with exists and taken, then runs the Statements for both tables
 * in turn and commits. Every row carries the folded copy of its name, and lookups go through that
 * copy. Reading points keeps the raw values, so PointValues can name an unreadable one before any
 * command uses the outline.
 */
#include "ProfileStore.h"

#include "Damage.h"
#include "Database.h"
#include "DbError.h"
#include "PointValues.h"
#include "PolarStore.h"
#include "ProfileNames.h"
#include "Statements.h"
#include "WriteTransaction.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

using Database::foldName;

// Returns the number of rows the statement changed; copy relies on a zero to tell that the source
// had no characteristics row.
int run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    return Database::run(db, sql, values).numRowsAffected();
}

int runStatement(const QSqlDatabase& db, const Statement& statement)
{
    return run(db, statement.sql, statement.values);
}

// Only whether a first row comes back counts, so a forward-only query is enough and the rest is
// never read.
bool any(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        Database::fail(db, q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        Database::fail(db, q.lastError());
    return Database::next(db, q);
}

// Prepared once and bound again for each point, in the vector's order: name, x, y, folded name.
void insertPoints(const QSqlDatabase& db, const QString& name, const QVector<QPointF>& points)
{
    QSqlQuery q(db);
    if (!q.prepare(Statements::insertPoint()))
        Database::fail(db, q.lastError());
    const QString folded = foldName(name);
    for (const QPointF& p : points) {
        q.addBindValue(name);
        q.addBindValue(p.x());
        q.addBindValue(p.y());
        q.addBindValue(folded);
        if (!q.exec())
            Database::fail(db, q.lastError());
    }
}

// An empty name, or one of blanks only, is a plain Refusal; a taken one is a NameTaken, so callers
// can tell the two apart.
void requireNew(const QSqlDatabase& db, const QString& name)
{
    if (name.trimmed().isEmpty())
        throw ProfileStore::Refusal(QStringLiteral("Le nom du profil est vide."));
    if (ProfileStore::taken(db, name))
        throw ProfileStore::NameTaken(
            QStringLiteral("Le nom « %1 » est déjà celui d'un profil de la collection.").arg(name));
}

void requireExisting(const QSqlDatabase& db, const QString& name)
{
    if (!ProfileStore::exists(db, name))
        throw ProfileStore::Refusal(QStringLiteral("Le profil « %1 » n'existe pas dans la collection.").arg(name));
}

// The stored names whose folded copy begins with prefix.
QStringList namesBeginningWith(const QSqlDatabase& db, const QString& prefix)
{
    const QString folded = foldName(prefix);
    const QString end = folded + QChar(0xDBFF) + QChar(0xDFFF); // the last character there is
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(Statements::namesBeginningWith()))
        Database::fail(db, q.lastError());
    // The statement takes the range [folded, end] twice, so the four values are bound in two
    // pairs.
    for (int i = 0; i < 2; ++i) {
        q.addBindValue(folded);
        q.addBindValue(end);
    }
    if (!q.exec())
        Database::fail(db, q.lastError());
    QStringList names;
    while (Database::next(db, q))
        names.append(q.value(0).toString());
    return names;
}

} // namespace

namespace ProfileStore {

bool exists(const QSqlDatabase& db, const QString& name)
{
    const QString folded = foldName(name);
    // The folded name is bound once for each of the statement's two places.
    return any(db, Statements::profileExists(), {folded, folded});
}

// The name is tried as given and trimmed, so both "ALPHA " and "ALPHA" are found, whichever of
// them is stored.
bool taken(const QSqlDatabase& db, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (exists(db, name) || exists(db, trimmed))
        return true;
    const QString folded = foldName(trimmed);
    QVariantList values;
    // The same folded, trimmed name is bound in each of the statement's six places.
    for (int i = 0; i < 6; ++i)
        values.append(folded);
    return any(db, Statements::paddedNameExists(), values);
}

QString freeName(const QSqlDatabase& db, const QString& name)
{
    QString candidate = name;
    // Joined, not formatted: a name may hold "%1".
    for (int n = 2; exists(db, candidate); ++n)
        candidate = name + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    return candidate;
}

namespace {

// Values stay as QVariant, with nothing converted, so that PointValues::problem can name a value
// that is not a number.
QVector<PointValues::StoredPoint> rowsOf(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(Statements::pointsOfProfile()))
        Database::fail(db, q.lastError());
    q.addBindValue(foldName(name));
    if (!q.exec())
        Database::fail(db, q.lastError());
    QVector<PointValues::StoredPoint> out;
    while (Database::next(db, q))
        out.append({q.value(0), q.value(1)});
    return out;
}

} // namespace

QVector<QPointF> points(const QSqlDatabase& db, const QString& name)
{
    const QVector<PointValues::StoredPoint> stored = rowsOf(db, name);
    // The message names the trimmed name, and nothing is returned when the outline is unusable.
    if (const QString problem = PointValues::problem(name.trimmed(), stored); !problem.isEmpty())
        throw UnreadablePoints(problem);
    return PointValues::readable(stored);
}

QString pointsProblem(const QSqlDatabase& db, const QString& name)
{
    return PointValues::problem(name.trimmed(), rowsOf(db, name));
}

QString storedUnder(const QSqlDatabase& db, const QString& name, const QVector<QPointF>& points)
{
    const QString folded = foldName(name);
    // Matches the folded name alone followed by " (n)". For example, "alpha (2)" matches but
    // "alpha beta" does not; escape keeps characters of the name such as brackets from acting as
    // pattern syntax.
    const QRegularExpression numbered(QStringLiteral("^") + QRegularExpression::escape(folded) +
                                      QStringLiteral(" \\(\\d+\\)$"));
    QStringList candidates = namesBeginningWith(db, name);
    for (const QString& candidate : std::as_const(candidates)) {
        const QString f = foldName(candidate);
        // The prefix search also returns longer names such as "ALPHA BETA", which are passed over
        // here.
        if (f != folded && !numbered.match(f).hasMatch())
            continue;
        const QVector<PointValues::StoredPoint> stored = rowsOf(db, candidate);
        // A candidate counts only if its outline is readable and its points match in value and
        // order.
        if (PointValues::problem(candidate, stored).isEmpty() && PointValues::readable(stored) == points)
            return candidate;
    }
    return {};
}

bool isEmpty(const QSqlDatabase& db)
{
    // UNION ALL with LIMIT 1 stops at the first row of either table.
    return !any(db, QStringLiteral("SELECT 1 FROM TYPE_PROFILS UNION ALL SELECT 1 FROM PROFILES LIMIT 1"), {});
}

void remove(QSqlDatabase db, const QString& name)
{
    // There is no existence check: whatever bears the name is deleted, and a missing profile
    // changes nothing.
    WriteTransaction t(db);
    runStatement(db, Statements::deletePoints(name));
    runStatement(db, Statements::deleteCharacteristics(name));
    PolarStore::removeOf(db, name);
    t.commit();
}

void rename(QSqlDatabase db, const QString& oldName, const QString& newName)
{
    WriteTransaction t(db);
    // The check runs inside the transaction, so no other program can take or drop the name between
    // the check and the write.
    requireExisting(db, oldName);
    // A change of capitals only is the same profile.
    if (foldName(oldName.trimmed()) != foldName(newName.trimmed()))
        requireNew(db, newName);
    runStatement(db, Statements::renamePoints(newName, oldName));
    runStatement(db, Statements::renameCharacteristics(newName, oldName));
    PolarStore::renameOf(db, oldName, newName);
    t.commit();
}

void add(QSqlDatabase db, const QString& name)
{
    WriteTransaction t(db);
    requireNew(db, name);
    run(db, Statements::insertName(), {name, foldName(name)});
    t.commit();
}

void copy(QSqlDatabase db, const QString& from, const QString& to)
{
    WriteTransaction t(db);
    requireExisting(db, from);
    requireNew(db, to);
    // points throws UnreadablePoints before anything is written, so an unusable outline is never
    // copied.
    insertPoints(db, to, points(db, from));
    // Every profile gets its characteristics row, even when the original has none.
    if (run(db, Statements::copyCharacteristics(), {to, foldName(to), foldName(from)}) == 0)
        run(db, Statements::insertName(), {to, foldName(to)});
    PolarStore::copyOf(db, from, to);
    t.commit();
}

Stored store(QSqlDatabase db, const NewProfile& profile, IfTaken ifTaken, bool skipStored)
{
    WriteTransaction t(db);
    Stored stored{profile.name, false};
    // Nothing has been written when an identical profile is found, so the found name is returned
    // as it stands.
    if (skipStored) {
        const QString found = storedUnder(db, profile.name, profile.points);
        if (!found.isEmpty())
            return {found, true};
    }
    // Only a profile that exists is deleted. The reserved name is refused whatever its capitals,
    // before any delete.
    if (ifTaken == IfTaken::Replace && exists(db, profile.name)) {
        if (ProfileNames::isReserved(profile.name, ProfileNames::Match::IgnoringCapitals))
            throw Refusal(QStringLiteral("Le profil réservé « %1 » ne peut pas être remplacé.").arg(profile.name));
        runStatement(db, Statements::deletePoints(profile.name));
        runStatement(db, Statements::deleteCharacteristics(profile.name));
        PolarStore::removeOf(db, profile.name);
    }
    // For example, "ALPHA " with ALPHA stored tries "ALPHA", then "ALPHA (2)", and so on. It uses
    // taken, unlike freeName.
    if (ifTaken == IfTaken::FreeName && taken(db, stored.name)) {
        const QString base = profile.name.trimmed();
        stored.name = base;
        for (int n = 2; taken(db, stored.name); ++n)
            stored.name = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    }
    // With Refuse, a taken name throws NameTaken here. With Replace or FreeName, the name is free
    // by now unless it is empty.
    requireNew(db, stored.name);
    insertPoints(db, stored.name, profile.points);
    // The row holds only the measured characteristics, thickness, camber and comment; the fields a
    // polar gives are left to PolarStore.
    run(db, Statements::insertMeasuredCharacteristics(),
        {stored.name, profile.epaisseur, profile.courbure, profile.commentaire, foldName(stored.name)});
    t.commit();
    return stored;
}

} // namespace ProfileStore
