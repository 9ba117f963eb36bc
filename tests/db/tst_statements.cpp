/*
 * Runs each builder in Statements against a fresh TestCollection filled by fill(), and compares
 * what comes back: rows read through a DataSource and joined by '|', counts of changed rows with
 * the table left behind, or the two values of a ranking's ends. Each test slot takes its rows from
 * the _data slot of the same name through QFETCH. Every row builds its own collection, so a
 * deletion or rename in one row never reaches another.
 */
#include "DataSource.h"
#include "Database.h"
#include "SearchCriteria.h"
#include "Statements.h"
#include "TestCollection.h"

#include <QSqlQuery>
#include <QtTest>

// Each statement is checked by what it does on a real collection: the rows it gives, in their
// order, and what a change leaves behind.
class TestStatements : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void criteria_data();
    void criteria();
    void changes_data();
    void changes();
    void ranking_data();
    void ranking();
    void narrowed_data();
    void narrowed();
    void sorted_data();
    void sorted();
    void ends_data();
    void ends();

private:
    // Gives every test the same fixture; it must run on a new collection, because the expected
    // counters and rowids start from the first row added here.
    static void fill(TestCollection& c);
    // Turns a statement's result into one string per row, so a whole result compares with a single
    // QCOMPARE.
    static QStringList read(TestCollection& c, const Statement& statement);
};

// Points stored in an order that is not the names' order; one name in two spellings.
void TestStatements::fill(TestCollection& c)
{
    c.addPoints("NACA 2412", {{1, 0}, {0, 0.1}});
    c.addPoints("Éole", {{1, 0.5}});
    c.addPoints("L'OISEAU", {{1, 0.25}});
    c.addPoints("éole", {{0, 0.5}});
    c.addPoints("NACA 2412", {{0.5, -0.1}});
    c.addCharacteristics("Zêta", {{"Epaisseur", 12.0}, {"Czmax", 1.4}, {"Fmax", 60.0}, {"Cxmin", 90.0}, {"Cm0", -0.05}});
    c.addCharacteristics("alpha", {{"Epaisseur", 9.5}, {"Czmax", 1.1}, {"Fmax", 80.0}, {"Cxmin", 70.0}, {"Cm0", -0.02}});
    c.addCharacteristics("Éole", {{"Epaisseur", 14.0}, {"Czmax", 1.2}});
    c.addCharacteristics("MH 32 ");
}

// Every row of a source, its fields joined by '|'.
QStringList TestStatements::read(TestCollection& c, const Statement& statement)
{
    DataSource s;
    s.setDatabaseName(c.path());
    // The record source is set before refresh(), which is what loads the rows.
    s.setRecordSource(statement);
    s.refresh();
    QStringList rows;
    // Takes the way a field is read as an argument, so the cursor path and the indexed path format
    // rows alike.
    const auto rowText = [&s](const std::function<QVariant(int)>& field) {
        QStringList fields;
        for (int f = 0; f < s.fieldCount(); ++f)
            fields.append(field(f).toString());
        return fields.join('|');
    };
    // A negative count sends the read through the cursor, from the first row until eof().
    if (s.rowCount() < 0) {
        for (; !s.eof(); s.moveNext())
            rows.append(rowText([&s](int f) { return s.field(f); }));
        return rows;
    }
    // Fetching until nothing is left makes rowCount() cover every row before the indexed loop
    // reads them.
    while (s.canFetchMore())
        s.fetchMore();
    for (int row = 0; row < s.rowCount(); ++row)
        rows.append(rowText([&s, row](int f) { return s.value(row, f); }));
    return rows;
}

