/*
 * Exercises DataSource, a cursor-like reader over a collection's SQLite file. It is pointed at a
 * file and a Statement with setDatabaseName and setRecordSource, and it has rows only after
 * refresh; after that, moves, finds, field reads and edits act on its current row. Each RowEditor
 * added with addEditor is asked for its typed value whenever the source leaves a row or closes,
 * and the source either writes that value or refuses to move. Each test builds a fresh
 * TestCollection and checks the source against direct queries on the same file.
 */
#include "DataSource.h"
#include "Database.h"
#include "Damage.h"
#include "DbError.h"
#include "Statements.h"
#include "TestCollection.h"
#include "WriteTransaction.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Hands a fixed value to the source when it leaves a row, or refuses.
class FakeEditor : public RowEditor
{
public:
    // commitEdits writes value into field through setField. pending marks an edit not yet handed
    // over, and refuse makes the source's move fail.
    QString field;
    QVariant value;
    bool pending = false;
    bool refuse = false;
    int asked = 0;

    // Returns true with nothing pending, so the move goes on. Returns false when refusing, so the
    // source keeps its row, as refusedEditKeepsRow checks. After writing, it clears pending so
    // that a later leave does not write the value again.
    bool commitEdits(DataSource& source) override
    {
        ++asked;
        if (!pending)
            return true;
        if (refuse)
            return false;
        source.setField(field, value);
        pending = false;
        return true;
    }
};

// X runs from 0 toward 1 in steps of 1/n, and Y cycles through seven steps of 0.01. For example,
// line(5) gives X values 0, 0.2, 0.4, 0.6 and 0.8, which findEveryAgainAndWithin expects.
QVector<QPointF> line(int n)
{
    QVector<QPointF> points;
    for (int i = 0; i < n; ++i)
        points.append({i / double(n), i % 7 / 100.0});
    return points;
}

// Many rows in one change: each binds its values, then the folded copy of its first one.
void addRows(TestCollection& c, const QString& insert, const QList<QVariantList>& rows)
{
    const QSqlDatabase db = c.db();
    // All the inserts go through one WriteTransaction, so they are committed together at the end.
    WriteTransaction t(db);
    QSqlQuery q(db);
    QVERIFY(q.prepare(insert));
    for (const QVariantList& row : rows) {
        for (const QVariant& v : row)
            q.addBindValue(v);
        // The folded name is bound last, so the insert's final placeholder must be the folded
        // column.
        q.addBindValue(Database::foldName(row.first().toString()));
        QVERIFY(q.exec());
    }
    q.finish();
    t.commit();
}

// The whole list of names as the name list reads it, one load after another.
QVariantList namesListed(const QString& path)
{
    DataSource s("Data_Temp");
    s.setDatabaseName(path);
    s.setRecordSource(Statements::profileNames());
    s.refresh();
    // Keeps loading until nothing is left, so that rowCount covers every name and not just the
    // first load.
    while (s.canFetchMore())
        s.fetchMore();
    QVariantList listed;
    for (int row = 0; row < s.rowCount(); ++row)
        listed.append(s.value(row, 0));
    return listed;
}

} // namespace

class TestDataSource : public QObject
{
    Q_OBJECT

private slots:
    void movesOnTable_data();
    void movesOnTable();
    void walkPastReadAhead();
    void findIgnoresCapitalsAndAccents_data();
    void findIgnoresCapitalsAndAccents();
    void findWithoutMatchKeepsRow();
    void findEveryAgainAndWithin();
    void namesGroupIgnoringCapitals();
    void nameListAsGrouped_data();
    void nameListAsGrouped();
    void nameListPastTextNotUtf8();
    void nameListOverIndexNotItsTable();
    void firstNameBeginningWith_data();
    void firstNameBeginningWith();
    void rowsOfOneTableReadAsAsked();
    void upToDateUntilWritten();
    void statementsMatchAccentedNames();
    void quoteInNameStaysInside();
    void editsStoredOnMove();
    void refusedEditKeepsRow();
    void snapshotWritesBack();
    void editsOfDeletedRowAreDropped_data();
    void editsOfDeletedRowAreDropped();
    void newRowComesLast();
    void groupedRowsAreReadOnly();
    void missingFileFails();
};

