/*
 * Runs the profils-cli rank command as a separate program on two shared collections built once in
 * initTestCase. It compares the command's standard output, error output and exit status with text
 * assembled by lines and marked. Every profile gets synthetic polars at 100 000 and 200 000, and
 * each polar's stored figures are read from its points with PolarReading, so every expected value
 * can be worked out by hand from the Section numbers. Each call to run overwrites m_out and m_err,
 * so each check reads them right after its own run. windowAgrees also opens the search window on a
 * fresh collection and requires its list to match the command's order.
 */
#include "Controls.h"
#include "PolarStore.h"
#include "RunProgram.h"
#include "SEEK_FOIL.h"
#include "ScriptedDialogs.h"
#include "TestCollection.h"
#include "WorkingReynolds.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

// profils-cli rank, run as the user runs it, on throw-away collections whose profiles have
// polars at 100 000 and 200 000; the search window ranks the same.
class TestRankCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ranks_data();
    void ranks();
    void doubtful_data();
    void doubtful();
    void typedIsNeverDoubtful();
    void alongTheFlight_data();
    void alongTheFlight();
    void refuses_data();
    void refuses();
    void windowAgrees_data();
    void windowAgrees();

private:
    int run(const QStringList& args);

    std::unique_ptr<TestCollection> m_sure;     // three profiles, every figure sure
    std::unique_ptr<TestCollection> m_doubtful; // the same and MH32, whose 7° did not converge
    // Standard output and error of the last run, replaced on every call to run.
    QString m_out, m_err;
};

namespace {

using PolarStore::StoredPolar;

// One synthetic profile: its two polars follow from these numbers alone, so every expected value
// in the tables below can be derived from them.
struct Section
{
    const char* name;
    double thickness;
    double lift;     // Cz = lift · (0.1·α + 0.2)
    double drag200k; // the least Cx at 200 000 and at 100 000
    double drag100k;
};

// With lift 1.0 and least drag 0.0100, E387's best glide at 200 000 falls at 6°: Cz 0.8 over Cx
// 0.0100 + 0.0004·2² = 0.0116 gives 68.97, above 0.7/0.0104 at 5° and 0.9/0.0136 at 7°.
const Section Sure[] = {{"E387", 9.06, 1.0, 0.0100, 0.0120},
                        {"SD7037", 9.2, 1.1, 0.0115, 0.0125},
                        {"CLARK Y", 11.7, 0.9, 0.0095, 0.0135}};
// Its best glide is at 6°, beside the 7° that failed at both Reynolds numbers.
const Section Doubtful = {"MH32", 8.7, 1.05, 0.0105, 0.0130};

// A drag bucket round 4°, the lift turning over past 9° so that Czmax is read inside the polar;
// its characteristics read as those of a computed polar are.
StoredPolar polar(const Section& s, double reynolds, bool failedAt7)
{
    StoredPolar p;
    p.name = QLatin1String(s.name);
    p.reynolds = reynolds;
    p.ncrit = 9;
    p.alphaFrom = -2;
    p.alphaTo = 10;
    p.alphaStep = 1;
    p.iterations = 100;
    p.requestedPoints = 13;
    // The bucket floor is the section's least Cx at this Reynolds number; any number other than
    // exactly 200 000 takes the 100 000 figure.
    const double least = reynolds == 200000 ? s.drag200k : s.drag100k;
    for (int alpha = -2; alpha <= 10; ++alpha) {
        // The failed angle is left out of the points, leaving a gap from 6° to 8° right beside the
        // best glide.
        if (failedAt7 && alpha == 7)
            continue;
        // Cz rises by 0.1·lift per degree up to 9°, where it reaches 1.1·lift, then drops back to
        // lift at 10°; Czmax is thus 1.1·lift, e.g. 1.21 for SD7037's 1.1.
        const double cz = s.lift * (alpha == 10 ? 1.0 : 0.1 * alpha + 0.2);
        // Cx is least at 4° and grows as 0.0004·(α − 4)²; the last four values of every point are
        // the same at each angle.
        p.points.append(
            {double(alpha), cz, least + 0.0004 * (alpha - 4) * (alpha - 4), 0.004, -0.05, 0.6, 0.9});
    }
    // The characteristics stored with the polar are read from these same points, so they agree
    // with what the points give.
    const PolarReading::Figures f = PolarReading::read(PolarReading::curveOf(PolarStore::readingOf(p)));
    p.values = {f.alpha, f.cm0, f.czmax, f.czAtFmax, f.cxAtFmax, f.cxmin, f.czAtCxmin, f.fmax};
    return p;
}

void add(TestCollection& c, const Section& s, bool failedAt7)
{
    // Each profile is a diamond whose thickness is Epaisseur as a fraction of the chord; Epaisseur
    // itself is stored in percent, then the profile gets both polars.
    c.addProfile(QLatin1String(s.name), diamond(s.thickness / 100), {{"Epaisseur", s.thickness}});
    PolarStore::store(c.db(), polar(s, 200000, failedAt7), false);
    PolarStore::store(c.db(), polar(s, 100000, failedAt7), false);
}

void fill(TestCollection& c, bool withDoubtful)
{
    for (const Section& s : Sure)
        add(c, s, false);
    // Only m_doubtful and the collections built inside typedIsNeverDoubtful and windowAgrees hold
    // MH32.
    if (withDoubtful)
        add(c, Doubtful, true);
}

// The source field printed after each value; the expected output is built from these strings
// exactly, so any change in wording fails every row.
const QString Collection = QStringLiteral("caractéristiques de la collection (Re 200 000)");
const QString Between = QStringLiteral("interpolé entre 100 000 et 200 000");
const QString Stored100k = QStringLiteral("polaire à Re 100 000");
const QString BesideFailed = QStringLiteral("douteuse : lu à côté d'une incidence non convergée (7°)");
// Written to standard error, newline included, when a doubtful value is held back from the
// ranking.
const QString LeftOut = QStringLiteral("1 valeur douteuse non classée (--all pour les classer, marquées).\n");

// The lines rank prints: each profile and its value, then where the value comes from.
QString lines(const QString& source, const QList<std::pair<QString, QString>>& ranked)
{
    QString out;
    // An empty list gives an empty string, which is what the top 0 row expects.
    for (const auto& [name, value] : ranked)
        out += name + QLatin1Char('\t') + value + QLatin1Char('\t') + source + QLatin1Char('\n');
    return out;
}

// A doubtful value ranked with --all: its line and why.
QString marked(const QString& line)
{
    // The reason goes in a fourth tab-separated field after the source.
    return line + QLatin1Char('\t') + BesideFailed + QLatin1Char('\n');
}

// Keeps the first tab-separated field of each non-empty line, i.e. the profile names in the order
// printed.
QStringList names(const QString& out)
{
    QStringList found;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        found.append(line.section(QLatin1Char('\t'), 0, 0));
    return found;
}

} // namespace

