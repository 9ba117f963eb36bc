#include "Air.h"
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
    p.alphaFrom = -2;
    p.alphaTo = 10;
    p.alphaStep = 1;
    p.iterations = 100;
    p.requestedPoints = 13;
    // A drag bucket round 4° whose least drag is the figures' Cxmin: Cz = 0.1·α + 0.2.
    const double least = values.cxmin.value_or(100) / 10000;
    for (int alpha = -2; alpha <= 10; ++alpha)
        p.points.append({double(alpha), 0.1 * alpha + 0.2, least + 0.0004 * (alpha - 4) * (alpha - 4), 0.004, -0.05,
                         0.6, 0.9});
    p.values = values;
    return p;
}

// E387's figures at 100 000 and 200 000 (the first Cxmin is the 141.9).
const Values At100k{-3.2, -0.083, 1.21, 0.98, 160.0, 141.9, 0.52, 61.0};
const Values At200k{-3.1, -0.080, 1.28, 1.02, 130.0, 98.0, 0.50, 78.0};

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
    void typedNeverDoubtful();
    void setting();
    void conditionsKept_data();
    void conditionsKept();
    void conditionsRefused_data();
    void conditionsRefused();
    void conditionsUnreadable();
    void conditionsLabel_data();
    void conditionsLabel();
    void flightConstant();
    void conditionsKey();
};

// A stored polar is used as it is; between two, every characteristic is read off the one polar
// made between them (PolarReading::atReynolds of the stored points).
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
    const PolarReading::Figures made = PolarReading::read(
        PolarReading::atReynolds({PolarStore::readingOf(polar(QStringLiteral("E387"), 100000, At100k)),
                                  PolarStore::readingOf(polar(QStringLiteral("E387"), 200000, At200k))},
                                 reynolds)
            .curve);
    const QList<std::optional<double>> low = list(At100k), got = list(at.values);
    const QList<std::optional<double>> read = {made.alpha,    made.cm0,   made.czmax,     made.czAtFmax,
                                               made.cxAtFmax, made.cxmin, made.czAtCxmin, made.fmax};
    for (int i = 0; i < 8; ++i) {
        const QString field = PolarStore::valueFields()[i];
        if (kind == Source::Outside) {
            QVERIFY2(!got[i], qPrintable(field));
        } else {
            const std::optional<double> expected = kind == Source::Stored ? low[i] : read[i];
            QVERIFY2(got[i] == expected, qPrintable(field + QStringLiteral(" %1 for %2")
                                                                .arg(got[i].value_or(NAN))
                                                                .arg(expected.value_or(NAN))));
        }
    }
    if (kind == Source::Interpolated) {
        // Each figure is a point of that polar: Fmax is Cz_a_fmax / Cx_a_fmax of its point.
        QVERIFY(std::abs(*at.values.czAtFmax / (*at.values.cxAtFmax / 10000) - *at.values.fmax) <= 0.005 + 1e-9);
        QVERIFY(at.sink);
        // The greatest lift is read at the last angle, 10°: doubtful, and said why.
        QCOMPARE(at.doubtOf(QStringLiteral("Czmax")),
                 QStringLiteral("lu en bord de polaire (10°) : la vraie valeur peut être au-delà"));
        QCOMPARE(at.doubtOf(QStringLiteral("Fmax")), QString());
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

    // At the geometric middle the figures are read off the polar made between the two: the least
    // drags 0.0124 (CLARK Y), 0.0120 (E387) and 0.0109 (SD7037) give its order. CLARK Y's best
    // glide is at 6°: Cz 0.8 for Cx 0.0124 + 0.0004·2² = 0.0140, 57.14.
    WorkingReynolds::fillRankingTable(c.db(), std::sqrt(100000.0 * 200000.0));
    QCOMPARE(rankedNames(c, Statements::ranking(3, {}, table)), (QStringList{"CLARK Y", "E387", "SD7037"}));
    QCOMPARE(c.scalar(QStringLiteral("SELECT Fmax FROM %1 WHERE Nom = 'CLARK Y'").arg(table)).toDouble(), 57.14);
    // Their greatest lift is read at the last angle: left out of the ranking by Czmax, and counted.
    SearchCriteria sure;
    sure.leaveOutDoubtful = true;
    QCOMPARE(rankedNames(c, Statements::ranking(2, sure, table)), QStringList{});
    const Statement doubtful = Statements::doubtfulCount(2, {}, table);
    QCOMPARE(c.scalar(doubtful.sql).toInt(), 3);
    QCOMPARE(rankedNames(c, Statements::ranking(3, sure, table)), (QStringList{"CLARK Y", "E387", "SD7037"}));
    QCOMPARE(c.scalar(QStringLiteral("SELECT Source FROM %1 WHERE Nom = 'SANS POLAIRE'").arg(table)).toInt(),
             int(Source::None));
    // Thickness is the collection's at every Reynolds number.
    QCOMPARE(rankedNames(c, Statements::ranking(1, {}, table)).first(), QStringLiteral("E387"));
}