void TestDataSource::movesOnTable_data()
{
    QTest::addColumn<Statement>("recordSource");
    // One source keeps a cursor over the whole table, and the other reads its rows at refresh;
    // both must move the same way.
    QTest::newRow("table cursor") << Statements::allPoints();
    QTest::newRow("read at refresh") << Statements::profilePoints("A");
}

void TestDataSource::movesOnTable()
{
    QFETCH(Statement, recordSource);
    TestCollection c;
    c.addPoints("A", {{0.1, 0}, {0.2, 0}, {0.3, 0}});
    DataSource s("s");
    s.setDatabaseName(c.path());
    s.setRecordSource(recordSource);
    s.refresh();
    QVERIFY(!s.bof() && !s.eof());
    QCOMPARE(s.field(0).toString(), QString("A"));
    QCOMPARE(s.field(1).toDouble(), 0.1);
    s.moveNext();
    s.moveNext();
    QCOMPARE(s.field("X").toDouble(), 0.3);
    s.moveNext();
    // Moving past the last row gives eof. After that, reading a field or moving on again throws
    // DbError, while movePrevious goes back to the last row.
    QVERIFY(s.eof());
    QVERIFY(!s.bof());
    QVERIFY_THROWS_EXCEPTION(DbError, s.field(1));
    QVERIFY_THROWS_EXCEPTION(DbError, s.moveNext());
    s.movePrevious();
    QCOMPARE(s.field(1).toDouble(), 0.3);
    s.moveFirst();
    s.movePrevious();
    // movePrevious from the first row gives bof, and moveNext from bof goes back to the first row.
    QVERIFY(s.bof());
    QVERIFY(!s.eof());
    s.moveNext();
    QCOMPARE(s.field(1).toDouble(), 0.1);
    s.moveLast();
    QCOMPARE(s.field(1).toDouble(), 0.3);
}

void TestDataSource::walkPastReadAhead()
{
    TestCollection c;
    c.addPoints("A", line(10));
    // B's 700 points are more than are read ahead at once, so the walk must cross that boundary
    // without losing or reordering a point.
    c.addPoints("B", line(700));
    c.addPoints("C", line(3));
    DataSource s("Data_Profils");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::allPoints());
    s.refresh();
    // The lowercase "b" finds profile B, because the criterion ignores case.
    QVERIFY(s.findFirst(Statements::drawCriterion("b")));
    int n = 0;
    while (!s.eof() && s.field(0).toString() == "B") {
        // Field 1 is X, and line(700) gives row n the value n/700.
        QCOMPARE(s.field(1).toDouble(), n / 700.0);
        s.moveNext();
        ++n;
    }
    QCOMPARE(n, 700);
    // After B's last point the cursor stands on C, the next profile.
    QCOMPARE(s.field(0).toString(), QString("C"));
}

void TestDataSource::findIgnoresCapitalsAndAccents_data()
{
    QTest::addColumn<Statement>("recordSource");
    QTest::addColumn<Criterion>("criterion");
    QTest::newRow("cursor, capitals") << Statements::typeProfilTable() << Statements::activationCriterion("NON DOCUMENTÉ");
    // Case is folded, accented capitals included, and blanks around the name are trimmed: " non
    // documenté " finds "Non Documenté".
    QTest::newRow("cursor, small") << Statements::typeProfilTable() << Statements::drawCriterion(" non documenté ");
    QTest::newRow("rows, capitals") << Statements::searchNames() << Statements::searchCriterion("NON DOCUMENTÉ");
}

void TestDataSource::findIgnoresCapitalsAndAccents()
{
    QFETCH(Statement, recordSource);
    QFETCH(Criterion, criterion);
    TestCollection c;
    c.addCharacteristics("E205");
    c.addCharacteristics("Non Documenté", {{"Epaisseur", 9.0}});
    c.addCharacteristics("Zagi");
    DataSource s("s");
    s.setDatabaseName(c.path());
    s.setRecordSource(recordSource);
    s.refresh();
    QVERIFY(s.findFirst(criterion));
    QCOMPARE(s.field(0).toString(), QString("Non Documenté"));
}

void TestDataSource::findWithoutMatchKeepsRow()
{
    TestCollection c;
    c.addCharacteristics("A");
    c.addCharacteristics("B");
    DataSource s("s");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::typeProfilTable());
    s.refresh();
    s.moveNext();
    // A search that finds nothing returns false and leaves the source on B.
    QVERIFY(!s.findFirst(Statements::activationCriterion("C")));
    QCOMPARE(s.field(0).toString(), QString("B"));
    // A criterion on a field the source does not have throws instead of returning false.
    QVERIFY_THROWS_EXCEPTION(DbError, s.findFirst(Criterion{"Inconnu", "A"}));
}

