#include "DbError.h"
#include "PolarStore.h"
#include "SearchCriteria.h"
#include "Statements.h"
#include "TestCollection.h"
#include "WorkingReynolds.h"

#include <QSqlQuery>
#include <QtTest>

#include <cmath>

namespace {

using PolarStore::StoredPolar;
using PolarStore::Values;
using WorkingReynolds::Source;

StoredPolar polar(const QString& name, double reynolds, const Values& values, double ncrit = 9)
{
    StoredPolar p;
    p.name = name;
    p.reynolds = reynolds;
    p.ncrit = ncrit;
    p.alphaFrom = -6;
    p.alphaTo = 16;
    p.alphaStep = 0.5;
    p.iterations = 100;
    p.requestedPoints = 45;
    p.points = {{0, 0.4, 0.01, 0.004, -0.05, 0.6, 0.9}};
    p.values = values;
    return p;
}

// E387's figures at 100 000 and 200 000 (the first Cxmin is the 141.9).
const Values At100k{-3.2, -0.083, 1.21, 0.98, 160.0, 141.9, 0.52, 61.0};
const Values At200k{-3.1, -0.080, 1.28, 1.02, 130.0, 98.0, 0.50, 78.0};

std::optional<double> mean(const std::optional<double>& a, const std::optional<double>& b)
{
    return (*a + *b) / 2;
}

QList<std::optional<double>> list(const Values& v)
{
    return {v.alpha, v.cm0, v.czmax, v.czAtFmax, v.cxAtFmax, v.cxmin, v.czAtCxmin, v.fmax};
}

// Three profiles with polars at 100 000 and 200 000, ranked by Fmax in another order at each.
void fill(TestCollection& c)
{
    c.addProfile(QStringLiteral("E387"), diamond(0.09), {{"Epaisseur", 9.06}});
    c.addProfile(QStringLiteral("SD7037"), diamond(0.092), {{"Epaisseur", 9.2}});
    c.addProfile(QStringLiteral("CLARK Y"), diamond(0.117), {{"Epaisseur", 11.7}});
    PolarStore::store(c.db(), polar(QStringLiteral("E387"), 200000, At200k), false);
    PolarStore::store(c.db(), polar(QStringLiteral("E387"), 100000, At100k), false);
    Values sd200 = At200k, sd100 = At100k, clark200 = At200k, clark100 = At100k;
    sd200.fmax = 80; // best at 200 000...
    sd100.fmax = 50; // ...worst at 100 000
    sd100.cxmin = 120;
    clark200.fmax = 58;
    clark100.fmax = 70;
    clark100.cxmin = 150;
    PolarStore::store(c.db(), polar(QStringLiteral("SD7037"), 200000, sd200), false);
    PolarStore::store(c.db(), polar(QStringLiteral("SD7037"), 100000, sd100), false);
    PolarStore::store(c.db(), polar(QStringLiteral("CLARK Y"), 200000, clark200), false);
    PolarStore::store(c.db(), polar(QStringLiteral("CLARK Y"), 100000, clark100), false);
}

// The names of a ranking statement's rows, in its order.
QStringList rankedNames(const TestCollection& c, const Statement& s)
{
    QStringList names;
    QSqlQuery q(c.db());
    q.prepare(s.sql);
    for (const QVariant& v : s.values)
        q.addBindValue(v);
    if (!q.exec())
        return {QStringLiteral("erreur : ") + s.sql};
    while (q.next())
        names.append(c.scalar(QStringLiteral("SELECT Nom FROM %1 WHERE rowid = %2").arg(s.table).arg(q.value(0).toLongLong()))
                         .toString());
    return names;
}

} // namespace

class TestWorkingReynolds : public QObject
{
    Q_OBJECT

private slots:
    void atReynolds_data();
    void atReynolds();
    void otherConditionsLeaveFigures();
    void rankingAtReynolds();
    void setting();
};

// Between two polars each characteristic is linear in log Re: at the geometric middle, the mean.
void TestWorkingReynolds::atReynolds_data()
{
    QTest::addColumn<double>("reynolds");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("source");

    QTest::newRow("geometric middle") << std::sqrt(100000.0 * 200000.0) << int(Source::Interpolated)
                                      << QStringLiteral("interpolé entre 100 000 et 200 000");
    QTest::newRow("stored") << 100000.0 << int(Source::Stored) << QStringLiteral("polaire à Re 100 000");
    QTest::newRow("below") << 40000.0 << int(Source::Outside)
                           << QStringLiteral("hors des polaires enregistrées (100 000 à 200 000) : pas d'extrapolation");
    QTest::newRow("above") << 2000000.0 << int(Source::Outside)
                           << QStringLiteral("hors des polaires enregistrées (100 000 à 200 000) : pas d'extrapolation");
}

void TestWorkingReynolds::atReynolds()
{
    QFETCH(double, reynolds);
    QFETCH(int, kind);
    QFETCH(QString, source);
    TestCollection c;
    fill(c);
    // A polar at another Ncrit is not among those read.
    PolarStore::store(c.db(), polar(QStringLiteral("E387"), 50000, At200k, 5), false);

    const WorkingReynolds::AtReynolds at = WorkingReynolds::at(c.db(), QStringLiteral("e387"), reynolds);
    QCOMPARE(int(at.source.kind), kind);
    QCOMPARE(at.source.text(), source);
    const QList<std::optional<double>> low = list(At100k), high = list(At200k), got = list(at.values);
    for (int i = 0; i < 8; ++i) {
        const QString field = PolarStore::valueFields()[i];
        if (kind == Source::Outside) {
            QVERIFY2(!got[i], qPrintable(field));
        } else {
            // Interpolated values keep the decimals of a polar's: 0.01° of alpha, 0.0001 of Cm0...
            const double unit = std::pow(10, -QList<int>{2, 4, 3, 3, 1, 1, 3, 1}[i]);
            const double expected =
                kind == Source::Stored ? *low[i] : std::round(*mean(low[i], high[i]) / unit) * unit;
            QVERIFY2(got[i] && std::abs(*got[i] - expected) < 1e-9 * std::max(1.0, std::abs(expected)),
                     qPrintable(field + QStringLiteral(" %1 for %2").arg(got[i].value_or(NAN)).arg(expected)));
        }
    }
}