// At the collection's figures a typed value is the user's: never doubtful, field by field, in the
// boxes as in the ranking, while the polar's value beside it stays doubtful.
void TestWorkingReynolds::typedNeverDoubtful()
{
    TestCollection c;
    fill(c);
    // Cz = 0.1·α + 0.2 is nought at the first angle, −2°: the zero-lift angle and Cm0 are read at
    // the edge of the polar.
    const QString edge = QStringLiteral("lu en bord de polaire (-2°) : la vraie valeur peut être au-delà");
    WorkingReynolds::AtReynolds at = WorkingReynolds::at(c.db(), QStringLiteral("E387"), 200000);
    QCOMPARE(at.doubtOf(QStringLiteral("alpha")), edge);
    QCOMPARE(at.doubtOf(QStringLiteral("Cm0")), edge);
    const Statement count = Statements::doubtfulCount(5, {}, QStringLiteral("TYPE_PROFILS"));
    QCOMPARE(c.scalar(count.sql).toInt(), 3);

    QVERIFY(QSqlQuery(c.db()).exec(QStringLiteral("UPDATE TYPE_PROFILS SET Cm0 = -0.09 WHERE Nom = 'E387'")));
    at = WorkingReynolds::at(c.db(), QStringLiteral("E387"), 200000);
    QCOMPARE(at.doubtOf(QStringLiteral("Cm0")), QString());
    QCOMPARE(at.doubtOf(QStringLiteral("alpha")), edge);
    QCOMPARE(c.scalar(count.sql).toInt(), 2);
    SearchCriteria sure;
    sure.leaveOutDoubtful = true;
    QCOMPARE(rankedNames(c, Statements::ranking(5, sure, QStringLiteral("TYPE_PROFILS"))), QStringList{"E387"});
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

// Every setting comes back as it was written, and only those given are in REGLAGES.
void TestWorkingReynolds::conditionsKept_data()
{
    QTest::addColumn<double>("reynolds");
    QTest::addColumn<double>("loading");
    QTest::addColumn<double>("chord");
    QTest::addColumn<double>("speed"); // NaN: not given
    QTest::addColumn<double>("calculatorChord");
    QTest::addColumn<double>("altitude");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("reynolds alone") << 109536.0 << 0.0 << 0.0 << qQNaN() << qQNaN() << 0.0 << qQNaN()
                                    << QStringList{"AltitudeDuCalcul", "ReynoldsDeTravail"};
    QTest::newRow("calculator, standard air")
        << 150000.0 << 0.0 << 0.0 << 8.0 << 200.0 << 1200.0 << qQNaN()
        << QStringList{"AltitudeDuCalcul", "CordeDuCalcul", "ReynoldsDeTravail", "VitesseDuCalcul"};
    QTest::newRow("wing loading, air given")
        << 200000.0 << 35.0 << 220.0 << 9.5 << 210.0 << 800.0 << 22.5
        << QStringList{"AltitudeDuCalcul", "ChargeAlaire", "CordeDeTravail", "CordeDuCalcul", "ReynoldsDeTravail",
                       "TemperatureDuCalcul", "VitesseDuCalcul"};
    QTest::newRow("wing loading, below sea level")
        << 80000.0 << 12.5 << 180.5 << qQNaN() << qQNaN() << -400.0 << -5.0
        << QStringList{"AltitudeDuCalcul", "ChargeAlaire", "CordeDeTravail", "ReynoldsDeTravail",
                       "TemperatureDuCalcul"};
}

void TestWorkingReynolds::conditionsKept()
{
    QFETCH(double, reynolds);
    QFETCH(double, loading);
    QFETCH(double, chord);
    QFETCH(double, speed);
    QFETCH(double, calculatorChord);
    QFETCH(double, altitude);
    QFETCH(double, temperature);
    QFETCH(QStringList, keys);
    const auto given = [](double v) { return std::isnan(v) ? std::nullopt : std::optional<double>(v); };
    TestCollection c;
    fill(c);
    // A collection that never had a setting has no table of them: the defaults, nothing made.
    QCOMPARE(WorkingReynolds::conditions(c.db()), WorkingReynolds::Conditions());
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'REGLAGES'")).toInt(), 0);
    // Settings written before are replaced, or removed when not given now.
    WorkingReynolds::Conditions before;
    before.reynolds = 60000;
    before.loading = 50;
    before.chordMm = 150;
    before.speed = 12;
    before.calculatorChord = 150;
    before.altitude = 300;
    before.temperature = 30;
    WorkingReynolds::setConditions(c.db(), before);
    QCOMPARE(WorkingReynolds::conditions(c.db()), before);

    WorkingReynolds::Conditions now;
    now.reynolds = reynolds;
    now.loading = loading;
    now.chordMm = chord;
    now.speed = given(speed);
    now.calculatorChord = given(calculatorChord);
    now.altitude = altitude;
    now.temperature = given(temperature);
    WorkingReynolds::setConditions(c.db(), now);
    QCOMPARE(WorkingReynolds::conditions(c.db()), now);
    QCOMPARE(WorkingReynolds::reynolds(c.db()), reynolds);
    QStringList written;
    for (const QVariant& key : c.column(QStringLiteral("SELECT Cle FROM REGLAGES ORDER BY Cle")))
        written.append(key.toString());
    QCOMPARE(written, keys);
    // The working Reynolds number set alone leaves the rest as it is.
    WorkingReynolds::setReynolds(c.db(), 120000);
    WorkingReynolds::Conditions after = now;
    after.reynolds = 120000;
    QCOMPARE(WorkingReynolds::conditions(c.db()), after);
}

// Refused with the reason, and nothing written: the settings stay as they were.
void TestWorkingReynolds::conditionsRefused_data()
{
    QTest::addColumn<double>("reynolds");
    QTest::addColumn<double>("loading");
    QTest::addColumn<double>("chord");
    QTest::addColumn<double>("altitude");
    QTest::addColumn<double>("temperature"); // NaN: the standard one
    QTest::addColumn<double>("speed");       // NaN: not given
    QTest::addColumn<QString>("why");

    const QString reynolds = QStringLiteral("le nombre de Reynolds doit être compris entre 1 000 et 10 000 000");
    const QString loading = QStringLiteral("la charge alaire doit être comprise entre 1 et 500 g/dm²");
    const QString chord = QStringLiteral("la corde doit être comprise entre 10 et 2 000 mm");
    QTest::newRow("reynolds too low") << 500.0 << 0.0 << 0.0 << 0.0 << qQNaN() << qQNaN() << reynolds;
    QTest::newRow("reynolds not a number") << qQNaN() << 0.0 << 0.0 << 0.0 << qQNaN() << qQNaN() << reynolds;
    QTest::newRow("loading too light") << 200000.0 << 0.5 << 220.0 << 0.0 << qQNaN() << qQNaN() << loading;
    QTest::newRow("loading too heavy") << 200000.0 << 501.0 << 220.0 << 0.0 << qQNaN() << qQNaN() << loading;
    QTest::newRow("chord too short") << 200000.0 << 35.0 << 9.0 << 0.0 << qQNaN() << qQNaN() << chord;
    QTest::newRow("chord too long") << 200000.0 << 35.0 << 2001.0 << 0.0 << qQNaN() << qQNaN() << chord;
    QTest::newRow("loading without chord") << 200000.0 << 35.0 << 0.0 << 0.0 << qQNaN() << qQNaN() << chord;
    QTest::newRow("chord without loading") << 200000.0 << 0.0 << 220.0 << 0.0 << qQNaN() << qQNaN() << loading;
    QTest::newRow("altitude too high")
        << 200000.0 << 0.0 << 0.0 << 12000.0 << qQNaN() << qQNaN()
        << QStringLiteral("l'altitude doit être comprise entre -500 et 11 000 m");
    QTest::newRow("temperature too cold")
        << 200000.0 << 35.0 << 220.0 << 0.0 << -80.0 << qQNaN()
        << QStringLiteral("la température doit être comprise entre -60 et 60 °C");
    QTest::newRow("speed zero") << 200000.0 << 0.0 << 0.0 << 0.0 << qQNaN() << 0.0
                                << QStringLiteral("la vitesse doit être supérieure à 0 m/s");
}

void TestWorkingReynolds::conditionsRefused()
{
    QFETCH(double, reynolds);
    QFETCH(double, loading);
    QFETCH(double, chord);
    QFETCH(double, altitude);
    QFETCH(double, temperature);
    QFETCH(double, speed);
    QFETCH(QString, why);
    TestCollection c;
    fill(c);
    WorkingReynolds::Conditions kept;
    kept.reynolds = 100000;
    kept.speed = 8;
    WorkingReynolds::setConditions(c.db(), kept);

    WorkingReynolds::Conditions refused;
    refused.reynolds = reynolds;
    refused.loading = loading;
    refused.chordMm = chord;
    refused.altitude = altitude;
    if (!std::isnan(temperature))
        refused.temperature = temperature;
    if (!std::isnan(speed))
        refused.speed = speed;
    QCOMPARE(refused.invalidReason(), why);
    QString message;
    try {
        WorkingReynolds::setConditions(c.db(), refused);
    } catch (const DbError& e) {
        message = e.message();
    }
    QCOMPARE(message, QStringLiteral("Conditions refusées : %1.").arg(why));
    QCOMPARE(WorkingReynolds::conditions(c.db()), kept);
}

// Settings another program wrote that are no numbers, or out of their range, are not given.
void TestWorkingReynolds::conditionsUnreadable()
{
    TestCollection c;
    fill(c);
    WorkingReynolds::Conditions set;
    set.reynolds = 100000;
    set.loading = 35;
    set.chordMm = 220;
    set.speed = 9;
    set.altitude = 500;
    set.temperature = 20;
    WorkingReynolds::setConditions(c.db(), set);
    QSqlQuery q(c.db());
    QVERIFY(q.exec(QStringLiteral("UPDATE REGLAGES SET Valeur = 'lourd' WHERE Cle = 'ChargeAlaire'")));
    QVERIFY(q.exec(QStringLiteral("UPDATE REGLAGES SET Valeur = NULL WHERE Cle = 'TemperatureDuCalcul'")));
    QVERIFY(q.exec(QStringLiteral("UPDATE REGLAGES SET Valeur = -3 WHERE Cle = 'VitesseDuCalcul'")));
    QVERIFY(q.exec(QStringLiteral("UPDATE REGLAGES SET Valeur = 90000 WHERE Cle = 'AltitudeDuCalcul'")));
    WorkingReynolds::Conditions read;
    read.reynolds = 100000;
    QCOMPARE(WorkingReynolds::conditions(c.db()), read);
}

void TestWorkingReynolds::conditionsLabel_data()
{
    QTest::addColumn<double>("reynolds");
    QTest::addColumn<double>("loading");
    QTest::addColumn<double>("chord");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("figures");

    QTest::newRow("collection's figures") << 200000.0 << 0.0 << 0.0 << QStringLiteral("Re 200 000") << true;
    QTest::newRow("working reynolds") << 120489.0 << 0.0 << 0.0 << QStringLiteral("Re 120 489") << false;
    QTest::newRow("wing loading") << 200000.0 << 35.0 << 220.0 << QStringLiteral("Charge 35 g/dm², corde 220 mm")
                                  << false;
    QTest::newRow("decimal comma") << 200000.0 << 12.5 << 180.5
                                   << QStringLiteral("Charge 12,5 g/dm², corde 180,5 mm") << false;
}

void TestWorkingReynolds::conditionsLabel()
{
    QFETCH(double, reynolds);
    QFETCH(double, loading);
    QFETCH(double, chord);
    QFETCH(QString, label);
    QFETCH(bool, figures);
    WorkingReynolds::Conditions c;
    c.reynolds = reynolds;
    c.loading = loading;
    c.chordMm = chord;
    QCOMPARE(c.label(), label);
    QCOMPARE(c.isCollectionFigures(), figures);
}

// K = Re·√Cz of a 35 g/dm² glider with a 220 mm chord: at sea level and 15 °C, it flies at Cz 1
// at Re 112 800 (7.5 m/s); the thinner air of a field at 1 500 m makes it fly faster.
void TestWorkingReynolds::flightConstant()
{
    WorkingReynolds::Conditions c;
    QCOMPARE(c.flightConstant(), 0.0);
    QCOMPARE(c.airTemperature(), 15.0);
    c.loading = 35;
    c.chordMm = 220;
    const double k = c.flightConstant();
    QVERIFY2(std::abs(k - 112800) < 150, qPrintable(QString::number(k)));
    // With the speed at Cz 1 the calculator's Re = V·c/ν gives the same number.
    const double speed = std::sqrt(2 * 35 * 0.1 * 9.80665 / Air::density(0, 15));
    QVERIFY(std::abs(Air::reynolds(speed, 220, 0, 15) - k) < 1);

    c.altitude = 1500;
    QCOMPARE(c.airTemperature(), Air::standardTemperature(1500));
    const double high = c.flightConstant();
    QVERIFY2(high < k && high > 0.85 * k, qPrintable(QString::number(high)));
    c.temperature = 30;
    QVERIFY(c.flightConstant() < high);
}

// Any change to what the rankings read gives another key; the same conditions, the same key.
void TestWorkingReynolds::conditionsKey()
{
    WorkingReynolds::Conditions base;
    base.loading = 35;
    base.chordMm = 220;
    QCOMPARE(WorkingReynolds::Conditions(base).key(), base.key());
    QList<WorkingReynolds::Conditions> others(6, base);
    others[0].reynolds = 100000;
    others[1].loading = 35.5;
    others[2].chordMm = 221;
    others[3].altitude = 10;
    others[4].temperature = 15;
    others[5].temperature = 16;
    QSet<QString> keys{base.key()};
    for (const WorkingReynolds::Conditions& other : std::as_const(others))
        keys.insert(other.key());
    QCOMPARE(keys.size(), 7);
}

QTEST_GUILESS_MAIN(TestWorkingReynolds)
#include "tst_workingreynolds.moc"
