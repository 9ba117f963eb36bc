/*
 * Tests ProfileStore's commands on a fresh TestCollection database: existence and name lookups,
 * add, remove, rename, copy, store and freeName, each checked against the raw PROFILES table of
 * points and TYPE_PROFILS table of characteristics. Names are matched regardless of capitals,
 * accented ones included, through the folded NomPlie copies, while Nom keeps the spelling given.
 * Refused commands must throw DbError, some with the exact French message shown to the user, and
 * leave both tables as they were. TestCollection::refuse makes one statement on one table fail, to
 * check that a command spanning both tables undoes its earlier step and leaves no transaction
 * open.
 */
#include "DbError.h"
#include "ProfileStore.h"
#include "Database.h"
#include "Statements.h"
#include "TestCollection.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Goes through ProfileStore::points, so the name is matched folded rather than exactly.
QVector<QPointF> storedPoints(const TestCollection& c, const QString& name)
{
    return ProfileStore::points(c.db(), name);
}

// Exact match on Nom with a bound value, so names with single quotes need no escaping and no
// folding applies.
int rows(const TestCollection& c, const QString& table, const QString& name)
{
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nom = ?").arg(table));
    q.addBindValue(name);
    q.exec();
    q.next();
    return q.value(0).toInt();
}

// Exact stored names, capitals and all.
QStringList names(const TestCollection& c, const QString& table)
{
    QStringList out;
    // DISTINCT gives each profile once though PROFILES holds one row per point; ordering by rowid
    // shows that renamed rows keep their place.
    for (const QVariant& v : c.column(QStringLiteral("SELECT DISTINCT Nom FROM %1 ORDER BY rowid").arg(table)))
        out.append(v.toString());
    return out;
}

} // namespace

class TestProfileStore : public QObject
{
    Q_OBJECT

private slots:
    // Runs the SQL from Statements directly, without ProfileStore around it.
    void renameCharacteristicsStatement_data();
    void renameCharacteristicsStatement();
    void existsIgnoresCapitals();
    void removeBothTables_data();
    void removeBothTables();
    void removeFailingLeavesEverything();
    void renameMovesPointsAndCharacteristics_data();
    void renameMovesPointsAndCharacteristics();
    void renameRefused_data();
    void renameRefused();
    void renameFailingLeavesEverything();
    void addCreatesCharacteristicsRow();
    void copyKeepsOrderAndCharacteristics();
    void copyWithoutCharacteristicsGetsRow();
    void copyRefused();
    void storeNewAndReplace();
    void freeName_data();
    void freeName();
    void storeSkipsStored_data();
    void storeSkipsStored();
    void lookupsIgnoreAccentedCapitals();
};

void TestProfileStore::renameCharacteristicsStatement_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("folded");
    // In the third row the stored spelling differs from the old name given, and the row must still
    // be found.
    QTest::newRow("rename_characteristics") << "OLD" << "OLD" << "NEW" << "new";
    QTest::newRow("rename_characteristics_quotes") << "D'ABORD" << "D'ABORD" << "L'AILE" << "l'aile";
    QTest::newRow("rename_characteristics_sqlite") << "Old" << "OLD" << "NEW" << "new";
}

// The characteristics row follows its points under the new name, its folded copy with it.
void TestProfileStore::renameCharacteristicsStatement()
{
    QFETCH(QString, stored);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QString, folded);
    TestCollection c;
    c.addCharacteristics(stored);
    c.addCharacteristics("OTHER");
    // The new name comes first, then the old one.
    const Statement rename = Statements::renameCharacteristics(newName, oldName);
    // Exactly one row changes; OTHER is left alone.
    QCOMPARE(Database::run(c.db(), rename.sql, rename.values).numRowsAffected(), 1);
    QCOMPARE(c.column("SELECT Nom FROM TYPE_PROFILS ORDER BY rowid"), QVariantList({newName, "OTHER"}));
    // NomPlie follows in small letters, "other" beside it unchanged.
    QCOMPARE(c.column("SELECT NomPlie FROM TYPE_PROFILS ORDER BY rowid"), QVariantList({folded, "other"}));
}