void TestRankCommand::initTestCase()
{
    // Built once and shared by the tests that only read; tests that write to the database build
    // their own collection.
    m_sure = std::make_unique<TestCollection>();
    fill(*m_sure, false);
    m_doubtful = std::make_unique<TestCollection>();
    fill(*m_doubtful, true);
}

int TestRankCommand::run(const QStringList& args)
{
    // The command word rank is always put first, so callers pass only its options.
    const ProgramRun run = runToEnd(QStringLiteral(PROFILS_CLI), QStringList{QStringLiteral("rank")} + args);
    m_out = run.out;
    m_err = run.err;
    return run.exitCode;
}

// 141 421 is the geometric middle of the two polars: each drag there is the mean of theirs.
void TestRankCommand::ranks_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("out");

    QTest::newRow("fmax, largest first")
        << QStringList{"--re", "200000"}
        << lines(Collection, {{"E387", "68.97"}, {"SD7037", "67.18"}, {"CLARK Y", "64.86"}});
    QTest::newRow("fmax ascending") << QStringList{"--re", "200000", "--ascending"}
                                    << lines(Collection,
                                             {{"CLARK Y", "64.86"}, {"SD7037", "67.18"}, {"E387", "68.97"}});
    QTest::newRow("czmax, largest first")
        << QStringList{"--re", "200000", "--by", "czmax"}
        << lines(Collection, {{"SD7037", "1.21"}, {"E387", "1.1"}, {"CLARK Y", "0.99"}});
    // Least drag is printed in ten-thousandths, so CLARK Y's 0.0095 shows as 95; smallest first is
    // the order with no option given.
    QTest::newRow("cxmin, smallest first")
        << QStringList{"--by", "cxmin", "--re", "200000"}
        << lines(Collection, {{"CLARK Y", "95"}, {"E387", "100"}, {"SD7037", "115"}});
    QTest::newRow("cxmin descending")
        << QStringList{"--re", "200000", "--by", "cxmin", "--descending"}
        << lines(Collection, {{"SD7037", "115"}, {"E387", "100"}, {"CLARK Y", "95"}});
    // The values match Cz^1.5/Cx at its best angle: for E387 at 200 000, 0.9^1.5/0.0136 at 7°
    // gives 62.78.
    QTest::newRow("sink, largest first")
        << QStringList{"--re", "200000", "--by", "sink"}
        << lines(Collection, {{"SD7037", "65.23"}, {"E387", "62.78"}, {"CLARK Y", "55.65"}});
    // Exactly 100 000 reads that stored polar: E387's 0.8 over 0.0120 + 0.0016 gives 58.82.
    QTest::newRow("stored polar") << QStringList{"--re", "100000"}
                                  << lines(Stored100k,
                                           {{"SD7037", "62.41"}, {"E387", "58.82"}, {"CLARK Y", "47.68"}});
    // 141 421 has no stored polar, so the figures are interpolated; with least drag 0.0110, E387's
    // best glide becomes 0.8/0.0126 = 63.49.
    QTest::newRow("interpolated, fmax")
        << QStringList{"--re", "141421"}
        << lines(Between, {{"SD7037", "64.71"}, {"E387", "63.49"}, {"CLARK Y", "54.96"}});
    QTest::newRow("interpolated, czmax")
        << QStringList{"--re", "141421", "--by", "czmax"}
        << lines(Between, {{"SD7037", "1.21"}, {"E387", "1.1"}, {"CLARK Y", "0.99"}});
    // Interpolated least drags are the means, E387 (100 + 120)/2 = 110 and CLARK Y (95 + 135)/2 =
    // 115, which reverses their order at 200 000.
    QTest::newRow("interpolated, cxmin")
        << QStringList{"--re", "141421", "--by", "cxmin"}
        << lines(Between, {{"E387", "110"}, {"CLARK Y", "115"}, {"SD7037", "120"}});
    // The thickness is the collection's at any Reynolds number, and says so.
    QTest::newRow("thickness at another Reynolds number")
        << QStringList{"--re", "141421", "--by", "epaisseur"}
        << lines(Collection, {{"E387", "9.06"}, {"SD7037", "9.2"}, {"CLARK Y", "11.7"}});
    // No line asked for: nothing printed, and nothing said of a ranking that has rows.
    QTest::newRow("top 0") << QStringList{"--re", "141421", "--top", "0"} << QString();
    QTest::newRow("interpolated, sink ascending")
        << QStringList{"--re", "141421", "--by", "sink", "--ascending"}
        << lines(Between, {{"CLARK Y", "48.28"}, {"E387", "58.48"}, {"SD7037", "63.14"}});
}