// A polar at other conditions is kept beside the others: the collection's figures, its polars at
// 200 000 and the ranking there stay as they were; the typed value stays the user's.
void TestWorkingReynolds::otherConditionsLeaveFigures()
{
    TestCollection c;
    fill(c);
    QSqlQuery(c.db()).exec(QStringLiteral("UPDATE TYPE_PROFILS SET Czmax = 1.5 WHERE Nom = 'CLARK Y'"));
    const auto figures = [&] {
        return c.column(QStringLiteral("SELECT Nom || ' ' || ifnull(Cxmin, '-') || ' ' || ifnull(Fmax, '-') || ' ' || "
                                       "ifnull(Czmax, '-') FROM TYPE_PROFILS ORDER BY rowid"));
    };
    const QVariantList before = figures();
    const Statement ranking = Statements::ranking(3);
    const QStringList ranked = rankedNames(c, ranking);
    QCOMPARE(ranked, (QStringList{"CLARK Y", "E387", "SD7037"}));

    Values again = At100k;
    again.cxmin = 150;
    const PolarStore::Outcome outcome = PolarStore::store(c.db(), polar(QStringLiteral("E387"), 100000, again), true);
    QVERIFY(!outcome.figures);
    QVERIFY(outcome.keptFields.isEmpty());
    PolarStore::store(c.db(), polar(QStringLiteral("CLARK Y"), 500000, At200k), true);

    QCOMPARE(figures(), before);
    QCOMPARE(rankedNames(c, ranking), ranked);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM POLAIRES WHERE Reynolds = 200000")).toInt(), 3);
    QCOMPARE(c.scalar(QStringLiteral("SELECT Cxmin FROM POLAIRES WHERE Nom = 'E387' AND Reynolds = 100000")).toDouble(),
             150.0);
    QCOMPARE(PolarStore::typedFields(c.db(), QStringLiteral("CLARK Y")), QStringList{"Czmax"});
}

// The same ranking, with its gauge's first and last rows and its criteria, over the values at the
// working Reynolds number.
void TestWorkingReynolds::rankingAtReynolds()
{
    TestCollection c;
    fill(c);
    c.addProfile(QStringLiteral("SANS POLAIRE"), diamond(), {{"Fmax", 90.0}});
    WorkingReynolds::fillRankingTable(c.db(), 100000);
    const QString table = QLatin1String(WorkingReynolds::RankingTable);
    QCOMPARE(rankedNames(c, Statements::ranking(3, {}, table)), (QStringList{"SD7037", "E387", "CLARK Y"}));
    QCOMPARE(rankedNames(c, Statements::ranking(3, {}, table, true)), (QStringList{"CLARK Y", "E387", "SD7037"}));
    SearchCriteria thin;
    thin.thickness = SearchCriteria::Range{9, 10};
    QCOMPARE(rankedNames(c, Statements::ranking(3, thin, table, true)), (QStringList{"E387", "SD7037"}));
    SearchCriteria drag;
    drag.dragBelow = 142;
    QCOMPARE(rankedNames(c, Statements::ranking(4, drag, table)), (QStringList{"SD7037", "E387"}));

    // At the geometric middle SD7037 and CLARK Y swap places with E387 between them.
    WorkingReynolds::fillRankingTable(c.db(), std::sqrt(100000.0 * 200000.0));
    QCOMPARE(rankedNames(c, Statements::ranking(3, {}, table)), (QStringList{"CLARK Y", "SD7037", "E387"}));
    QCOMPARE(c.scalar(QStringLiteral("SELECT Fmax FROM %1 WHERE Nom = 'CLARK Y'").arg(table)).toDouble(), 64.0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT Source FROM %1 WHERE Nom = 'SANS POLAIRE'").arg(table)).toInt(),
             int(Source::None));
    // Thickness is the collection's at every Reynolds number.
    QCOMPARE(rankedNames(c, Statements::ranking(1, {}, table)).first(), QStringLiteral("E387"));
}

void TestWorkingReynolds::setting()
{
    TestCollection c;
    fill(c);
    QCOMPARE(WorkingReynolds::reynolds(c.db()), 200000.0);
    WorkingReynolds::setReynolds(c.db(), 109536.4);
    QCOMPARE(WorkingReynolds::reynolds(c.db()), 109536.0);
    QCOMPARE(WorkingReynolds::label(109536), QStringLiteral("Re 109 536"));
    QCOMPARE(WorkingReynolds::label(1000000), QStringLiteral("Re 1 000 000"));
    QVERIFY_THROWS_EXCEPTION(DbError, WorkingReynolds::setReynolds(c.db(), 50));
    QCOMPARE(WorkingReynolds::reynolds(c.db()), 109536.0);
    // A value another program wrote that is no Reynolds number is the collection's figures.
    QSqlQuery(c.db()).exec(QStringLiteral("UPDATE REGLAGES SET Valeur = 'vite' WHERE Cle = 'ReynoldsDeTravail'"));
    QCOMPARE(WorkingReynolds::reynolds(c.db()), 200000.0);
}

QTEST_GUILESS_MAIN(TestWorkingReynolds)
#include "tst_workingreynolds.moc"