void TestProfileStore::existsIgnoresCapitals()
{
    TestCollection c;
    // Bêta has points only, Delta characteristics only: exists looks in both tables.
    c.addPoints("Bêta", diamond());
    c.addCharacteristics("Delta");
    QVERIFY(ProfileStore::exists(c.db(), "BÊTA"));
    QVERIFY(ProfileStore::exists(c.db(), "delta"));
    // BETA without its accent is another name: folding keeps accents.
    QVERIFY(!ProfileStore::exists(c.db(), "BETA"));
    // A trailing blank makes another name for exists, unlike taken, which sets blanks aside.
    QVERIFY(!ProfileStore::exists(c.db(), "Bêta "));
}

void TestProfileStore::removeBothTables_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("given");
    QTest::newRow("same") << "ALPHA" << "ALPHA";
    QTest::newRow("other_capitals_accented") << "Bêta" << "BÊTA";
    QTest::newRow("single_quote") << "L'AILE" << "l'aile";
}

void TestProfileStore::removeBothTables()
{
    QFETCH(QString, stored);
    QFETCH(QString, given);
    TestCollection c;
    c.addProfile("KEEP", diamond(0.1), {{"Epaisseur", 10.0}});
    c.addProfile(stored, diamond(0.2), {{"Epaisseur", 20.0}});
    // A second batch of points appended to KEEP, checked below to follow the first.
    c.addPoints("KEEP", {{0.5, 0.5}});

    // Given in other capitals, or with a quote, and still removed from both tables.
    ProfileStore::remove(c.db(), given);

    QCOMPARE(rows(c, "PROFILES", stored), 0);
    QCOMPARE(rows(c, "TYPE_PROFILS", stored), 0);
    QCOMPARE(names(c, "PROFILES"), QStringList{"KEEP"});
    QCOMPARE(names(c, "TYPE_PROFILS"), QStringList{"KEEP"});
    QCOMPARE(storedPoints(c, "KEEP"), diamond(0.1) + QVector<QPointF>({{0.5, 0.5}}));
}

// The second deletion fails: the first is undone with it.
void TestProfileStore::removeFailingLeavesEverything()
{
    TestCollection c;
    c.addProfile("ALPHA", diamond(), {{"Epaisseur", 10.0}});
    // The DELETE on TYPE_PROFILS fails, after the one on PROFILES has run.
    c.refuse("DELETE", "TYPE_PROFILS");
    try {
        ProfileStore::remove(c.db(), "ALPHA");
        QFAIL("the deletion went through");
    } catch (const DbError& e) {
        // The message names the table that refused.
        QVERIFY2(e.message().contains("TYPE_PROFILS"), qPrintable(e.message()));
    }
    QCOMPARE(storedPoints(c, "ALPHA"), diamond());
    QCOMPARE(rows(c, "TYPE_PROFILS", "ALPHA"), 1);
    // The connection is usable again: no transaction left open.
    QVERIFY(c.db().transaction());
    QVERIFY(c.db().rollback());
}

void TestProfileStore::renameMovesPointsAndCharacteristics_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::newRow("accented_small_letters") << "bêta" << "BÊTA" << "ÉPAIS";
    // Only capitals change, so the new name folds to the old one and is not refused as taken.
    QTest::newRow("capitals_only_change") << "gamma" << "GAMMA" << "GAMMA";
    QTest::newRow("single_quotes") << "l'aile" << "L'AILE" << "D'ABORD";
    // Blanks around the new name are stored as given.
    QTest::newRow("blanks_kept") << "DELTA" << "DELTA" << "  DELTA 2 ";
}

void TestProfileStore::renameMovesPointsAndCharacteristics()
{
    QFETCH(QString, stored);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    TestCollection c;
    c.addProfile("OTHER", diamond(0.3), {{"Epaisseur", 30.0}});
    c.addProfile(stored, diamond(0.1), {{"Epaisseur", 10.0}, {"Commentaire", "mince"}});

    ProfileStore::rename(c.db(), oldName, newName);

    QCOMPARE(names(c, "PROFILES"), (QStringList{"OTHER", newName}));
    QCOMPARE(names(c, "TYPE_PROFILS"), (QStringList{"OTHER", newName}));
    QCOMPARE(storedPoints(c, newName), diamond(0.1));
    // rowid 2 is the renamed profile's row: updated in place, it keeps its comment.
    QCOMPARE(c.scalar(QStringLiteral("SELECT Commentaire FROM TYPE_PROFILS WHERE rowid = 2")).toString(),
             QString("mince"));
    QCOMPARE(storedPoints(c, "OTHER"), diamond(0.3));
}

