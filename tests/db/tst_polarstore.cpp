/*
 * Exercises PolarStore on a fresh TestCollection database per test: profiles are added, polars
 * built by polar() are stored, and the result is read back both through PolarStore and through raw
 * SQL on POLAIRES, POLAIRE_POINTS and TYPE_PROFILS. The helpers in the anonymous namespace build
 * one fixed polar and fetch single fields or row counts, so each check sets the API's view beside
 * what actually sits in the tables. Some tests drop tables, columns or an index to imitate
 * collections written before those existed, and check that reading still works and that the next
 * store or addDerived call brings the schema up. Others run ProfileStore commands to check that
 * polars follow their profile through renames, copies, deletions and replacing imports.
 */
#include "DbError.h"
#include "PolarStore.h"
#include "ProfileStore.h"
#include "TestCollection.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

using PolarStore::StoredPolar;
using PolarStore::Values;

// The eight figures follow the member order valueOf lists (alpha, cm0, czmax, czAtFmax, cxAtFmax,
// cxmin, czAtCxmin, fmax), so Computed.czmax is 1.3065 and Computed.fmax is 66.78; the
// TYPE_PROFILS fields are checked against these.
const Values Computed{-2.05, -0.056, 1.3065, 0.8916, 133.5, 98.0, 0.4251, 66.78};

// Only the name, the Reynolds number and the values vary. Ncrit 9 and Mach 0 are fixed, so two
// calls with the same Reynolds number have the same conditions, and the second replaces the first
// when stored.
StoredPolar polar(const QString& name, double reynolds = 200000, const Values& values = Computed)
{
    StoredPolar p;
    p.name = name;
    p.reynolds = reynolds;
    p.ncrit = 9;
    p.mach = 0;
    p.alphaFrom = -6;
    p.alphaTo = 16;
    p.alphaStep = 0.5;
    p.iterations = 20;
    p.xfoilVersion = QStringLiteral("6.99");
    // Given in UTC, so the stored text ends in Z, as storedAsGiven checks against DateCalcul.
    p.date = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 7), Qt::UTC);
    p.requestedPoints = 45;
    // Six points whose first figure runs from -2 to 3 in steps of 1, so i = 2 gives the point at
    // alpha 0 that derivedWorkedOutOfPoints spoils; six is also far below the 45 requested points.
    for (int i = 0; i < 6; ++i)
        p.points.append({-2.0 + i, 0.1 * i, 0.009 + 0.0001 * i, 0.004, -0.05, 0.6 - 0.01 * i, 0.95});
    p.values = values;
    p.czmaxAtSweepEnd = true;
    p.rejectedPoints = 2;
    return p;
}

// The name is pasted into the SQL text and matched exactly on Nom, not on the folded name, so
// callers pass names without single quotes and spelled as stored.
QVariant field(const TestCollection& c, const QString& name, const QString& field)
{
    return c.scalar(QStringLiteral("SELECT %1 FROM TYPE_PROFILS WHERE Nom = '%2'").arg(field, name));
}

// The array must list the members in the same order as PolarStore::valueFields(), because the
// index found there picks the entry; field must be one of those names.
std::optional<double> valueOf(const Values& v, const QString& field)
{
    const std::optional<double> all[] = {v.alpha,    v.cm0,   v.czmax,     v.czAtFmax,
                                         v.cxAtFmax, v.cxmin, v.czAtCxmin, v.fmax};
    return all[PolarStore::valueFields().indexOf(field)];
}

// Counts polar rows under the exact stored name, one per set of conditions.
int polarRows(const TestCollection& c, const QString& name)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM POLAIRES WHERE Nom = '%1'").arg(name)).toInt();
}

// Counts point rows over every polar of every profile, so expected totals include other profiles'
// polars.
int pointRows(const TestCollection& c)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM POLAIRE_POINTS")).toInt();
}

} // namespace