// The statement of findEvery is kept from one call to the next: each call reads its rows from
// the first, a reader may find other rows from inside its own call, a reader that fails leaves
// nothing half read, and the kept statement does not hold the file open once the collection is
// closed.
void TestDataSource::findEveryAgainAndWithin()
{
    TestCollection c;
    c.addPoints("A", line(5));
    c.addPoints("B", line(3));
    DataSource s("Data_Profils");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::allPoints());
    s.refresh();
    const QStringList xy{"X", "Y"};
    QList<double> xs, inner;
    const auto collect = [&xs](const QVector<double>& row) { xs.append(row[0]); };
    // These are the X values of line(5), the points of profile A.
    const QList<double> a{0, 0.2, 0.4, 0.6, 0.8};

    QVERIFY(s.findEvery(Statements::drawCriterion("a"), xy, collect));
    QCOMPARE(xs, a);
    xs.clear();
    QVERIFY(s.findEvery(Statements::drawCriterion(" A "), xy, collect));
    QCOMPARE(xs, a);

    xs.clear();
    // The inner search runs while the outer one is on its second row. The outer search still
    // delivers all five of A's points, so the inner use does not disturb its reading.
    QVERIFY(s.findEvery(Statements::drawCriterion("A"), xy, [&](const QVector<double>& row) {
        xs.append(row[0]);
        if (xs.size() == 2)
            s.findEvery(Statements::drawCriterion("B"), xy,
                        [&inner](const QVector<double>& r) { inner.append(r[0]); });
    }));
    QCOMPARE(xs, a);
    QCOMPARE(inner, (QList<double>{0, 1 / 3.0, 2 / 3.0}));

    int seen = 0;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             s.findEvery(Statements::drawCriterion("A"), xy, [&seen](const QVector<double>&) {
                                 if (++seen == 3)
                                     throw std::runtime_error("reader failed");
                             }));
    xs.clear();
    // After the reader threw on the third row, a new call reads A again from its first point.
    QVERIFY(s.findEvery(Statements::drawCriterion("A"), xy, collect));
    QCOMPARE(xs, a);
    QVERIFY(!s.findEvery(Statements::drawCriterion("C"), xy, collect));
    // findEvery does not move the current row, which is still A, the row where refresh put it.
    QCOMPARE(s.field(0).toString(), QString("A"));

    // Nothing of the process refers to the file once its collection is closed.
    const auto descriptors = [&c] {
        int n = 0;
        // Counts the entries in /proc/self/fd whose link resolves to the collection's canonical
        // path, which works on Linux only.
        const QString file = QFileInfo(c.path()).canonicalFilePath();
        const QDir fds("/proc/self/fd");
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            n += QFile::symLinkTarget(fds.filePath(fd)) == file;
        return n;
    };
    QVERIFY(descriptors() > 0);
    // The source is closed and its collection is closed too; only after both must no descriptor
    // point at the file.
    s.close();
    Database::close(c.path());
    QCOMPARE(descriptors(), 0);
}

void TestDataSource::namesGroupIgnoringCapitals()
{
    TestCollection c;
    c.addPoints("Non Documenté", {{0, 0}});
    c.addPoints("NON DOCUMENTÉ", {{1, 0}});
    c.addPoints("Élan", {{1, 0}});
    c.addPoints("élan", {{1, 0}});
    c.addPoints("abc", {{1, 0}});
    DataSource s("Data_Temp");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::profileNames());
    s.refresh();
    // Five names fold to three. The groups are ordered by folded name, and "élan" comes after "non
    // documenté" because its first UTF-8 byte is above 'n'. Which spelling a group shows is not
    // fixed, so only folded forms are compared.
    QCOMPARE(s.rowCount(), 3);
    QCOMPARE(s.value(0, 0).toString(), QString("abc"));
    QCOMPARE(s.value(1, 0).toString().toCaseFolded(), QString("non documenté"));
    QCOMPARE(s.value(2, 0).toString().toCaseFolded(), QString("élan"));
    // The whole list at once, as the windows that offer the collection's names read it.
    QCOMPARE(DataSource::profileNames(c.db()),
             (QStringList{s.value(0, 0).toString(), s.value(1, 0).toString(), s.value(2, 0).toString()}));
}