void TestStatements::rows_data()
{
    QTest::addColumn<Statement>("statement");
    QTest::addColumn<QStringList>("expected");

    // A row of allPoints is Nom|x|y|cpteur|folded name, e.g. point 3 is "Éole|1|0.5|3|éole".
    QTest::newRow("1 all points, cpteur order")
        << Statements::allPoints()
        << QStringList{"NACA 2412|1|0|1|naca 2412", "NACA 2412|0|0.1|2|naca 2412", "Éole|1|0.5|3|éole",
                       "L'OISEAU|1|0.25|4|l'oiseau", "éole|0|0.5|5|éole", "NACA 2412|0.5|-0.1|6|naca 2412"};
    // Éole and éole give one name, as do the two NACA 2412 batches; É sorts after the plain
    // letters here.
    QTest::newRow("2 names, one per name whatever its capitals")
        << Statements::profileNames() << QStringList{"L'OISEAU", "NACA 2412", "Éole"};
    // Thirteen fields: Nom, the characteristics in table order with NULL shown empty, then the
    // folded name; 12.0 reads back as "12".
    QTest::newRow("3 characteristics, stored order")
        << Statements::typeProfilTable()
        << QStringList{"Zêta|12|||-0.05|1.4|||90||60||zêta", "alpha|9.5|||-0.02|1.1|||70||80||alpha",
                       "Éole|14||||1.2|||||||éole", "MH 32 ||||||||||||mh 32 "};
    QTest::newRow("4 points of a profile, capitals aside, cpteur order")
        << Statements::profilePoints("naca 2412") << QStringList{"NACA 2412|1|0", "NACA 2412|0|0.1", "NACA 2412|0.5|-0.1"};
    // Accented capitals fold too: "ÉOLE" finds both Éole (counter 3) and éole (counter 5).
    QTest::newRow("4 accented capitals")
        << Statements::profilePoints("ÉOLE") << QStringList{"Éole|1|0.5", "éole|0|0.5"};
    QTest::newRow("4 the name as it stands, blanks included") << Statements::profilePoints(" NACA 2412 ") << QStringList{};
    QTest::newRow("4 a quote is part of the name") << Statements::profilePoints("l'oiseau") << QStringList{"L'OISEAU|1|0.25"};
    // The quotes stay inside the compared name, so it matches no row.
    QTest::newRow("4 a quote cannot change the statement")
        << Statements::profilePoints("x' OR '1'='1") << QStringList{};
    // Folded names sort by code point: alpha < mh 32  < zêta < éole.
    QTest::newRow("12 search names, folded order") << Statements::searchNames()
                                                    << QStringList{"alpha", "MH 32 ", "Zêta", "Éole"};
}

void TestStatements::rows()
{
    QFETCH(Statement, statement);
    QFETCH(QStringList, expected);
    TestCollection c;
    fill(c);
    QCOMPARE(read(c, statement), expected);
}

void TestStatements::criteria_data()
{
    QTest::addColumn<Criterion>("criterion");
    QTest::addColumn<QString>("found");

    // Capitals aside, the name matches Zêta, the first stored row.
    QTest::newRow("5 activation, name as it stands") << Statements::activationCriterion("zÊta") << "Zêta";
    // The surrounding blanks are kept, so no name matches.
    QTest::newRow("5 activation keeps blanks") << Statements::activationCriterion(" Zêta ") << "";
    QTest::newRow("6 drawing, name trimmed") << Statements::drawCriterion("  ÉOLE  ") << "Éole";
    QTest::newRow("6 a quote cannot change the criterion") << Statements::drawCriterion("x' OR '1'='1") << "";
    QTest::newRow("13 search criterion, blanks kept") << Statements::searchCriterion("mh 32 ") << "MH 32 ";
}

void TestStatements::criteria()
{
    QFETCH(Criterion, criterion);
    QFETCH(QString, found);
    TestCollection c;
    fill(c);
    DataSource s;
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::typeProfilTable());
    s.refresh();
    s.moveLast();
    QCOMPARE(s.findFirst(criterion), !found.isEmpty());
    QCOMPARE(s.field("Nom").toString(), found.isEmpty() ? QStringLiteral("MH 32 ") : found);
}