// Each slot builds its own collection, so no state crosses tests; a slot ending in _data supplies
// the rows for the slot of the same name.
class TestPolarStore : public QObject
{
    Q_OBJECT

private slots:
    void storedAsGiven();
    void typedValues_data();
    void typedValues();
    void sameConditionsReplaced();
    void profileWithoutRowGetsOne();
    void missingProfileStoresNothing();
    void olderCollectionGetsTables();
    void olderPolarTableGetsRejectedCount();
    void derivedWorkedOutOfPoints();
    void profileCommandsCarryPolars_data();
    void profileCommandsCarryPolars();
};

// The polar reads back as it was given, and its values land in TYPE_PROFILS beside the measures.
void TestPolarStore::storedAsGiven()
{
    TestCollection c;
    c.addProfile(QStringLiteral("NACA 2412"), diamond(),
                 {{"Epaisseur", 12.0}, {"Courbure", 2.0}, {"Commentaire", QStringLiteral("importé")}});
    const StoredPolar given = polar(QStringLiteral("NACA 2412"));
    // With false, values typed by the user would be kept; nothing is typed here, so nothing is
    // reported kept.
    const PolarStore::Outcome outcome = PolarStore::store(c.db(), given, false);
    QVERIFY(outcome.keptFields.isEmpty());

    // Looked up in small letters: the lookup goes through the folded name stored in NomPlie,
    // checked below.
    const std::optional<StoredPolar> back = PolarStore::latest(c.db(), QStringLiteral("naca 2412"));
    QVERIFY(back);
    QCOMPARE(back->id, outcome.id);
    QCOMPARE(back->name, given.name);
    QCOMPARE(back->points, given.points);
    QCOMPARE(back->values, given.values);
    QCOMPARE(back->date, given.date);
    QCOMPARE(back->xfoilVersion, QStringLiteral("6.99"));
    QCOMPARE(back->requestedPoints, 45);
    QCOMPARE(back->alphaStep, 0.5);
    QVERIFY(back->czmaxAtSweepEnd);
    QCOMPARE(back->rejectedPoints, 2);
    QVERIFY(back->keptFields.isEmpty());
    // PointsConverges counts the six stored points, not the 45 requested.
    QCOMPARE(c.scalar(QStringLiteral("SELECT PointsConverges FROM POLAIRES")).toInt(), 6);
    QCOMPARE(c.scalar(QStringLiteral("SELECT DateCalcul FROM POLAIRES")).toString(),
             QStringLiteral("2026-12-13T14:05:07Z"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT NomPlie FROM POLAIRES")).toString(),
             QStringLiteral("naca 2412"));

    // The polar's values go to TYPE_PROFILS while the measures given when the profile was added
    // stay as they were.
    QCOMPARE(PolarStore::characteristics(c.db(), QStringLiteral("NACA 2412")), Computed);
    QCOMPARE(field(c, "NACA 2412", "Epaisseur").toDouble(), 12.0);
    QCOMPARE(field(c, "NACA 2412", "Courbure").toDouble(), 2.0);
    QCOMPARE(field(c, "NACA 2412", "Commentaire").toString(), QStringLiteral("importé"));
}

// A value the user typed stays unless replacing is asked; the polar is stored all the same, and
// its other values fill the other fields. Values a polar wrote are the program's, replaced
// without asking.
void TestPolarStore::typedValues_data()
{
    QTest::addColumn<QVariantMap>("typed"); // TYPE_PROFILS values before the run
    QTest::addColumn<bool>("previousRun");  // a polar at Re 100 000 was stored first
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("kept");

    const QVariantMap czmax{{"Czmax", 1.5}};
    QTest::newRow("nothing typed") << QVariantMap{} << false << false << QStringList{};
    QTest::newRow("typed Czmax kept") << czmax << false << false << QStringList{"Czmax"};
    QTest::newRow("typed Czmax replaced") << czmax << false << true << QStringList{};
    QTest::newRow("typed fields named in order")
        << QVariantMap{{"Fmax", 50.0}, {"alpha", -1.0}} << false << false << QStringList{"alpha", "Fmax"};
    QTest::newRow("values of the last polar") << QVariantMap{} << true << false << QStringList{};
    QTest::newRow("last polar's Czmax typed over") << czmax << true << false << QStringList{"Czmax"};
    QTest::newRow("last polar's Czmax typed over, replaced") << czmax << true << true << QStringList{};
}

void TestPolarStore::typedValues()
{
    QFETCH(QVariantMap, typed);
    QFETCH(bool, previousRun);
    QFETCH(bool, replace);
    QFETCH(QStringList, kept);
    TestCollection c;
    c.addProfile(QStringLiteral("E387"), diamond(), {{"Epaisseur", 9.1}});
    // The earlier polar writes its own Czmax 1.1 and Fmax 40; written by a polar, they count as
    // the program's and are not reported as kept.
    if (previousRun) {
        Values earlier = Computed;
        earlier.czmax = 1.1;
        earlier.fmax = 40;
        QVERIFY(PolarStore::store(c.db(), polar(QStringLiteral("E387"), 100000, earlier), false)
                    .keptFields.isEmpty());
    }
    // Plain SQL with no WHERE stands for the user's typing: the collection holds only E387's row.
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        QSqlQuery(c.db()).exec(
            QStringLiteral("UPDATE TYPE_PROFILS SET %1 = %2").arg(it.key(), it.value().toString()));

    // Only checked when not replacing: with replace the typed Czmax is still reported here, though
    // kept is empty.
    if (!replace)
        QCOMPARE(PolarStore::typedFields(c.db(), QStringLiteral("E387")), kept);
    const PolarStore::Outcome outcome = PolarStore::store(c.db(), polar(QStringLiteral("E387")), replace);
    QCOMPARE(outcome.keptFields, kept);
    const QStringList fields = PolarStore::valueFields();
    for (const QString& f : fields) {
        // For "typed Czmax kept" Czmax must still read 1.5 while Fmax reads 66.78 from Computed;
        // for "typed Czmax replaced" Czmax reads 1.3065.
        const double expected = kept.contains(f) ? typed.value(f).toDouble() : *valueOf(Computed, f);
        QVERIFY2(field(c, "E387", f).toDouble() == expected, qPrintable(f));
    }
    QCOMPARE(field(c, "E387", "Epaisseur").toDouble(), 9.1);
    // The earlier polar at Re 100 000 differs in conditions from this one at 200 000, so it stays
    // beside it.
    QCOMPARE(polarRows(c, "E387"), previousRun ? 2 : 1);
    // The stored polar records which fields it left alone.
    QCOMPARE(PolarStore::latest(c.db(), QStringLiteral("E387"))->keptFields, kept);
    // What was written is the program's: the next run replaces it without asking.
    QCOMPARE(PolarStore::typedFields(c.db(), QStringLiteral("E387")), kept);
}

// A polar computed again for the same Reynolds number, Ncrit and Mach takes the old one's place.
void TestPolarStore::sameConditionsReplaced()
{
    TestCollection c;
    c.addProfile(QStringLiteral("CLARK Y"), diamond());
    PolarStore::store(c.db(), polar(QStringLiteral("CLARK Y"), 200000), false);
    PolarStore::store(c.db(), polar(QStringLiteral("CLARK Y"), 100000), false);
    StoredPolar again = polar(QStringLiteral("CLARK Y"), 200000);
    again.points.removeLast();
    // Same conditions as the first polar, one point fewer: this one takes the first's place.
    PolarStore::store(c.db(), again, false);

    const QList<StoredPolar> all = PolarStore::polars(c.db(), QStringLiteral("clark y"));
    // The replacing polar is listed first here, with its five points; the Re 100 000 polar comes
    // second.
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].reynolds, 200000.0);
    QCOMPARE(all[0].points.size(), 5);
    QCOMPARE(all[1].reynolds, 100000.0);
    // 11 = 5 points of the replacing polar + 6 of the Re 100 000 one; the replaced polar's six
    // points are gone with it.
    QCOMPARE(pointRows(c), 11);
}