void TestDataSource::nameListAsGrouped_data()
{
    QTest::addColumn<int>("profiles");
    QTest::newRow("a few") << 5;
    QTest::newRow("more than read at once") << 700;
}

// The list of names read one index entry per name holds the names GROUP BY gives, in its order,
// whatever the spellings of a name and the order they were written in.
void TestDataSource::nameListAsGrouped()
{
    QFETCH(int, profiles);
    TestCollection c;
    const QStringList spellings = {"éole %1", "Éole %1", "ÉOLE %1", "naca %1", "NACA %1"};
    QList<QVariantList> rows;
    // Rows are written in descending order. The spelling is chosen by i % 5 and the number by i %
    // 97, so one number comes back in other spellings: i = 0 gives "éole 0" and i = 97 gives "ÉOLE
    // 0", which fold to the same name.
    for (int i = profiles - 1; i >= 0; --i)
        rows.append({spellings[i % spellings.size()].arg(i % 97)});
    addRows(c, "INSERT INTO PROFILES (Nom, X, Y, NomPlie) VALUES (?, 0, 0, ?)", rows);
    // The list must match GROUP BY NomPlie row for row, including the spelling it shows for each
    // group.
    QCOMPARE(namesListed(c.path()), c.column("SELECT Nom FROM PROFILES GROUP BY NomPlie"));
}

// Another program may write a name in bytes that are not UTF-8 ("Götti" in Latin-1): it reads with a
// replacement character, which sorts elsewhere than the stored bytes, so the walk from one name
// to the next must go on from the stored value itself. It ends, and lists each name once.
void TestDataSource::nameListPastTextNotUtf8()
{
    TestCollection c;
    c.addPoints("Aile", {{0, 0}});
    c.addPoints("Zoé", {{0, 0}});
    QSqlQuery q(c.db());
    // Both rows carry the same name and folded name as raw bytes cast to TEXT, so the list must
    // show them once.
    QVERIFY(q.exec("INSERT INTO PROFILES (Nom, X, Y, NomPlie) VALUES "
                   "(CAST(X'47F6747469' AS TEXT), 0, 0, CAST(X'67F6747469' AS TEXT)), "
                   "(CAST(X'47F6747469' AS TEXT), 1, 0, CAST(X'67F6747469' AS TEXT))"));
    // The name reads back with a replacement character, and the walk still ends with three names
    // in order.
    QCOMPARE(namesListed(c.path()), (QVariantList{"Aile", QString("G\uFFFDtti"), "Zoé"}));
    QCOMPARE(DataSource::profileNames(c.db()).size(), 3);
}

// An index that no longer holds what its table holds (damage that SQLite's own reading does not
// notice): the walk from name to name would go round for ever. It stops with the damage told.
void TestDataSource::nameListOverIndexNotItsTable()
{
    TestCollection c;
    for (const char* name : {"Aile", "Bord", "Cambre"})
        c.addPoints(name, {{0, 0}});
    // Closes the program's own connection before the raw connection rewrites the file.
    Database::close(c.path());
    // The index is said to be on another column while a name changes, then set back: its entry
    // for the changed row keeps the old name.
    const auto raw = [&c](const QStringList& statements) {
        {
            // The connection and its query live in an inner block, so they are gone before
            // removeDatabase releases the "raw" connection name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(c.path());
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const QString& statement : statements)
                QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    };
    const QString index = "UPDATE sqlite_master SET sql = replace(sql, '(%1,', '(%2,') WHERE name = 'PROFILES_NomPlie'";
    // writable_schema is set again each time, because every call to raw opens a new connection.
    raw({"PRAGMA writable_schema = ON", index.arg("NomPlie", "X")});
    // While the schema says the index is on X, this update leaves the index's entry for the
    // changed row at its old folded name.
    raw({"UPDATE PROFILES SET NomPlie = 'aile' WHERE NomPlie = 'cambre'"});
    raw({"PRAGMA writable_schema = ON", index.arg("X", "NomPlie")});
    QVERIFY_THROWS_EXCEPTION(CollectionDamaged, namesListed(c.path()));
    // Both the paged list and the whole-list read stop with CollectionDamaged instead of going
    // round without end.
    QVERIFY_THROWS_EXCEPTION(CollectionDamaged, DataSource::profileNames(Database::open(c.path())));
}