void TestStatements::changes_data()
{
    QTest::addColumn<Statement>("statement");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("left");

    // Points are read back in counter order and characteristics in rowid order, so the remaining
    // rows keep their positions.
    const QString points = "SELECT Nom || '|' || NomPlie FROM PROFILES ORDER BY cpteur";
    const QString names = "SELECT Nom || '|' || NomPlie FROM TYPE_PROFILS ORDER BY rowid";
    // "éOLE" folds to éole and removes both rows, counters 3 and 5.
    QTest::newRow("7 delete points, capitals aside")
        << Statements::deletePoints("éOLE") << 2 << points
        << QStringList{"NACA 2412|naca 2412", "NACA 2412|naca 2412", "L'OISEAU|l'oiseau", "NACA 2412|naca 2412"};
    QTest::newRow("7 a quote is part of the name")
        << Statements::deletePoints("L'oiseau") << 1 << points
        << QStringList{"NACA 2412|naca 2412", "NACA 2412|naca 2412", "Éole|éole", "éole|éole", "NACA 2412|naca 2412"};
    // No row matches the quoted text, so nothing is deleted.
    QTest::newRow("7 a quote cannot change the statement")
        << Statements::deletePoints("x') OR ('1'='1") << 0 << points
        << QStringList{"NACA 2412|naca 2412", "NACA 2412|naca 2412", "Éole|éole", "L'OISEAU|l'oiseau", "éole|éole",
                       "NACA 2412|naca 2412"};
    QTest::newRow("8 delete characteristics") << Statements::deleteCharacteristics("ZÊTA") << 1 << names
                                              << QStringList{"alpha|alpha", "Éole|éole", "MH 32 |mh 32 "};
    // The new name comes first, then the old one; both Éole rows keep their counters 3 and 5 and
    // get d'arc as their folded copy.
    QTest::newRow("9 rename, the folded copy follows")
        << Statements::renamePoints("D'Arc", "ÉOLE") << 2 << points
        << QStringList{"NACA 2412|naca 2412", "NACA 2412|naca 2412", "D'Arc|d'arc", "L'OISEAU|l'oiseau", "D'Arc|d'arc",
                       "NACA 2412|naca 2412"};
    QTest::newRow("rename characteristics") << Statements::renameCharacteristics("NEW", "zêta") << 1 << names
                                            << QStringList{"NEW|new", "alpha|alpha", "Éole|éole", "MH 32 |mh 32 "};
}

void TestStatements::changes()
{
    QFETCH(Statement, statement);
    QFETCH(int, changed);
    QFETCH(QString, query);
    QFETCH(QStringList, left);
    TestCollection c;
    fill(c);
    DataSource s;
    s.setDatabaseName(c.path());
    // execute() returns the number of rows the statement changed.
    QCOMPARE(s.execute(statement), changed);
    QStringList rows;
    for (const QVariant& v : c.column(query))
        rows.append(v.toString());
    QCOMPARE(rows, left);
}

void TestStatements::ranking_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("expected");

    // Nom, the ranked field, then the other characteristics in the order of the table.
    QTest::newRow("0 Nom") << 0 << QStringList{"alpha|9.5|||-0.02|1.1|||70||80", "MH 32 ||||||||||",
                                               "Zêta|12|||-0.05|1.4|||90||60", "Éole|14||||1.2|||||"};
    // Ranking by a characteristic drops rows where it is NULL, here MH 32, and moves the ranked
    // field next to Nom; values ascend, 9.5, 12, 14.
    QTest::newRow("1 Epaisseur") << 1 << QStringList{"alpha|9.5|||-0.02|1.1|||70||80", "Zêta|12|||-0.05|1.4|||90||60",
                                                     "Éole|14||||1.2|||||"};
    // Czmax moves to the second column and Epaisseur follows it; 1.1 < 1.2 < 1.4.
    QTest::newRow("2 Cz max") << 2 << QStringList{"alpha|1.1|9.5|||-0.02|||70||80", "Éole|1.2|14||||||||",
                                                  "Zêta|1.4|12|||-0.05|||90||60"};
    // Only Zêta and alpha have an Fmax, so the other two rows are left out.
    QTest::newRow("3 Finesse max") << 3 << QStringList{"Zêta|60|12|||-0.05|1.4|||90|", "alpha|80|9.5|||-0.02|1.1|||70|"};
    QTest::newRow("4 Cx min") << 4 << QStringList{"alpha|70|9.5|||-0.02|1.1||||80", "Zêta|90|12|||-0.05|1.4||||60"};
    // Ascending: -0.05 comes before -0.02.
    QTest::newRow("5 Cm0") << 5 << QStringList{"Zêta|-0.05|12|||1.4|||90||60", "alpha|-0.02|9.5|||1.1|||70||80"};
}