void TestRankCommand::ranks()
{
    QFETCH(QStringList, options);
    QFETCH(QString, out);
    // Every row, top 0 included, must exit with 0 and leave standard error empty.
    QCOMPARE(run(QStringList{"--collection", m_sure->folder()} + options), 0);
    QCOMPARE(m_out, out);
    QCOMPARE(m_err, QString());
}

// MH32's best glide is left out and counted; --all ranks it, marked with why.
void TestRankCommand::doubtful_data()
{
    QTest::addColumn<QString>("reynolds");
    QTest::addColumn<QString>("sure");
    QTest::addColumn<QString>("all");

    const QString sure200k =
        lines(Collection, {{"E387", "68.97"}, {"SD7037", "67.18"}, {"CLARK Y", "64.86"}});
    // At 200 000 MH32's 0.84/0.0121 = 69.42 beats E387, so with --all its marked line comes first.
    QTest::newRow("collection's figures")
        << "200000" << sure200k << marked(QStringLiteral("MH32\t69.42\t") + Collection) + sure200k;
    // Interpolated, MH32's 62.92 falls between E387 and CLARK Y, and with --all its marked line is
    // placed there.
    QTest::newRow("interpolated") << "141421"
                                  << lines(Between,
                                           {{"SD7037", "64.71"}, {"E387", "63.49"}, {"CLARK Y", "54.96"}})
                                  << lines(Between, {{"SD7037", "64.71"}, {"E387", "63.49"}}) +
                                         marked(QStringLiteral("MH32\t62.92\t") + Between) +
                                         lines(Between, {{"CLARK Y", "54.96"}});
}

