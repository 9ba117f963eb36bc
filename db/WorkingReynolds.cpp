#include "WorkingReynolds.h"

#include "Database.h"
#include "DbError.h"
#include "FoldedNames.h"
#include "Statements.h"
#include "WriteTransaction.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace WorkingReynolds {

namespace {

using Database::foldName;
using Database::run;

constexpr auto ReynoldsKey = "ReynoldsDeTravail";

bool hasTable(const QSqlDatabase& db, const char* master, const char* table)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT 1 FROM %1 WHERE type = 'table' AND name = ?").arg(QLatin1String(master)),
                      {QLatin1String(table)});
    return q.next();
}

// The eight characteristics a polar gives, in TYPE_PROFILS's order (PolarStore::valueFields),
// each with the decimals a polar gives it (%d): alpha 0.01°, Cm0 0.0001, lift 0.001, drag and
// Fmax 0.1.
QString valueColumns(const QString& pattern)
{
    static const int decimals[] = {2, 4, 3, 3, 1, 1, 3, 1};
    QStringList out;
    const QStringList fields = PolarStore::valueFields();
    for (int i = 0; i < fields.size(); ++i)
        out.append(QString(pattern)
                       .replace(QStringLiteral("%f"), fields[i])
                       .replace(QStringLiteral("%d"), QString::number(decimals[i])));
    return out.join(QStringLiteral(", "));
}