void TestProfileStore::renameRefused_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("message");
    // BÊTA is taken by the stored bêta, ignoring capitals.
    QTest::newRow("points_bear_new_name") << "ALPHA" << "BÊTA"
                                          << "Le nom « BÊTA » est déjà celui d'un profil de la collection.";
    QTest::newRow("characteristics_bear_new_name")
        << "ALPHA" << "DELTA" << "Le nom « DELTA » est déjà celui d'un profil de la collection.";
    QTest::newRow("old_name_missing") << "OMEGA" << "NEW" << "Le profil « OMEGA » n'existe pas dans la collection.";
    // A name of blanks only counts as empty.
    QTest::newRow("blank_new_name") << "ALPHA" << "   " << "Le nom du profil est vide.";
    // Blanks around a name do not make another profile: the drawing and the delete set them aside.
    QTest::newRow("trailing_blank") << "ALPHA" << "BÊTA " << "Le nom « BÊTA  » est déjà celui d'un profil de la collection.";
    // The message quotes the name with its blanks, hence the double space after «.
    QTest::newRow("leading_blank") << "bêta" << " alpha" << "Le nom «  alpha » est déjà celui d'un profil de la collection.";
}

void TestProfileStore::renameRefused()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QString, message);
    TestCollection c;
    c.addProfile("ALPHA", diamond(0.1));
    c.addProfile("bêta", diamond(0.2));
    c.addCharacteristics("Delta");
    try {
        ProfileStore::rename(c.db(), oldName, newName);
        QFAIL("the rename went through");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), message);
    }
    // Whatever the refusal, both tables stay as they were.
    QCOMPARE(names(c, "PROFILES"), (QStringList{"ALPHA", "bêta"}));
    QCOMPARE(names(c, "TYPE_PROFILS"), (QStringList{"ALPHA", "bêta", "Delta"}));
    QCOMPARE(storedPoints(c, "ALPHA"), diamond(0.1));
}

void TestProfileStore::renameFailingLeavesEverything()
{
    TestCollection c;
    c.addProfile("ALPHA", diamond());
    // The update of TYPE_PROFILS fails, so the rename of the points must be undone.
    c.refuse("UPDATE", "TYPE_PROFILS");
    QVERIFY_THROWS_EXCEPTION(DbError, ProfileStore::rename(c.db(), "ALPHA", "OMEGA"));
    QCOMPARE(names(c, "PROFILES"), QStringList{"ALPHA"});
    QCOMPARE(names(c, "TYPE_PROFILS"), QStringList{"ALPHA"});
}

void TestProfileStore::addCreatesCharacteristicsRow()
{
    TestCollection c;
    c.addProfile("ALPHA", diamond());
    // Only a TYPE_PROFILS row is made, with empty measures and no points.
    ProfileStore::add(c.db(), "L'AILE");
    QCOMPARE(names(c, "TYPE_PROFILS"), (QStringList{"ALPHA", "L'AILE"}));
    QCOMPARE(rows(c, "PROFILES", "L'AILE"), 0);
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM TYPE_PROFILS WHERE Nom = 'L''AILE' AND Epaisseur IS NULL "
                      "AND Commentaire IS NULL")
                 .toInt(),
             1);
    try {
        // alpha is taken by ALPHA, ignoring capitals.
        ProfileStore::add(c.db(), "alpha");
        QFAIL("an existing name was added");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QString("Le nom « alpha » est déjà celui d'un profil de la collection."));
    }
    QCOMPARE(names(c, "TYPE_PROFILS"), (QStringList{"ALPHA", "L'AILE"}));
}

// The copy's points come in the original's order, even when the original's rows are
// interleaved with another profile's.
void TestProfileStore::copyKeepsOrderAndCharacteristics()
{
    TestCollection c;
    const QVector<QPointF> outline = diamond(0.12);
    // L'AILE's points go in two batches around OTHER's, so its rowids are not contiguous.
    c.addPoints("L'AILE", outline.mid(0, 4));
    c.addPoints("OTHER", diamond(0.3));
    c.addPoints("L'AILE", outline.mid(4));
    const QVariantMap fields = {{"Epaisseur", 12.0}, {"Courbure", 1.5}, {"alpha", -2.0},   {"Cm0", -0.05},
                                {"Czmax", 1.3},      {"Cz_a_fmax", 0.8}, {"Cx_a_fmax", 95.0}, {"Cxmin", 80.0},
                                {"Cz_a_Cxmin", 0.3}, {"Fmax", 42.0},    {"Commentaire", "ligne 1\nligne 2"}};
    c.addCharacteristics("L'AILE", fields);

    // The source is given in small letters, the copy's name with a quote.
    ProfileStore::copy(c.db(), "l'aile", "COPIE D'AILE");

    QCOMPARE(storedPoints(c, "COPIE D'AILE"), outline);
    QCOMPARE(storedPoints(c, "L'AILE"), outline);
    QSqlQuery q(c.db());
    QVERIFY(q.exec("SELECT * FROM TYPE_PROFILS WHERE Nom = 'COPIE D''AILE'"));
    QVERIFY(q.next());
    // Every given field is copied to the copy's row, the comment's line break included.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        QCOMPARE(q.value(it.key()), it.value());
    QVERIFY(!q.next());
    // The original keeps its single row.
    QCOMPARE(rows(c, "TYPE_PROFILS", "L'AILE"), 1);
}