// The search lists only profiles with a characteristics row: a profile without one gets it.
void TestPolarStore::profileWithoutRowGetsOne()
{
    TestCollection c;
    // Points only, no TYPE_PROFILS row yet.
    c.addPoints(QStringLiteral("Éole"), diamond());
    // Given with other capitals, the accented one included; the folded name still finds the
    // profile.
    QVERIFY(PolarStore::store(c.db(), polar(QStringLiteral("ÉOLE")), false).keptFields.isEmpty());
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM TYPE_PROFILS")).toInt(), 1);
    QCOMPARE(PolarStore::characteristics(c.db(), QStringLiteral("éole")), Computed);
    // The new row holds only the polar's values; the measures stay empty.
    QVERIFY(field(c, "ÉOLE", "Epaisseur").isNull());
}

void TestPolarStore::missingProfileStoresNothing()
{
    TestCollection c;
    c.addProfile(QStringLiteral("NACA 2412"), diamond());
    // No profile bears that name in either table, so the store is refused.
    QVERIFY_THROWS_EXCEPTION(ProfileStore::Refusal,
                             PolarStore::store(c.db(), polar(QStringLiteral("NACA 0012")), false));
    // Nothing is written anywhere, and no characteristics row is made for the unknown name.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM POLAIRES")).toInt(), 0);
    QCOMPARE(pointRows(c), 0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM TYPE_PROFILS")).toInt(), 1);
}

// A collection made before the polar tables reads as one without polars, and gets the tables
// with its first polar.
void TestPolarStore::olderCollectionGetsTables()
{
    TestCollection c;
    c.addProfile(QStringLiteral("NACA 2412"), diamond());
    // Dropping both polar tables imitates a collection made before them.
    QSqlQuery(c.db()).exec(QStringLiteral("DROP TABLE POLAIRES"));
    QSqlQuery(c.db()).exec(QStringLiteral("DROP TABLE POLAIRE_POINTS"));
    QVERIFY(!PolarStore::hasTables(c.db()));
    // Reading polars without the tables gives an empty list rather than an error.
    QVERIFY(PolarStore::polars(c.db(), QStringLiteral("NACA 2412")).isEmpty());
    // Renaming must work without the polar tables and must not create them, as the next check
    // shows.
    ProfileStore::rename(c.db(), QStringLiteral("NACA 2412"), QStringLiteral("N2412"));
    QVERIFY(!PolarStore::hasTables(c.db()));

    // The first store creates the tables before writing.
    PolarStore::store(c.db(), polar(QStringLiteral("N2412")), false);
    QVERIFY(PolarStore::hasTables(c.db()));
    QCOMPARE(PolarStore::latest(c.db(), QStringLiteral("N2412"))->points.size(), 6);
}

// Polar tables made before the points were checked have no count of rejected points: their
// polars read with none, and the column comes with the next polar stored, which keeps its count.
void TestPolarStore::olderPolarTableGetsRejectedCount()
{
    TestCollection c;
    c.addProfile(QStringLiteral("NACA 2412"), diamond());
    c.addProfile(QStringLiteral("E387"), diamond());
    PolarStore::store(c.db(), polar(QStringLiteral("NACA 2412")), false);
    // Dropping the column imitates a polar table made before the count existed.
    QVERIFY(QSqlQuery(c.db()).exec(QStringLiteral("ALTER TABLE POLAIRES DROP COLUMN PointsRejetes")));
    // With the column missing, the count reads as 0 while the points still read.
    QCOMPARE(PolarStore::latest(c.db(), QStringLiteral("NACA 2412"))->rejectedPoints, 0);
    QCOMPARE(PolarStore::latest(c.db(), QStringLiteral("NACA 2412"))->points.size(), 6);

    // This store adds the column back and keeps its own count of 2.
    PolarStore::store(c.db(), polar(QStringLiteral("E387")), false);
    QCOMPARE(PolarStore::latest(c.db(), QStringLiteral("E387"))->rejectedPoints, 2);
    // The polar stored before the column came gets NULL, not 0.
    QVERIFY(c.scalar(QStringLiteral("SELECT PointsRejetes FROM POLAIRES WHERE Nom = 'NACA 2412'")).isNull());
}

// Douteuses and Courbe are worked out of the points: for a collection made before them, and for
// a polar another program wrote without them; a point that is no number is no angle of the curve.
void TestPolarStore::derivedWorkedOutOfPoints()
{
    TestCollection c;
    c.addProfile(QStringLiteral("NACA 2412"), diamond());
    PolarStore::store(c.db(), polar(QStringLiteral("NACA 2412")), false);
    // quote() renders the integer and the blob as SQL literals, so the values before and after the
    // rebuild compare as text.
    const QVariantList stored = c.column(QStringLiteral("SELECT quote(Douteuses) || quote(Courbe) FROM POLAIRES"));
    // Only six angles of the 45 asked: every figure doubtful.
    QCOMPARE(c.scalar(QStringLiteral("SELECT Douteuses FROM POLAIRES")).toInt(), 31);
    // unpackedCurve decodes the Courbe blob back into points: one per stored point here.
    QCOMPARE(PolarStore::unpackedCurve(c.scalar(QStringLiteral("SELECT Courbe FROM POLAIRES")).toByteArray()).size(), 6);

    // The index goes first because SQLite refuses to drop a column that an index uses.
    for (const char* sql : {"DROP INDEX POLAIRES_Douteuses", "ALTER TABLE POLAIRES DROP COLUMN Douteuses",
                            "ALTER TABLE POLAIRES DROP COLUMN Courbe"})
        QVERIFY2(QSqlQuery(c.db()).exec(QLatin1String(sql)), sql);
    QVERIFY(!PolarStore::hasDerived(c.db()));
    // True when the columns were missing and have been added and filled.
    QVERIFY(PolarStore::addDerived(c.db()));
    QVERIFY(PolarStore::hasDerived(c.db()));
    // The values worked out of the points match what store wrote.
    QCOMPARE(c.column(QStringLiteral("SELECT quote(Douteuses) || quote(Courbe) FROM POLAIRES")), stored);
    // Nothing left to add, so false.
    QVERIFY(!PolarStore::addDerived(c.db()));

    // Another program: a Cz that is no number, and the derived values left empty.
    QVERIFY(QSqlQuery(c.db()).exec(QStringLiteral("UPDATE POLAIRE_POINTS SET Cz = 'x' WHERE alpha = 0")));
    QVERIFY(QSqlQuery(c.db()).exec(QStringLiteral("UPDATE POLAIRES SET Douteuses = NULL, Courbe = NULL")));
    // The columns exist, so without the second argument nothing is redone and the empty values
    // stay.
    QVERIFY(!PolarStore::addDerived(c.db()));
    // With true the empty values are worked out again from the points.
    QVERIFY(PolarStore::addDerived(c.db(), true));
    const QList<PolarReading::Point> curve =
        PolarStore::unpackedCurve(c.scalar(QStringLiteral("SELECT Courbe FROM POLAIRES")).toByteArray());
    // Five: the point at alpha 0, whose Cz is no number, is left out of the curve.
    QCOMPARE(curve.size(), 5);
    QVERIFY(std::none_of(curve.cbegin(), curve.cend(), [](const auto& p) { return p.alpha == 0; }));
    // Still 31 with five points of the 45 asked.
    QCOMPARE(c.scalar(QStringLiteral("SELECT Douteuses FROM POLAIRES")).toInt(), 31);
    // The polar read back leaves that point out too.
    QCOMPARE(PolarStore::latest(c.db(), QStringLiteral("NACA 2412"))->points.size(), 5);
}

void TestPolarStore::profileCommandsCarryPolars_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("withPolars"); // profiles that have the polars afterwards
    QTest::addColumn<int>("points");

    // AG35 has two polars of six points, so the renamed profile carries 12 points; a copy doubles
    // that to 24, and removing or replacing leaves none.
    QTest::newRow("rename") << "rename" << QStringList{"AG 35"} << 12;
    // Renaming to another spelling of the same folded name still takes the polars along.
    QTest::newRow("rename, capitals only") << "recase" << QStringList{"ag35"} << 12;
    QTest::newRow("copy") << "copy" << QStringList{"AG35", "AG35 BIS"} << 24;
    QTest::newRow("remove") << "remove" << QStringList{} << 0;
    QTest::newRow("replaced by an import") << "replace" << QStringList{} << 0;
}