void TestDataSource::firstNameBeginningWith_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("capitals aside") << "c" << "CLARKY";
    QTest::newRow("accented capitals") << "ÉO" << "Éole";
    QTest::newRow("accented small letter") << "é" << "Éole";
    // Accents are not ignored: "eo" finds no name, even though "Éole" exists.
    QTest::newRow("the letter without its accent") << "eo" << "";
    // Of the two names that begin "sd70", SD7003 sorts first.
    QTest::newRow("second of two") << "sd70" << "SD7003";
    QTest::newRow("whole name") << "sd7037" << "SD7037";
    QTest::newRow("none") << "zz" << "";
    QTest::newRow("nothing typed") << "" << "";
}

void TestDataSource::firstNameBeginningWith()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    TestCollection c;
    for (const char* n : {"SD7037", "Éole", "SD7003", "CLARKY"})
        c.addPoints(QString::fromUtf8(n), {{0, 0}});
    DataSource s("Data_Temp");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::profileNames());
    s.refresh();
    QCOMPARE(s.firstNameBeginningWith(typed), name);
}

// A statement on one table keeps its rows' order and reads their values when asked, the first
// ones and the last alike.
void TestDataSource::rowsOfOneTableReadAsAsked()
{
    TestCollection c;
    QList<QVariantList> rows;
    // 37 and 700 share no factor, so (i * 37) % 700 gives each value from 0 to 699 exactly once.
    // Ordered by Epaisseur, row r therefore holds the value r, as checked below.
    for (int i = 0; i < 700; ++i)
        rows.append({QStringLiteral("P%1").arg(i), double((i * 37) % 700), i / 100.0});
    addRows(c, "INSERT INTO TYPE_PROFILS (Nom, Epaisseur, Czmax, NomPlie) VALUES (?, ?, ?, ?)", rows);
    const Statement statement = Statements::ranking(1);
    DataSource s("Data_Temp");
    s.setDatabaseName(c.path());
    s.setRecordSource(statement);
    s.refresh();
    QCOMPARE(s.rowCount(), 700);
    QCOMPARE(s.fieldName(1), QString("Epaisseur"));
    QVERIFY(s.isNumeric(1));
    const QVariantList names = c.column("SELECT Nom FROM TYPE_PROFILS ORDER BY Epaisseur");
    // The rows are asked for out of order, to check that any row can be read on demand, near the
    // start and near the end alike.
    for (const int row : {650, 0, 699, 300, 1}) {
        QCOMPARE(s.value(row, 0), names[row]);
        QCOMPARE(s.value(row, 1).toDouble(), double(row));
    }
    s.moveLast();
    QCOMPARE(s.field(0), names.last());
    // P1 has the value 37 in Epaisseur, since 1 * 37 % 700 is 37.
    QVERIFY(s.findFirst(Statements::searchCriterion("p1")));
    QCOMPARE(s.field(1).toDouble(), 37.0);
}

// Nothing written since the refresh, by the program or another, leaves the rows as read.
void TestDataSource::upToDateUntilWritten()
{
    TestCollection c;
    c.addCharacteristics("A");
    DataSource s("Data_Temp1");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::searchNames());
    // A source that has never been refreshed is not up to date.
    QVERIFY(!s.isUpToDate());
    s.refresh();
    QVERIFY(s.isUpToDate());
    c.addCharacteristics("B");
    QVERIFY(!s.isUpToDate());
    s.refresh();
    QVERIFY(s.isUpToDate());
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(c.path());
        QVERIFY(other.open());
        // The folded name is given by hand here, because this insert does not go through the
        // program's folding. A write from a second connection must also make the source stale.
        QVERIFY(QSqlQuery(other).exec("INSERT INTO TYPE_PROFILS (Nom, NomPlie) VALUES ('C', 'c')"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    QVERIFY(!s.isUpToDate());
    s.refresh();
    QCOMPARE(s.rowCount(), 3);
    QVERIFY(s.isUpToDate());
}

void TestDataSource::statementsMatchAccentedNames()
{
    TestCollection c;
    c.addProfile("Éole", {{0, 0}, {1, 0}});
    c.addProfile("Autre", {{0, 0}});
    DataSource s("s");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::allPoints());
    s.refresh();
    // "ÉOLE" matches "Éole" because case is ignored, and execute returns the number of rows
    // changed: both of its points.
    QCOMPARE(s.execute(Statements::renamePoints("ÉOLE 2", "ÉOLE")), 2);
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES WHERE Nom = 'ÉOLE 2'").toInt(), 2);
    s.execute(Statements::deletePoints("éole 2"));
    s.execute(Statements::deleteCharacteristics("éole"));
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES").toInt(), 1);
    QCOMPARE(c.column("SELECT Nom FROM TYPE_PROFILS"), QVariantList{"Autre"});
}