void TestRankCommand::doubtful()
{
    QFETCH(QString, reynolds);
    QFETCH(QString, sure);
    QFETCH(QString, all);
    const QStringList options{"--collection", m_doubtful->folder(), "--re", reynolds, "--by", "fmax"};
    QCOMPARE(run(options), 0);
    QCOMPARE(m_out, sure);
    // Without --all the held-back value is only counted, on standard error, and the exit status
    // stays 0.
    QCOMPARE(m_err, LeftOut);
    QCOMPARE(run(options + QStringList{"--all"}), 0);
    QCOMPARE(m_out, all);
    QCOMPARE(m_err, QString());
    // Its least drag is read among converged angles: ranked as any other.
    QCOMPARE(run(QStringList{"--collection", m_doubtful->folder(), "--re", reynolds, "--by", "cxmin"}), 0);
    QVERIFY2(names(m_out).contains(QStringLiteral("MH32")), qPrintable(m_out));
    QCOMPARE(m_err, QString());
}

// A Fmax the user typed in place of the polar's is the user's, never doubtful.
void TestRankCommand::typedIsNeverDoubtful()
{
    TestCollection c;
    fill(c, true);
    QVERIFY(QSqlQuery(c.db()).exec(QStringLiteral("UPDATE TYPE_PROFILS SET Fmax = 66 WHERE Nom = 'MH32'")));
    // 66 places MH32 between SD7037's 67.18 and CLARK Y's 64.86, unmarked, with nothing held back.
    const QString out =
        lines(Collection, {{"E387", "68.97"}, {"SD7037", "67.18"}, {"MH32", "66"}, {"CLARK Y", "64.86"}});
    // The typed figure must rank the same with and without --all.
    for (const QStringList& all : {QStringList(), QStringList{"--all"}}) {
        QCOMPARE(run(QStringList{"--collection", c.folder(), "--re", "200000"} + all), 0);
        QCOMPARE(m_out, out);
        QCOMPARE(m_err, QString());
    }
    // The polar's own figure at 100 000 stays doubtful.
    QCOMPARE(run(QStringList{"--collection", c.folder(), "--re", "100000"}), 0);
    QCOMPARE(m_err, LeftOut);
}

// Each point of the polar at its own Reynolds number: the values are those the main window reads
// at the same conditions, from the largest.
void TestRankCommand::alongTheFlight_data()
{
    QTest::addColumn<QString>("by");
    QTest::newRow("fmax") << "fmax";
    QTest::newRow("sink") << "sink";
}

void TestRankCommand::alongTheFlight()
{
    QFETCH(QString, by);
    QCOMPARE(run({"--collection", m_sure->folder(), "--wing-loading", "35", "--chord", "220", "--by", by}),
             0);
    QCOMPARE(m_err, QString());
    const QStringList got = m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(got.size(), 3);
    WorkingReynolds::Conditions flight;
    flight.loading = 35;
    flight.chordMm = 220;
    const QRegularExpression along(QStringLiteral("^le long du vol, de Re (\\d[\\d ]*) à (\\d[\\d ]*)$"));
    // Starting at infinity lets the first line pass; each later value may not exceed the one
    // before it.
    double previous = qInf();
    for (const QString& line : got) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 3);
        // Each line is checked against WorkingReynolds::at for the same profile and conditions,
        // the value printed to five significant digits.
        const WorkingReynolds::AtReynolds at = WorkingReynolds::at(m_sure->db(), fields[0], flight);
        const std::optional<double> value = by == QLatin1String("fmax") ? at.values.fmax : at.sink;
        QVERIFY2(value, qPrintable(line));
        QCOMPARE(fields[1], QString::number(*value, 'g', 5));
        QCOMPARE(fields[2], at.source.text());
        const QRegularExpressionMatch range = along.match(fields[2]);
        QVERIFY2(range.hasMatch(), qPrintable(fields[2]));
        const double low = range.captured(1).remove(QLatin1Char(' ')).toDouble();
        const double high = range.captured(2).remove(QLatin1Char(' ')).toDouble();
        // The range the flight spans must lie inside the two stored polars, 100 000 to 200 000.
        QVERIFY2(low >= 100000 && low < high && high <= 200000, qPrintable(fields[2]));
        QVERIFY(*value <= previous);
        previous = *value;
    }
    // Sorting the names checks that each profile appears exactly once, whatever its rank.
    QStringList ranked = names(m_out);
    ranked.sort();
    QCOMPARE(ranked, (QStringList{"CLARK Y", "E387", "SD7037"}));
}