void TestStatements::ranking()
{
    QFETCH(int, option);
    QFETCH(QStringList, expected);
    TestCollection c;
    fill(c);
    QCOMPARE(read(c, Statements::ranking(option)), expected);
    // Options outside the table, here 7 and -1, give an empty Statement.
    QCOMPARE(Statements::ranking(7), Statement{});
    QCOMPARE(Statements::ranking(-1), Statement{});
}

void TestStatements::narrowed_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<SearchCriteria>("criteria");
    QTest::addColumn<QStringList>("names");

    SearchCriteria thickness;
    thickness.thickness = SearchCriteria::Range{9.5, 14};
    // Bounds are exclusive: alpha at 9.5 and Éole at 14 are left out, and Zêta at 12 stays.
    QTest::newRow("thickness bounds left out") << 0 << thickness << QStringList{"Zêta"};
    SearchCriteria all = thickness;
    all.thickness = SearchCriteria::Range{9, 15};
    all.liftAbove = 1.15;
    all.dragBelow = 100;
    // The thickness range 9 to 15 keeps alpha, Zêta and Éole; a lift above 1.15 drops alpha at
    // 1.1; a drag below 100 drops Éole, whose Cxmin is NULL.
    QTest::newRow("worked example 1") << 0 << all << QStringList{"Zêta"};
    SearchCriteria lift;
    lift.liftAbove = 1.1;
    // 1.1 is not above 1.1, so alpha goes; the rows then follow Czmax, 1.2 before 1.4.
    QTest::newRow("worked example 2") << 2 << lift << QStringList{"Éole", "Zêta"};
    SearchCriteria drag;
    drag.dragBelow = 90;
    // 90 is not below 90, so only alpha at 70 remains.
    QTest::newRow("drag below") << 4 << drag << QStringList{"alpha"};
    SearchCriteria none;
    none.dragBelow = 1e20;
    none.liftAbove = -0.5;
    // Even the widest bounds drop Éole and MH 32, whose Cxmin is NULL.
    QTest::newRow("null fields never meet a criterion") << 0 << none << QStringList{"alpha", "Zêta"};
}

void TestStatements::narrowed()
{
    QFETCH(int, option);
    QFETCH(SearchCriteria, criteria);
    QFETCH(QStringList, names);
    TestCollection c;
    fill(c);
    QStringList found;
    for (const QString& row : read(c, Statements::ranking(option, criteria)))
        found.append(row.section('|', 0, 0));
    QCOMPARE(found, names);
}

// The same rows as the ranking, in the order of one column either way; empty values last both
// ways, except for the ranked field, whose rows all have one.
void TestStatements::sorted_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<SearchCriteria>("criteria");
    QTest::addColumn<QStringList>("names");

    const SearchCriteria none;
    // Column 1 is the ranked field, Fmax; descending gives 80 before 60.
    QTest::newRow("Finesse max from the largest") << 3 << 1 << true << none << QStringList{"alpha", "Zêta"};
    QTest::newRow("Finesse max as the ranking") << 3 << 1 << false << none << QStringList{"Zêta", "alpha"};
    // Texte, added in sorted(), joins the list; the folded names descend: éole, zêta, texte, mh 32
    // , alpha.
    QTest::newRow("names backwards, folded") << 0 << 0 << true << none
                                             << QStringList{"Éole", "Zêta", "Texte", "MH 32 ", "alpha"};
    // Texte's thickness is a text: empty, as NULL is, after the numbers either way.
    QTest::newRow("Nom list by thickness, empty last") << 0 << 1 << false << none
                                                       << QStringList{"alpha", "Zêta", "Éole", "Texte", "MH 32 "};
    // The numbers descend 14, 12, 9.5, and the empty thicknesses still come after them.
    QTest::newRow("Nom list by thickness backwards, empty last")
        << 0 << 1 << true << none << QStringList{"Éole", "Zêta", "alpha", "Texte", "MH 32 "};
    // Cz max list: Nom, Czmax, Epaisseur, Courbure, alpha, Cm0, Cz_a_fmax, Cx_a_fmax, Cxmin...
    QTest::newRow("Cz max list by Cxmin") << 2 << 8 << false << none << QStringList{"alpha", "Zêta", "Texte", "Éole"};
    // Descending Cxmin gives 90 then 70; Texte's "x" and Éole's NULL come last.
    QTest::newRow("Cz max list by Cxmin backwards")
        << 2 << 8 << true << none << QStringList{"Zêta", "alpha", "Texte", "Éole"};
    QTest::newRow("Cz max list by name backwards") << 2 << 0 << true << none
                                                   << QStringList{"Éole", "Zêta", "Texte", "alpha"};
    SearchCriteria thick;
    thick.thickness = SearchCriteria::Range{10, 15};
    // "douze" is not within 10 to 15, so only Zêta at 12 and Éole at 14 remain, ordered 1.4 then
    // 1.2.
    QTest::newRow("filtered, from the largest Cz max") << 2 << 1 << true << thick << QStringList{"Zêta", "Éole"};
    // The Czmax order 1.1, 1.2, 1.3, 1.4 is kept when the column number is beyond the list.
    QTest::newRow("a column beyond the list orders as the ranking")
        << 2 << 99 << false << none << QStringList{"alpha", "Éole", "Texte", "Zêta"};
}