void TestProfileStore::copyWithoutCharacteristicsGetsRow()
{
    TestCollection c;
    // GAMMA has no characteristics row; the copy gets one, the original still has none.
    c.addPoints("GAMMA", diamond());
    ProfileStore::copy(c.db(), "GAMMA", "GAMMA 2");
    QCOMPARE(storedPoints(c, "GAMMA 2"), diamond());
    QCOMPARE(names(c, "TYPE_PROFILS"), QStringList{"GAMMA 2"});
}

void TestProfileStore::copyRefused()
{
    TestCollection c;
    c.addProfile("ALPHA", diamond());
    c.addProfile("BÊTA", diamond(0.2));
    // Refused when the new name is taken ignoring capitals, and when the source does not exist.
    QVERIFY_THROWS_EXCEPTION(DbError, ProfileStore::copy(c.db(), "ALPHA", "bêta"));
    QVERIFY_THROWS_EXCEPTION(DbError, ProfileStore::copy(c.db(), "OMEGA", "NEW"));
    QCOMPARE(names(c, "PROFILES"), (QStringList{"ALPHA", "BÊTA"}));
    QCOMPARE(storedPoints(c, "BÊTA"), diamond(0.2));
    QCOMPARE(names(c, "TYPE_PROFILS"), (QStringList{"ALPHA", "BÊTA"}));
}

void TestProfileStore::storeNewAndReplace()
{
    TestCollection c;
    c.addProfile("ALPHA", diamond(0.1), {{"Cm0", -0.1}});
    // The thickness, camber and comment land in Epaisseur, Courbure and Commentaire, as the checks
    // below show.
    ProfileStore::NewProfile p{"alpha", diamond(0.3), 30, 1.5, "importé"};

    // The name is taken ignoring capitals, so Refuse throws and the old points stay.
    QVERIFY_THROWS_EXCEPTION(ProfileStore::NameTaken, ProfileStore::store(c.db(), p, ProfileStore::IfTaken::Refuse));
    QCOMPARE(storedPoints(c, "ALPHA"), diamond(0.1));

    // The replacing profile takes the spelling given.
    QCOMPARE(ProfileStore::store(c.db(), p, ProfileStore::IfTaken::Replace).name, QString("alpha"));
    QCOMPARE(names(c, "PROFILES"), QStringList{"alpha"});
    QCOMPARE(storedPoints(c, "alpha"), diamond(0.3));
    QSqlQuery q(c.db());
    QVERIFY(q.exec("SELECT Nom, Epaisseur, Courbure, Commentaire, Cm0 FROM TYPE_PROFILS"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("alpha"));
    QCOMPARE(q.value(1).toDouble(), 30.0);
    QCOMPARE(q.value(2).toDouble(), 1.5);
    QCOMPARE(q.value(3).toString(), QString("importé"));
    // The old Cm0 is gone: the row is written afresh, not merged with the old one.
    QVERIFY(q.value(4).isNull());
    QVERIFY(!q.next());

    // A free name is stored even with Refuse.
    ProfileStore::store(c.db(), {"NEW", diamond(0.2), 20, 0, "x"}, ProfileStore::IfTaken::Refuse);
    QCOMPARE(names(c, "PROFILES"), (QStringList{"alpha", "NEW"}));
}

void TestProfileStore::freeName_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("free");
    // "clark y (2)" counts as taken whatever its capitals, so the next number is 3.
    QTest::newRow("numbered taken") << QStringList{"CLARK Y", "clark y (2)"} << "CLARK Y" << "CLARK Y (3)";
    QTest::newRow("free") << QStringList{"CLARK Y"} << "E205" << "E205";
    // The placeholders stay literal: the name is never used as a format string.
    QTest::newRow("placeholders kept") << QStringList{"Test %1 %2"} << "Test %1 %2" << "Test %1 %2 (2)";
    // The accented capital folds to éole, which is taken.
    QTest::newRow("accented capitals") << QStringList{"éole"} << "ÉOLE" << "ÉOLE (2)";
}