void TestDataSource::quoteInNameStaysInside()
{
    TestCollection c;
    c.addPoints("L'Oiseau", {{0, 0}, {1, 0}});
    c.addPoints("Autre", {{0, 0}});
    DataSource s("s");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::profilePoints("l'oiseau"));
    s.refresh();
    QCOMPARE(s.rowCount(), 2);
    // A name written to break out of its quotes deletes nothing else.
    s.execute(Statements::deletePoints("x') OR ('1'='1"));
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES").toInt(), 3);
    s.execute(Statements::deletePoints("L'OISEAU"));
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES").toInt(), 1);
}

void TestDataSource::editsStoredOnMove()
{
    TestCollection c;
    c.addCharacteristics("A", {{"Epaisseur", 12.0}, {"Commentaire", "vieux"}});
    c.addCharacteristics("B");
    DataSource s("Data_TypeProfil");
    FakeEditor thickness, comment;
    thickness.field = "Epaisseur";
    comment.field = "Commentaire";
    s.addEditor(&thickness);
    s.addEditor(&comment);
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::typeProfilTable());
    s.refresh();
    thickness.value = 8.5;
    thickness.pending = true;
    // A null QVariant of type QString, as an emptied box would give, stores NULL in the column.
    comment.value = QVariant(QMetaType(QMetaType::QString)); // an emptied box stores NULL
    comment.pending = true;
    QCOMPARE(c.scalar("SELECT Epaisseur FROM TYPE_PROFILS WHERE Nom = 'A'").toDouble(), 12.0);
    // Moving to B asks both editors for their values, and both are written to row A.
    s.findFirst(Statements::activationCriterion("B"));
    QCOMPARE(c.scalar("SELECT Epaisseur FROM TYPE_PROFILS WHERE Nom = 'A'").toDouble(), 8.5);
    QVERIFY(c.scalar("SELECT Commentaire FROM TYPE_PROFILS WHERE Nom = 'A'").isNull());
    // Closing stores too.
    thickness.value = 3.0;
    thickness.pending = true;
    // Closing also asks the editors; this time the value goes to row B, the current row.
    s.close();
    QCOMPARE(c.scalar("SELECT Epaisseur FROM TYPE_PROFILS WHERE Nom = 'B'").toDouble(), 3.0);
    // s is declared before the editors, so it outlives them; removing them here means s keeps no
    // pointer to editors that are about to be destroyed.
    s.removeEditor(&thickness);
    s.removeEditor(&comment);
}

void TestDataSource::refusedEditKeepsRow()
{
    TestCollection c;
    c.addCharacteristics("A", {{"Epaisseur", 12.0}});
    c.addCharacteristics("B");
    DataSource s("Data_TypeProfil");
    FakeEditor editor;
    editor.field = "Epaisseur";
    editor.pending = true;
    editor.refuse = true;
    s.addEditor(&editor);
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::typeProfilTable());
    s.refresh();
    try {
        s.moveNext();
        QFAIL("the move should be refused");
    } catch (const DbError& e) {
        // The move throws DbError marked as already reported, and the source stays on A.
        QVERIFY(e.alreadyReported());
    }
    QCOMPARE(s.field(0).toString(), QString("A"));
    // Closing is refused too while the editor still refuses, and the stored value stays at 12.
    QVERIFY_THROWS_EXCEPTION(DbError, s.close());
    QCOMPARE(c.scalar("SELECT Epaisseur FROM TYPE_PROFILS WHERE Nom = 'A'").toDouble(), 12.0);
    s.removeEditor(&editor);
}

void TestDataSource::editsOfDeletedRowAreDropped_data()
{
    QTest::addColumn<bool>("detached");
    QTest::newRow("row deleted behind the source") << false;
    QTest::newRow("source told its profile is gone") << true;
}