// Every characteristic of TYPE_PROFILS's row t at the Reynolds number w.re (w.lnre its log):
// a the nearest polar at or below, b the nearest at or above (the same polar when one is at
// w.re). A characteristic empty in either polar, or a side without a polar, gives an empty one.
QString atReynoldsSelect(const QString& where)
{
    const QString nearest = QStringLiteral(
        "(SELECT Numero FROM POLAIRES WHERE NomPlie = t.NomPlie AND Ncrit = %1 AND Mach = 0 AND Reynolds %2 w.re "
        "ORDER BY Reynolds %3, Numero DESC LIMIT 1)");
    const QString ncrit = QString::number(FiguresNcrit);
    return QStringLiteral(
               "WITH w(re, lnre) AS (SELECT ?, ?) "
               "SELECT t.Nom, t.NomPlie, t.Epaisseur, t.Courbure, %1, "
               "CASE WHEN a.Numero IS NULL AND b.Numero IS NULL THEN %2 "
               "WHEN a.Numero IS NULL OR b.Numero IS NULL THEN %3 "
               "WHEN a.Numero = b.Numero THEN %4 ELSE %5 END AS Source, "
               "a.Reynolds AS ReBas, b.Reynolds AS ReHaut "
               "FROM TYPE_PROFILS t CROSS JOIN w "
               "LEFT JOIN POLAIRES a ON a.Numero = %6 "
               "LEFT JOIN POLAIRES b ON b.Numero = %7 %8")
        .arg(valueColumns(QStringLiteral(
                 "CASE WHEN a.Numero = b.Numero THEN a.%f ELSE round(a.%f + (b.%f - a.%f) * "
                 "(w.lnre - ln(a.Reynolds)) / (ln(b.Reynolds) - ln(a.Reynolds)), %d) END AS %f")))
        .arg(int(Source::None))
        .arg(int(Source::Outside))
        .arg(int(Source::Stored))
        .arg(int(Source::Interpolated))
        .arg(nearest.arg(ncrit, QStringLiteral("<="), QStringLiteral("DESC")),
             nearest.arg(ncrit, QStringLiteral(">="), QStringLiteral("ASC")), where);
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
    QString digits = QString::number(std::llround(reynolds));
    for (qsizetype i = digits.size() - 3; i > 0 && digits[i - 1].isDigit(); i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

QString label(double reynolds)
{
    return QStringLiteral("Re ") + grouped(reynolds);
}

QString invalidReason(double reynolds)
{
    if (!std::isfinite(reynolds) || reynolds < 1000 || reynolds > 10e6)
        return QStringLiteral("le nombre de Reynolds doit être compris entre 1 000 et 10 000 000");
    return {};
}

double reynolds(const QSqlDatabase& db)
{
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
    if (const QString why = invalidReason(reynolds); !why.isEmpty())
        throw DbError(QStringLiteral("Nombre de Reynolds refusé : %1.").arg(why));
    WriteTransaction t(db);
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS REGLAGES (Cle TEXT PRIMARY KEY, Valeur)"));
    run(db, QStringLiteral("INSERT OR REPLACE INTO REGLAGES (Cle, Valeur) VALUES (?, ?)"),
        {QLatin1String(ReynoldsKey), std::round(reynolds)});
    t.commit();
}

bool isFiguresConditions(double reynolds, double ncrit, double mach)
{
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
        if (low == high)
            return QStringLiteral("une seule polaire enregistrée (%1) : pas d'extrapolation").arg(label(low));
        return QStringLiteral("hors des polaires enregistrées (%1 à %2) : pas d'extrapolation")
            .arg(grouped(low), grouped(high));
    case None:
        break;
    }
    return QStringLiteral("aucune polaire à Ncrit %1 enregistrée").arg(FiguresNcrit);
}

AtReynolds at(const QSqlDatabase& db, const QString& name, double reynolds)
{
    AtReynolds out;
    out.source.reynolds = reynolds;
    if (!PolarStore::hasTables(db))
        return out;
    QSqlQuery q = run(db, atReynoldsSelect(QStringLiteral("WHERE t.NomPlie = ? ORDER BY t.rowid LIMIT 1")),
                      {reynolds, std::log(reynolds), foldName(name)});
    if (!q.next())
        return out;
    std::optional<double>* fields[] = {&out.values.alpha,    &out.values.cm0,   &out.values.czmax,
                                       &out.values.czAtFmax, &out.values.cxAtFmax, &out.values.cxmin,
                                       &out.values.czAtCxmin, &out.values.fmax};
    for (int i = 0; i < 8; ++i)
        *fields[i] = optional(q.value(4 + i));
    out.source.kind = Source::Kind(q.value(12).toInt());
    out.source.low = q.value(13).toDouble();
    out.source.high = q.value(14).toDouble();
    if (out.source.kind == Source::Outside) {
        // The range the polars cover, for the reason given.
        QSqlQuery range = run(db,
                              QStringLiteral("SELECT min(Reynolds), max(Reynolds) FROM POLAIRES WHERE NomPlie = ? "
                                             "AND Ncrit = ? AND Mach = 0"),
                              {foldName(name), FiguresNcrit});
        if (range.next()) {
            out.source.low = range.value(0).toDouble();
            out.source.high = range.value(1).toDouble();
        }
    }
    return out;
}

void fillRankingTable(const QSqlDatabase& db, double reynolds)
{
    // Filled once for a Reynolds number while the file stays as it was: the rankings that follow
    // (another option, other criteria) read it as it is.
    static QHash<QString, std::pair<double, qint64>> filled;
    const qint64 counter = FoldedNames::fileCounter(db);
    const auto done = filled.constFind(db.connectionName());
    if (counter >= 0 && done != filled.cend() && *done == std::pair(reynolds, counter) &&
        hasTable(db, "sqlite_temp_master", RankingTable))
        return;
    filled.remove(db.connectionName());
    run(db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(RankingTable)));
    if (!PolarStore::hasTables(db)) {
        run(db, QStringLiteral("CREATE TEMP TABLE %1 AS SELECT Nom, NomPlie, Epaisseur, Courbure, %2, %3 AS Source, "
                               "NULL AS ReBas, NULL AS ReHaut FROM TYPE_PROFILS")
                    .arg(QLatin1String(RankingTable), valueColumns(QStringLiteral("NULL AS %f")))
                    .arg(int(Source::None)));
        return;
    }
    run(db, QStringLiteral("CREATE TEMP TABLE %1 AS %2")
                .arg(QLatin1String(RankingTable), atReynoldsSelect(QStringLiteral("ORDER BY t.rowid"))),
        {reynolds, std::log(reynolds)});
    // The rankings read the ranked field's index, as they do on TYPE_PROFILS, instead of sorting
    // the table again at each ranking.
    for (const QString& index : Statements::rankingIndexes(QLatin1String(RankingTable), QStringLiteral("temp")))
        run(db, index);
    if (counter >= 0)
        filled.insert(db.connectionName(), {reynolds, counter});
}

} // namespace WorkingReynolds
