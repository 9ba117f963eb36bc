#include "Statements.h"

#include "Conversions.h"
#include "Database.h"
#include "Schema.h"
#include "SearchCriteria.h"

#include <iterator>

namespace Statements {

using Database::foldName;

Statement allPoints()
{
    return {SourceKind::Table, QStringLiteral("PROFILES")};
}

Statement profileNames()
{
    return {SourceKind::NameList, QStringLiteral("PROFILES")};
}

QString firstName()
{
    return QStringLiteral("SELECT NomPlie, Nom, rowid FROM PROFILES ORDER BY NomPlie LIMIT 1");
}

QString firstFoldedName()
{
    return QStringLiteral("SELECT NomPlie, Nom, rowid FROM PROFILES WHERE NomPlie IS NOT NULL ORDER BY NomPlie LIMIT 1");
}

QString nextName()
{
    // From the row last read, by its stored value: a name written in bytes that are not UTF-8
    // does not come back the same once read as text. The value read is the fallback for a row
    // deleted meanwhile.
    return QStringLiteral("SELECT NomPlie, Nom, rowid FROM PROFILES WHERE NomPlie > "
                          "coalesce((SELECT NomPlie FROM PROFILES WHERE rowid = ?), ?) ORDER BY NomPlie LIMIT 1");
}

QString nameFrom()
{
    return QStringLiteral("SELECT NomPlie, Nom FROM PROFILES WHERE NomPlie >= ? ORDER BY NomPlie LIMIT 1");
}

Statement typeProfilTable()
{
    return {SourceKind::Table, QStringLiteral("TYPE_PROFILS")};
}

Statement profilePoints(const QString& listText)
{
    return {SourceKind::Rows,
            QStringLiteral("PROFILES"),
            {QStringLiteral("Nom"), QStringLiteral("X"), QStringLiteral("Y")},
            QStringLiteral("SELECT rowid FROM PROFILES WHERE NomPlie = ? ORDER BY cpteur"),
            {foldName(listText)}};
}

Criterion activationCriterion(const QString& listText)
{
    return {QStringLiteral("Nom"), listText};
}

Criterion drawCriterion(const QString& listText)
{
    return {QStringLiteral("Nom"), listText.trimmed()};
}

Statement deletePoints(const QString& name)
{
    return {SourceKind::Change, QStringLiteral("PROFILES"), {}, QStringLiteral("DELETE FROM PROFILES WHERE NomPlie = ?"),
            {foldName(name)}};
}

Statement deleteCharacteristics(const QString& name)
{
    return {SourceKind::Change, QStringLiteral("TYPE_PROFILS"), {},
            QStringLiteral("DELETE FROM TYPE_PROFILS WHERE NomPlie = ?"), {foldName(name)}};
}

// The folded copy follows the name.
Statement renamePoints(const QString& newName, const QString& oldName)
{
    return {SourceKind::Change, QStringLiteral("PROFILES"), {},
            QStringLiteral("UPDATE PROFILES SET Nom = ?, NomPlie = ? WHERE NomPlie = ?"),
            {newName, foldName(newName), foldName(oldName)}};
}

Statement renameCharacteristics(const QString& newName, const QString& oldName)
{
    return {SourceKind::Change, QStringLiteral("TYPE_PROFILS"), {},
            QStringLiteral("UPDATE TYPE_PROFILS SET Nom = ?, NomPlie = ? WHERE NomPlie = ?"),
            {newName, foldName(newName), foldName(oldName)}};
}

QString profileExists()
{
    return QStringLiteral("SELECT 1 FROM PROFILES WHERE NomPlie = ? UNION ALL "
                          "SELECT 1 FROM TYPE_PROFILS WHERE NomPlie = ? LIMIT 1");
}

QString paddedNameExists()
{
    // Only the names with a blank after the bound one, or a blank first, can match: both are
    // ranges of the index.
    const QString padded = QStringLiteral(
        "SELECT 1 FROM %1 WHERE (NomPlie >= ? || ' ' AND NomPlie < ? || ' ' || char(1114111) "
        "OR NomPlie >= ' ' AND NomPlie < '!') AND NomPlie <> trim(NomPlie) AND trim(NomPlie) = ?");
    return padded.arg(QStringLiteral("PROFILES")) + QStringLiteral(" UNION ALL ") +
           padded.arg(QStringLiteral("TYPE_PROFILS")) + QStringLiteral(" LIMIT 1");
}

QString namesBeginningWith()
{
    return QStringLiteral("SELECT Nom FROM PROFILES WHERE NomPlie >= ? AND NomPlie < ? GROUP BY NomPlie UNION "
                          "SELECT Nom FROM TYPE_PROFILS WHERE NomPlie >= ? AND NomPlie < ?");
}

QString pointsOfProfile()
{
    return QStringLiteral("SELECT X, Y FROM PROFILES WHERE NomPlie = ? ORDER BY cpteur");
}

QString insertPoint()
{
    return QStringLiteral("INSERT INTO PROFILES (Nom, X, Y, NomPlie) VALUES (?, ?, ?, ?)");
}

QString insertName()
{
    return QStringLiteral("INSERT INTO TYPE_PROFILS (Nom, NomPlie) VALUES (?, ?)");
}

QString insertMeasuredCharacteristics()
{
    return QStringLiteral(
        "INSERT INTO TYPE_PROFILS (Nom, Epaisseur, Courbure, Commentaire, NomPlie) VALUES (?, ?, ?, ?, ?)");
}

QString copyCharacteristics()
{
    const QString fields = Schema::typeProfilFields().mid(1).join(QStringLiteral(", "));
    return QStringLiteral("INSERT INTO TYPE_PROFILS (Nom, NomPlie, %1) SELECT ?, ?, %1 FROM TYPE_PROFILS "
                          "WHERE NomPlie = ? ORDER BY rowid LIMIT 1")
        .arg(fields);
}

Statement searchNames()
{
    return {SourceKind::Rows, QStringLiteral("TYPE_PROFILS"), {QStringLiteral("Nom")},
            QStringLiteral("SELECT rowid FROM TYPE_PROFILS ORDER BY NomPlie")};
}

Criterion searchCriterion(const QString& nameBoxText)
{
    return {QStringLiteral("Nom"), nameBoxText};
}

namespace {

// The ranked field of each option; option 0 lists by name and shows the thickness.
const char* const rankedFields[] = {"Epaisseur", "Epaisseur", "Czmax", "Fmax", "Cxmin", "Cm0", "FacteurChute"};
// The bit of each option's figure in Douteuses (PolarReading::Figure: Czmax 0, Fmax 1, Cxmin 2,
// zero lift 3, sink 4).
const int doubtBits[] = {0, 0, 1 << 0, 1 << 1, 1 << 2, 1 << 3, 1 << 4};
// The options TYPE_PROFILS has a column for.
constexpr int tableOptions = 6;
constexpr int optionCount = int(std::size(rankedFields));

// A number of a criterion as a statement writes it.
QVariant criterionNumber(double value)
{
    return SqlNumberText(value).toDouble();
}

} // namespace

Statement ranking(int option, const SearchCriteria& criteria)
{
    return ranking(option, criteria, QStringLiteral("TYPE_PROFILS"));
}

QString rankedField(int option)
{
    return option < 0 || option >= optionCount ? QString() : QLatin1String(rankedFields[option]);
}

bool isAerodynamic(int option)
{
    return option >= 2 && option < optionCount;
}

QStringList rankingColumns(int option)
{
    if (option < 0 || option >= optionCount)
        return {};
    const QString ranked = QLatin1String(rankedFields[option]);
    QStringList columns = {QStringLiteral("Nom"), ranked};
    if (option >= tableOptions)
        columns.append(QStringLiteral("Cz_a_FacteurChute"));
    for (const QString& field : Schema::characteristicFields()) {
        if (field != ranked)
            columns.append(field);
    }
    return columns;
}

namespace {

// A value another program left that is not a finite number (a text, a BLOB, an infinite value)
// ranks as empty: SQLite orders a text after every number and takes it for more than any, so
// each compared field is also held within the finite numbers, a range of its index.
QString numeric(const QString& field)
{
    return field + QStringLiteral(" BETWEEN -1.7976931348623157e308 AND 1.7976931348623157e308");
}

enum class Doubtful { Any, LeftOut, Only };

// The ranked value is doubtful. In the ranking table each row says so itself; in TYPE_PROFILS
// the polar at the collection's figures' conditions does, for the value it gave (a value the user
// typed in its place is the user's).
QString doubtful(int option, const QString& table)
{
    const QString bit = QString::number(doubtBits[option]);
    // Douteuses <> 0 first: the partial indexes on it lead to the few doubtful rows.
    if (table != QLatin1String("TYPE_PROFILS"))
        return QStringLiteral("(Douteuses <> 0 AND (Douteuses & ") + bit + QStringLiteral(") <> 0)");
    // Not correlated: the doubtful rows are found once per statement, from the doubtful polars.
    const QString field = QLatin1String(rankedFields[option]);
    // The profile's latest polar there is the one its values come from.
    return QStringLiteral("TYPE_PROFILS.rowid IN (SELECT t.rowid FROM POLAIRES p JOIN TYPE_PROFILS t ON t.NomPlie = "
                          "p.NomPlie AND t.%2 = p.%2 WHERE p.Douteuses <> 0 AND p.Reynolds = 200000 AND p.Ncrit = 9 "
                          "AND p.Mach = 0 AND (p.Douteuses & %1) <> 0 AND p.Numero = (SELECT max(q.Numero) FROM "
                          "POLAIRES q WHERE q.NomPlie = p.NomPlie AND q.Reynolds = 200000 AND q.Ncrit = 9 AND "
                          "q.Mach = 0))")
        .arg(bit, field);
}

// The WHERE clause of a ranking (empty when it has none) and its bound values.
QString rankingWhere(int option, const SearchCriteria& criteria, QVariantList& values,
                     const QString& table = QString(), Doubtful doubt = Doubtful::Any)
{
    QStringList conditions;
    if (option != 0)
        conditions.append(numeric(QLatin1String(rankedFields[option])));
    if (criteria.thickness) {
        conditions.append(QStringLiteral("Epaisseur > ? AND Epaisseur < ?"));
        values << criterionNumber(criteria.thickness->low) << criterionNumber(criteria.thickness->high);
    }
    if (criteria.liftAbove) {
        conditions.append(QStringLiteral("Czmax > ? AND ") + numeric(QStringLiteral("Czmax")));
        values << criterionNumber(*criteria.liftAbove);
    }
    if (criteria.dragBelow) {
        conditions.append(QStringLiteral("Cxmin < ? AND ") + numeric(QStringLiteral("Cxmin")));
        values << criterionNumber(*criteria.dragBelow);
    }
    if (isAerodynamic(option) && doubt == Doubtful::Only)
        conditions.append(doubtful(option, table));
    else if (isAerodynamic(option) && doubt == Doubtful::LeftOut)
        conditions.append(QStringLiteral("NOT ") + doubtful(option, table));
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// The ranking's own order: by name for option 0, by the ranked field otherwise.
QString ownOrder(int option, bool descending)
{
    const QString key = option == 0 ? QStringLiteral("NomPlie") : QLatin1String(rankedFields[option]);
    return descending ? key + QStringLiteral(" DESC") : key;
}

} // namespace

Statement ranking(int option, const SearchCriteria& criteria, const QString& table, bool descending)
{
    return ranking(option, criteria, table, -1, descending);
}

Statement ranking(int option, const SearchCriteria& criteria, const QString& table, int column, bool descending)
{
    const QStringList columns = rankingColumns(option);
    if (columns.isEmpty())
        return {};
    QVariantList values;
    QString order;
    if (column < 0 || column >= columns.size() || (column == 1 && option != 0))
        order = ownOrder(option, descending);
    else if (column == 0)
        order = ownOrder(0, descending);
    else {
        // The column's names come from the schema's list, never from what the user typed.
        const QString& field = columns[column];
        order = QStringLiteral("(") + numeric(field) + QStringLiteral(") DESC, ") + field;
        if (descending)
            order += QStringLiteral(" DESC");
    }
    const QString sql = QStringLiteral("SELECT rowid FROM ") + table +
                        rankingWhere(option, criteria, values, table,
                                     criteria.leaveOutDoubtful ? Doubtful::LeftOut : Doubtful::Any) +
                        QStringLiteral(" ORDER BY ") + order;
    return {SourceKind::Rows, table, columns, sql, values};
}

Statement rankingEnds(int option, const SearchCriteria& criteria, const QString& table)
{
    if (option < 0 || option >= optionCount)
        return {};
    QVariantList where;
    const QString clause =
        rankingWhere(option, criteria, where, table, criteria.leaveOutDoubtful ? Doubtful::LeftOut : Doubtful::Any);
    const QString end = QStringLiteral("(SELECT %1 FROM %2%3 ORDER BY %4 LIMIT 1)")
                            .arg(QLatin1String(rankedFields[option]), table, clause);
    const QString sql = QStringLiteral("SELECT ") + end.arg(ownOrder(option, false)) + QStringLiteral(", ") +
                        end.arg(ownOrder(option, true));
    return {SourceKind::Change, table, {}, sql, where + where};
}

Statement ranking(int option)
{
    return ranking(option, SearchCriteria{});
}

Statement doubtfulCount(int option, const SearchCriteria& criteria, const QString& table)
{
    if (!isAerodynamic(option))
        return {};
    QVariantList values;
    const QString sql = QStringLiteral("SELECT count(*) FROM ") + table +
                        rankingWhere(option, criteria, values, table, Doubtful::Only);
    return {SourceKind::Change, table, {}, sql, values};
}

Statement doubtfulRows(int option, const SearchCriteria& criteria, const QString& table)
{
    if (!isAerodynamic(option))
        return {};
    QVariantList values;
    const QString sql = QStringLiteral("SELECT rowid FROM ") + table +
                        rankingWhere(option, criteria, values, table, Doubtful::Only);
    return {SourceKind::Change, table, {}, sql, values};
}

QStringList rankingIndexes(const QString& table, const QString& schema)
{
    QStringList indexes;
    // Option 0 shows the thickness that option 1 ranks; only the ranking table has FacteurChute,
    // and its indexes carry Douteuses, so that leaving the doubtful rows out reads the index only.
    const bool own = table == QLatin1String("TYPE_PROFILS");
    const int options = own ? tableOptions : optionCount;
    for (int option = 1; option < options; ++option)
        indexes.append(QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2_%3 ON %2 (%3%4)")
                           .arg(schema, table, QLatin1String(rankedFields[option]),
                                own ? QString() : QStringLiteral(", Douteuses")));
    return indexes;
}

} // namespace Statements