// Typed values of a deleted row are dropped, and said so: once the source is told, even a new
// row that takes the deleted one's rowid does not receive them.
void TestDataSource::editsOfDeletedRowAreDropped()
{
    QFETCH(bool, detached);
    TestCollection c;
    c.addCharacteristics("A", {{"Epaisseur", 12.0}});
    c.addCharacteristics("B", {{"Epaisseur", 9.0}});
    DataSource s("Data_TypeProfil");
    FakeEditor editor;
    editor.field = "alpha";
    s.addEditor(&editor);
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::typeProfilTable());
    s.refresh();
    s.moveLast();
    QSignalSpy dropped(&s, &DataSource::editsDiscarded);
    // The row the source stands on, B, is deleted through the source itself.
    s.execute(Statements::deleteCharacteristics("B"));
    if (detached) {
        s.detach();
        c.addCharacteristics("NEW"); // takes B's rowid
    }
    editor.value = 7.0;
    editor.pending = true;
    s.moveFirst();
    // The pending value is dropped rather than written: editsDiscarded is emitted once, no row
    // gets a value in alpha, and the move to A still happens.
    QCOMPARE(dropped.count(), 1);
    QVERIFY(c.scalar("SELECT count(*) FROM TYPE_PROFILS WHERE alpha IS NOT NULL").toInt() == 0);
    QCOMPARE(s.field(0).toString(), QString("A"));
    s.removeEditor(&editor);
}

void TestDataSource::snapshotWritesBack()
{
    TestCollection c;
    c.addPoints("A", {{0.1, 0.01}, {0.2, 0.02}});
    c.addPoints("B", {{0.1, 0.05}});
    DataSource s("Data_Edit");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::profilePoints("a"));
    s.refresh();
    QVERIFY(s.isUpdatable());
    QCOMPARE(s.rowCount(), 2);
    s.moveNext();
    // Field 2 is Y. Setting it changes the current row at once and is written back when the source
    // moves away, as checked below.
    s.setField(2, 0.07);
    QCOMPARE(s.field(2).toDouble(), 0.07);
    s.moveFirst();
    // Only A's second point changes; B's point keeps 0.05.
    QCOMPARE(c.column("SELECT Y FROM PROFILES ORDER BY cpteur"), (QVariantList{0.01, 0.07, 0.05}));
}

void TestDataSource::newRowComesLast()
{
    TestCollection c;
    c.addPoints("A", {{0.1, 0.01}});
    c.addPoints("B", {{0.1, 0.05}});
    // B held counter 2; deleting it leaves a gap that the new row must not fill.
    c.db().exec("DELETE FROM PROFILES WHERE Nom = 'B'");
    DataSource s("Data_Edit");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::profilePoints("A"));
    s.refresh();
    s.addNew();
    s.setField(0, "A");
    s.setField(1, 0.5);
    s.setField(2, 0.0);
    s.update();
    QCOMPARE(s.rowCount(), 2);
    // After update, the new row is the last row and the current one.
    QCOMPARE(s.currentIndex(), 1);
    // The counter never reuses the value of the deleted row.
    QCOMPARE(c.column("SELECT cpteur FROM PROFILES ORDER BY cpteur"), (QVariantList{1, 3}));
    s.refresh();
    s.moveLast();
    QCOMPARE(s.field(1).toDouble(), 0.5);
}

void TestDataSource::groupedRowsAreReadOnly()
{
    TestCollection c;
    c.addPoints("A", {{0, 0}});
    DataSource s("Data_Temp");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::profileNames());
    s.refresh();
    // Rows grouped by name cannot be written back, so setField throws.
    QVERIFY(!s.isUpdatable());
    QVERIFY_THROWS_EXCEPTION(DbError, s.setField(0, "B"));
}

void TestDataSource::missingFileFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Profils.mdb");
    DataSource s("s");
    s.setDatabaseName(path);
    s.setRecordSource(Statements::typeProfilTable());
    QVERIFY_THROWS_EXCEPTION(DbError, s.refresh());
    // A refresh on a missing file throws and does not create the file.
    QVERIFY(!QFileInfo::exists(path));
    // With no rows read, reading a field throws.
    QVERIFY_THROWS_EXCEPTION(DbError, s.field(0));
}

QTEST_GUILESS_MAIN(TestDataSource)
#include "tst_datasource.moc"