void TestProfileStore::freeName()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, name);
    QFETCH(QString, free);
    TestCollection c;
    for (const QString& n : stored)
        c.addProfile(n, diamond());
    QCOMPARE(ProfileStore::freeName(c.db(), name), free);
    // Stored under a free name chosen in the same transaction.
    const auto s = ProfileStore::store(c.db(), {name, diamond(0.3), 30, 0, {}}, ProfileStore::IfTaken::FreeName);
    QCOMPARE(s.name, free);
    // The name was free, so the profile was newly stored.
    QVERIFY(!s.already);
    QCOMPARE(storedPoints(c, free), diamond(0.3));
}

// With skipStored, the same name and points, under the name or a numbered one, are not stored
// again; other points under a taken name are.
void TestProfileStore::storeSkipsStored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<bool>("already");
    QTest::addColumn<QString>("storedAs");
    // A profile counts as already stored when its points match under the same name, in any
    // capitals, or under a numbered form of it; storedAs is then the stored name.
    QTest::newRow("same name") << "NACA 0012" << "NACA 0012" << 0.12 << true << "NACA 0012";
    QTest::newRow("other capitals") << "Éole" << "ÉOLE" << 0.12 << true << "Éole";
    QTest::newRow("numbered name") << "NACA 0012 (2)" << "NACA 0012" << 0.12 << true << "NACA 0012 (2)";
    // Other points under the taken name are stored under the next numbered name.
    QTest::newRow("other points") << "NACA 0012" << "NACA 0012" << 0.2 << false << "NACA 0012 (2)";
    // A suffix that is no number in brackets makes another name, so the name given is free.
    QTest::newRow("longer name is not numbered") << "NACA 0012 B" << "NACA 0012" << 0.12 << false << "NACA 0012";
}

void TestProfileStore::storeSkipsStored()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QFETCH(double, thickness);
    QFETCH(bool, already);
    QFETCH(QString, storedAs);
    TestCollection c;
    c.addProfile(stored, diamond(0.12));
    const int before = c.scalar("SELECT count(*) FROM PROFILES").toInt();
    const auto s = ProfileStore::store(c.db(), {name, diamond(thickness), 0, 0, {}}, ProfileStore::IfTaken::FreeName, true);
    QCOMPARE(s.already, already);
    QCOMPARE(s.name, storedAs);
    // Storing adds one PROFILES row per point; a profile already stored adds none.
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES").toInt(), before + (already ? 0 : diamond().size()));
}

void TestProfileStore::lookupsIgnoreAccentedCapitals()
{
    TestCollection c;
    c.addProfile("Éole", diamond(0.1));
    QVERIFY(ProfileStore::exists(c.db(), "ÉOLE"));
    // taken sets the blanks around the name aside.
    QVERIFY(ProfileStore::taken(c.db(), " éole "));
    QCOMPARE(ProfileStore::points(c.db(), "éOLE"), diamond(0.1));
    ProfileStore::rename(c.db(), "ÉOLE", "ÂNE");
    QCOMPARE(names(c, "PROFILES"), QStringList{"ÂNE"});
    // NomPlie follows the rename in small letters in both tables.
    QCOMPARE(c.column("SELECT DISTINCT NomPlie FROM PROFILES"), QVariantList{"âne"});
    QCOMPARE(c.column("SELECT NomPlie FROM TYPE_PROFILS"), QVariantList{"âne"});
    ProfileStore::copy(c.db(), "âne", "Ça");
    QCOMPARE(c.column("SELECT NomPlie FROM TYPE_PROFILS ORDER BY rowid"), (QVariantList{"âne", "ça"}));
    // Removal also matches regardless of capitals.
    ProfileStore::remove(c.db(), "ÂnE");
    QCOMPARE(names(c, "PROFILES"), QStringList{"Ça"});
}

QTEST_GUILESS_MAIN(TestProfileStore)
#include "tst_profilestore.moc"