void TestStatements::sorted()
{
    QFETCH(int, option);
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(SearchCriteria, criteria);
    QFETCH(QStringList, names);
    TestCollection c;
    fill(c);
    // Added only for this test, with text in two numeric columns.
    c.addCharacteristics("Texte", {{"Epaisseur", "douze"}, {"Czmax", 1.3}, {"Cxmin", "x"}});
    const Statement statement = Statements::ranking(option, criteria, QStringLiteral("TYPE_PROFILS"), column, descending);
    // Ordering by a column leaves the statement's column list the same as the plain ranking's.
    QCOMPARE(statement.columns, Statements::rankingColumns(option));
    QStringList found;
    for (const QString& row : read(c, statement))
        found.append(row.section('|', 0, 0));
    QCOMPARE(found, names);
}

void TestStatements::ends_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<SearchCriteria>("criteria");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("last");

    const SearchCriteria none;
    // By name: the thickness of the first and of the last name, not the extremes.
    QTest::newRow("Nom") << 0 << none << QVariant(9.5) << QVariant(14.0);
    // The ends follow the ranked order, so they are Fmax 60 and 80.
    QTest::newRow("Finesse max") << 3 << none << QVariant(60.0) << QVariant(80.0);
    SearchCriteria lift;
    lift.liftAbove = 1.15;
    // Above 1.15, Éole at 1.2 and Zêta at 1.4 remain.
    QTest::newRow("Cz max above 1.15") << 2 << lift << QVariant(1.2) << QVariant(1.4);
    SearchCriteria nothing;
    nothing.dragBelow = 1;
    // Nothing has a Cxmin below 1; ends() still expects one row, with two NULLs.
    QTest::newRow("nothing found") << 4 << nothing << QVariant() << QVariant();
}

void TestStatements::ends()
{
    QFETCH(int, option);
    QFETCH(SearchCriteria, criteria);
    QFETCH(QVariant, first);
    QFETCH(QVariant, last);
    TestCollection c;
    fill(c);
    const Statement ends = Statements::rankingEnds(option, criteria, QStringLiteral("TYPE_PROFILS"));
    // The statement's SQL runs with its bound values.
    QSqlQuery q = Database::run(c.db(), ends.sql, ends.values);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).isNull(), first.isNull());
    QCOMPARE(q.value(1).isNull(), last.isNull());
    if (!first.isNull()) {
        QCOMPARE(q.value(0).toDouble(), first.toDouble());
        QCOMPARE(q.value(1).toDouble(), last.toDouble());
    }
    // The ends come back as exactly one row.
    QVERIFY(!q.next());
    // Options outside the table give an empty Statement here as well.
    QCOMPARE(Statements::rankingEnds(7, criteria, QStringLiteral("TYPE_PROFILS")), Statement{});
}

// Provides main() for these tests, with no GUI application.
QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
