#include "Statements.h"

#include "Database.h"

#include <QRegularExpression>
#include <QStringList>
#include <iterator>

namespace Statements {

QString quoted(const QString& name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString allPoints()
{
    return QStringLiteral("SELECT * from PROFILES ;");
}

QString profileNames()
{
    return QStringLiteral("SELECT PROFILES.Nom From PROFILES GROUP BY PROFILES.Nom;");
}

QString typeProfilTable()
{
    return QStringLiteral("TYPE_PROFILS");
}

QString profilePoints(const QString& listText)
{
    return QStringLiteral("SELECT PROFILES.Nom,PROFILES.X, PROFILES.Y ") + QStringLiteral("From PROFILES ") +
           QStringLiteral("Where (((PROFILES.Nom) = ") + quoted(listText) + QStringLiteral(")) ") +
           QStringLiteral("ORDER BY PROFILES.cpteur;");
}

QString activationCriterion(const QString& listText)
{
    return QStringLiteral("Nom =") + quoted(listText);
}

QString drawCriterion(const QString& listText)
{
    return QStringLiteral("Nom = ") + quoted(listText.trimmed());
}

QString deletePoints(const QString& name)
{
    return QStringLiteral("Delete * From PROFILES WHERE (((PROFILES.Nom)=") + quoted(name) +
           QStringLiteral("));");
}

QString deleteCharacteristics(const QString& name)
{
    return QStringLiteral("Delete * From TYPE_PROFILS WHERE (((TYPE_PROFILS.Nom)=") + quoted(name) +
           QStringLiteral("));");
}

QString renamePoints(const QString& newName, const QString& oldName)
{
    return QStringLiteral("UPDATE PROFILES SET PROFILES.Nom = ") + quoted(newName) + QStringLiteral(" ") +
           QStringLiteral("WHERE (((PROFILES.Nom)=") + quoted(oldName) + QStringLiteral("));");
}

QString renameCharacteristics(const QString& newName, const QString& oldName)
{
    return QStringLiteral("UPDATE TYPE_PROFILS SET TYPE_PROFILS.Nom = ") + quoted(newName) + QStringLiteral(" ") +
           QStringLiteral("WHERE (((TYPE_PROFILS.Nom)=") + quoted(oldName) + QStringLiteral("));");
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
    const QString fields = QStringLiteral(
        "Epaisseur, Courbure, alpha, Cm0, Czmax, Cz_a_fmax, Cx_a_fmax, Cxmin, Cz_a_Cxmin, Fmax, Commentaire");
    return QStringLiteral("INSERT INTO TYPE_PROFILS (Nom, NomPlie, %1) SELECT ?, ?, %1 FROM TYPE_PROFILS "
                          "WHERE NomPlie = ? ORDER BY rowid LIMIT 1")
        .arg(fields);
}

QString searchNames()
{
    return QStringLiteral("SELECT TYPE_PROFILS.Nom From TYPE_PROFILS ORDER BY TYPE_PROFILS.Nom;");
}

QString searchCriterion(const QString& nameBoxText)
{
    return QStringLiteral("Nom =") + quoted(nameBoxText);
}

namespace {

// The ranked field of each option; option 0 lists by name and shows the thickness.
const char* const rankedFields[] = {"Epaisseur", "Epaisseur", "Czmax", "Fmax", "Cxmin", "Cm0"};
constexpr int optionCount = int(std::size(rankedFields));

bool isOption(int option)
{
    return option >= 0 && option < optionCount;
}

} // namespace

QString searchSelect(int option)
{
    if (!isOption(option))
        return {};
    const QLatin1String ranked(rankedFields[option]);
    QStringList fields = {QStringLiteral("Nom"), ranked};
    for (const char* field : {"Epaisseur", "Courbure", "alpha", "Cm0", "Czmax", "Cz_a_fmax", "Cx_a_fmax", "Cxmin",
                              "Cz_a_Cxmin", "Fmax"}) {
        if (ranked != QLatin1String(field))
            fields.append(QLatin1String(field));
    }
    for (QString& field : fields)
        field.prepend(QStringLiteral("TYPE_PROFILS."));
    return QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" ");
}

QString searchFrom(int option)
{
    if (!isOption(option))
        return {};
    if (option == 0)
        return QStringLiteral("From TYPE_PROFILS ");
    // Option 1 has one space before WHERE, the others two.
    const QString gap = option == 1 ? QStringLiteral(" ") : QStringLiteral("  ");
    return QStringLiteral("From TYPE_PROFILS") + gap + QStringLiteral("WHERE TYPE_PROFILS.") +
           QLatin1String(rankedFields[option]) + QStringLiteral("<>NULL ");
}

QString searchOrderBy(int option)
{
    if (!isOption(option))
        return {};
    const QLatin1String field(option == 0 ? "Nom" : rankedFields[option]);
    return QStringLiteral("ORDER BY TYPE_PROFILS.") + field + QStringLiteral(";");
}

bool holdsWhere(const QString& statement)
{
    return statement.contains(QLatin1String(" WHERE "));
}

namespace {

QString opening(bool afterWhere)
{
    return afterWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
}

} // namespace

QString thicknessClause(bool afterWhere, const QString& low, const QString& high)
{
    return opening(afterWhere) + QStringLiteral("(((TYPE_PROFILS.Epaisseur)>") + low +
           QStringLiteral(" And (TYPE_PROFILS.Epaisseur)<") + high + QStringLiteral(")) ");
}

QString liftClause(bool afterWhere, const QString& minimum)
{
    return opening(afterWhere) + QStringLiteral("(((TYPE_PROFILS.Czmax)>") + minimum + QStringLiteral("))");
}

QString dragClause(bool afterWhere, const QString& maximum)
{
    return opening(afterWhere) + QStringLiteral("(((TYPE_PROFILS.Cxmin)<") + maximum + QStringLiteral("))");
}

QString toSqlite(const QString& statement)
{
    static const QRegularExpression deleteStar(QStringLiteral("\\bDelete\\s+\\*\\s+From\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notNull(QStringLiteral("\\s*<>\\s*NULL\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression qualifiedSet(QStringLiteral("\\bSET\\s+\\w+\\.(\\w+)\\s*="),
                                                 QRegularExpression::CaseInsensitiveOption);
    // What stands just before a quoted name: a comparison "(TABLE.Nom)=", or "SET Nom =".
    static const QRegularExpression comparedName(QStringLiteral("\\((\\w+)\\.Nom\\)\\s*=\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression setName(QStringLiteral("\\bSET\\s+Nom\\s*=\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression byName(QStringLiteral("\\b(GROUP|ORDER)\\s+BY\\s+(PROFILES|TYPE_PROFILS)\\.Nom\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Quoted literals are copied as they stand; only the text between them is translated.
    QString out;
    out.reserve(statement.size() + 16);
    qsizetype i = 0;
    while (i < statement.size()) {
        const qsizetype quote = statement.indexOf(QLatin1Char('\''), i);
        const qsizetype plainEnd = quote < 0 ? statement.size() : quote;
        QString plain = statement.mid(i, plainEnd - i);
        plain.replace(deleteStar, QStringLiteral("DELETE FROM"));
        plain.replace(notNull, QStringLiteral(" IS NOT NULL"));
        plain.replace(qualifiedSet, QStringLiteral("SET \\1 ="));
        plain.replace(byName, QStringLiteral("\\1 BY \\2.NomPlie"));
        out += plain;
        if (quote < 0)
            break;
        qsizetype end = quote + 1;
        while (end < statement.size()) {
            if (statement[end] == QLatin1Char('\'')) {
                if (end + 1 < statement.size() && statement[end + 1] == QLatin1Char('\''))
                    end += 2;
                else
                    break;
            } else {
                ++end;
            }
        }
        const QString literal = statement.mid(quote, end - quote + 1);
        const auto folded = [&literal] {
            QString name = literal.mid(1, literal.size() - 2);
            name.replace(QLatin1String("''"), QLatin1String("'"));
            return quoted(Database::foldName(name));
        };
        if (const auto m = comparedName.match(out); m.hasMatch() && literal.endsWith(QLatin1Char('\''))) {
            out.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("(%1.NomPlie) = ").arg(m.captured(1)));
            out += folded();
        } else if (setName.match(out).hasMatch() && literal.endsWith(QLatin1Char('\'')) && literal.size() > 1) {
            out += literal + QStringLiteral(", NomPlie = ") + folded();
        } else {
            out += literal;
        }
        i = end + 1;
    }
    return out;
}

} // namespace Statements