void TestRankCommand::refuses_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("loading without chord") << QStringList{"--wing-loading", "35"};
    QTest::newRow("chord without loading") << QStringList{"--chord", "220"};
    // --re and the flight conditions exclude each other, and this refusal gives the same reason as
    // a lone loading or chord.
    QTest::newRow("loading beside a reynolds number")
        << QStringList{"--re", "100000", "--wing-loading", "35"};
}

void TestRankCommand::refuses()
{
    QFETCH(QStringList, options);
    // Exit status 2 marks a usage error, apart from the 0 of a ranking.
    QCOMPARE(run(QStringList{"--collection", m_sure->folder()} + options), 2);
    QCOMPARE(m_out, QString());
    // The usage follows the reason.
    QCOMPARE(m_err.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Donnez la charge alaire et la corde ensemble : --wing-loading G --chord MM."));
    QVERIFY(m_err.contains(
        QLatin1String("profils-cli rank [--collection DIR] (--re N | --wing-loading G --chord MM)")));
}

// The search window, set to the same Reynolds number, lists by "Finesse max" the names rank
// lists from the smallest, with and without the doubtful value.
void TestRankCommand::windowAgrees_data()
{
    QTest::addColumn<double>("reynolds");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("ranked");
    QTest::addColumn<QString>("doubts");

    // The window lists smallest first, so at 200 000 MH32's 69.42 comes last once ranked, and
    // interpolated its 62.92 comes second.
    QTest::newRow("collection's figures")
        << 200000.0 << false << QStringList{"CLARK Y", "SD7037", "E387"} << "1 valeur douteuse non classée";
    QTest::newRow("collection's figures, doubtful ranked")
        << 200000.0 << true << QStringList{"CLARK Y", "SD7037", "E387", "MH32"}
        << "1 valeur douteuse, en orange";
    QTest::newRow("interpolated") << 141421.0 << false << QStringList{"CLARK Y", "E387", "SD7037"}
                                  << "1 valeur douteuse non classée";
    QTest::newRow("interpolated, doubtful ranked")
        << 141421.0 << true << QStringList{"CLARK Y", "MH32", "E387", "SD7037"}
        << "1 valeur douteuse, en orange";
}

void TestRankCommand::windowAgrees()
{
    QFETCH(double, reynolds);
    QFETCH(bool, all);
    QFETCH(QStringList, ranked);
    QFETCH(QString, doubts);
    TestCollection c;
    fill(c, true);
    // Set in the collection before the window loads.
    WorkingReynolds::setReynolds(c.db(), reynolds);
    c.enter();
    ScriptedDialogs dialogs;
    SEEK_FOIL w(dialogs);
    w.Form_Load();
    w.show();
    control<QRadioButton>(w, "OptionButton4")->click();
    if (all)
        control<QCheckBox>(w, "CheckDoutes")->click();
    const QAbstractItemModel* grid = control<QTableView>(w, "DBGrid1")->model();
    QStringList listed;
    // Only column 0, the profile name, is compared.
    for (int row = 0; row < grid->rowCount(); ++row)
        listed.append(grid->index(row, 0).data().toString());
    QCOMPARE(listed, ranked);
    QCOMPARE(control<QLabel>(w, "LabelDoutes")->text(), doubts);

    // QString::number's default six significant digits print both 141421 and 200000 in full, so
    // the command gets the window's Reynolds number.
    QStringList options{"--collection", c.folder(), "--re", QString::number(reynolds)};
    // --ascending matches the window's smallest-first order.
    options += QStringList{"--by", "fmax", "--ascending"};
    if (all)
        options.append(QStringLiteral("--all"));
    QCOMPARE(run(options), 0);
    QCOMPARE(names(m_out), listed);
    // Nothing above may have raised a dialog.
    QVERIFY(dialogs.shown.isEmpty());
}

// QTEST_MAIN rather than the GUI-less form, since windowAgrees builds widgets.
QTEST_MAIN(TestRankCommand)
#include "tst_rankcommand.moc"