// Rename, copy and delete take the polars along with the points and the characteristics; the
// other profile's polar is never touched.
void TestPolarStore::profileCommandsCarryPolars()
{
    QFETCH(QString, command);
    QFETCH(QStringList, withPolars);
    QFETCH(int, points);
    TestCollection c;
    c.addProfile(QStringLiteral("AG35"), diamond());
    c.addProfile(QStringLiteral("AG36"), diamond(0.08));
    PolarStore::store(c.db(), polar(QStringLiteral("AG35"), 200000), false);
    PolarStore::store(c.db(), polar(QStringLiteral("AG35"), 100000), false);
    PolarStore::store(c.db(), polar(QStringLiteral("AG36"), 300000), false);

    // The "replace" row falls to the last branch: an import stored over AG35 with IfTaken::Replace
    // drops the old profile's polars with its points.
    if (command == QLatin1String("rename"))
        ProfileStore::rename(c.db(), QStringLiteral("ag35"), QStringLiteral("AG 35"));
    else if (command == QLatin1String("recase"))
        ProfileStore::rename(c.db(), QStringLiteral("AG35"), QStringLiteral("ag35"));
    else if (command == QLatin1String("copy"))
        ProfileStore::copy(c.db(), QStringLiteral("AG35"), QStringLiteral("AG35 BIS"));
    else if (command == QLatin1String("remove"))
        ProfileStore::remove(c.db(), QStringLiteral("AG35"));
    else
        ProfileStore::store(c.db(), {QStringLiteral("AG35"), diamond(0.12), 12, 0, {}},
                            ProfileStore::IfTaken::Replace);

    // AG36's polar stays whatever the command does to AG35.
    QStringList expected = withPolars;
    expected.append(QStringLiteral("AG36"));
    QStringList found;
    for (const QVariant& v : c.column(QStringLiteral("SELECT DISTINCT Nom FROM POLAIRES ORDER BY Nom")))
        found.append(v.toString());
    // Sorted without regard to capitals, so for "recase" ag35 comes before AG36, the order ORDER
    // BY Nom is expected to give.
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(found, expected);
    for (const QString& name : std::as_const(withPolars)) {
        const QList<StoredPolar> all = PolarStore::polars(c.db(), name);
        QCOMPARE(all.size(), 2);
        // polar() gives the same points whatever the name, so this checks the points travel
        // unchanged.
        QCOMPARE(all[0].points, polar(name).points);
        QCOMPARE(all[0].values, Computed);
        // What the polar wrote stays the program's under the new name.
        QVERIFY(PolarStore::typedFields(c.db(), name).isEmpty());
    }
    // The 6 are AG36's polar, never touched.
    QCOMPARE(pointRows(c), points + 6);
    // No point row may be left pointing to a polar that is gone.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM POLAIRE_POINTS WHERE Polaire NOT IN "
                                     "(SELECT Numero FROM POLAIRES)"))
                 .toInt(),
             0);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestPolarStore)
#include "tst_polarstore.moc"
