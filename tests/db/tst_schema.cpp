#include "Database.h"
#include "DbError.h"
#include "PointEdits.h"
#include "ProfileStore.h"
#include "Schema.h"
#include "Statements.h"
#include "TestCollection.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>

namespace {

// Runs SQL in the stock sqlite3 shell; its output, and a failure for anything on stderr.
QString runShell(const QString& path, const QString& sql)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable("sqlite3"), {path, sql});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        qWarning("sqlite3 failed: %s", p.readAllStandardError().constData());
    const QByteArray err = p.readAllStandardError();
    if (!err.isEmpty())
        return QStringLiteral("sqlite3: ") + QString::fromUtf8(err);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void columnsInOrder_data();
    void columnsInOrder();
    void pointsLookupUsesIndex_data();
    void pointsLookupUsesIndex();
    void missingFileIsNotCreated();
    void existingFileIsNotOverwritten();
    void stockShellReadsAndInserts();
    void programAndShellAgree();
    void olderCollectionCompleted();
    void starterCollection();
    void starterRefusesExisting();
};

void TestSchema::columnsInOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // The documented columns, then the program's folded copy of the name.
    QTest::newRow("PROFILES") << "PROFILES" << QStringList{"Nom", "X", "Y", "cpteur", "NomPlie"};
    QTest::newRow("TYPE_PROFILS") << "TYPE_PROFILS"
                                  << QStringList{"Nom",       "Epaisseur", "Courbure", "alpha",      "Cm0",  "Czmax",
                                                 "Cz_a_fmax", "Cx_a_fmax", "Cxmin",    "Cz_a_Cxmin", "Fmax", "Commentaire",
                                                 "NomPlie"};
}

void TestSchema::columnsInOrder()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestCollection c;
    QStringList names;
    for (const QVariant& v : c.column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
        names.append(v.toString());
    QCOMPARE(names, columns);
}

void TestSchema::pointsLookupUsesIndex_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("index");
    QTest::newRow("points") << Statements::pointsOfProfile() << "PROFILES_NomPlie";
    QTest::newRow("grid") << Statements::profilePoints("Éole").sql << "PROFILES_NomPlie";
    QTest::newRow("delete") << Statements::deletePoints("Éole").sql << "PROFILES_NomPlie";
    QTest::newRow("exists") << Statements::profileExists() << "TYPE_PROFILS_NomPlie";
    QTest::newRow("padded") << Statements::paddedNameExists() << "TYPE_PROFILS_NomPlie";
    QTest::newRow("names") << Statements::nextName() << "PROFILES_NomPlie";
    QTest::newRow("found by name") << "SELECT rowid, * FROM PROFILES WHERE NomPlie = ? ORDER BY rowid ASC LIMIT 1"
                                   << "PROFILES_NomPlie";
    QTest::newRow("characteristics by name")
        << "SELECT rowid, * FROM TYPE_PROFILS WHERE NomPlie = ? ORDER BY rowid ASC LIMIT 1" << "TYPE_PROFILS_NomPlie";
}

// Every lookup of a name goes through an index, whatever the size of the collection.
void TestSchema::pointsLookupUsesIndex()
{
    QFETCH(QString, statement);
    QFETCH(QString, index);
    TestCollection c;
    QSqlQuery q(c.db());
    QVERIFY(q.exec("EXPLAIN QUERY PLAN " + QString(statement).replace("?", "'x'")));
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + "\n";
    QVERIFY2(plan.contains(QRegularExpression("INDEX " + index + "\\b")), qPrintable(plan));
    QVERIFY2(!plan.contains(QRegularExpression("SCAN (PROFILES|TYPE_PROFILS)$", QRegularExpression::MultilineOption)),
             qPrintable(plan));
}

void TestSchema::missingFileIsNotCreated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Profils.mdb");
    QVERIFY_THROWS_EXCEPTION(DbError, Database::open(path));
    QVERIFY(!QFileInfo::exists(path));
}

void TestSchema::existingFileIsNotOverwritten()
{
    TestCollection c;
    c.addCharacteristics("A");
    Database::close(c.path());
    QVERIFY_THROWS_EXCEPTION(DbError, Schema::createFile(c.path()));
    QCOMPARE(c.column("SELECT Nom FROM TYPE_PROFILS"), QVariantList{"A"});
}

void TestSchema::stockShellReadsAndInserts()
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty())
        QSKIP("the sqlite3 shell is not installed");
    TestCollection c;
    c.addProfile("NACA 0012", diamond());
    Database::close(c.path());
    QProcess p;
    p.start(shell, {c.path(), "INSERT INTO PROFILES (Nom, X, Y) VALUES ('SHELL', 0.5, 0.1);"
                              "INSERT INTO TYPE_PROFILS (Nom, Epaisseur) VALUES ('SHELL', 10);"
                              "SELECT count(*) FROM PROFILES WHERE Nom = 'naca 0012';"
                              "SELECT Nom, Epaisseur FROM TYPE_PROFILS ORDER BY Nom;"});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QString("9\nNACA 0012|\nSHELL|10.0\n"));
    QCOMPARE(c.scalar("SELECT max(cpteur) FROM PROFILES").toInt(), 10);
}

// The program and the stock shell write in turn, with names that differ only by accented
// capitals: the shell finds every index in order and its own NOCASE comparisons right, and the
// program finds the names the shell wrote, whatever their capitals.
void TestSchema::programAndShellAgree()
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty())
        QSKIP("the sqlite3 shell is not installed");
    TestCollection c;
    c.addProfile("Non Documenté", diamond());
    ProfileStore::store(c.db(), {"éclair", diamond(0.1), 10, 0, {}}, ProfileStore::IfTaken::Refuse);
    ProfileStore::store(c.db(), {"Zagi", diamond(0.2), 20, 0, {}}, ProfileStore::IfTaken::Refuse);
    Database::close(c.path());

    QCOMPARE(runShell(c.path(), "INSERT INTO PROFILES (Nom, X, Y) VALUES ('Éclair', 0, 0), ('ÉOLE', 0, 0), "
                                "('éole', 1, 0), ('Àbc', 0.5, 0.5);"
                                "INSERT INTO TYPE_PROFILS (Nom) VALUES ('ÉOLE');"
                                "UPDATE PROFILES SET Nom = 'ZÉBRE' WHERE Nom = 'zagi';"
                                "UPDATE TYPE_PROFILS SET Nom = 'ZÉBRE' WHERE Nom = 'ZAGI';"
                                "PRAGMA integrity_check;"
                                "SELECT count(*) FROM PROFILES WHERE Nom = 'ÉCLAIR';"
                                "SELECT count(*) FROM PROFILES WHERE Nom = 'éclair';"
                                "SELECT count(*) FROM PROFILES WHERE Nom = 'NON DOCUMENTé';"),
             QString("ok\n1\n%1\n%2\n").arg(diamond().size()).arg(diamond().size()));

    // Opened again, the program gives the shell's names their folded copy: one profile per
    // folded name, found whatever its capitals.
    QCOMPARE(PointEdits::storedPoints(c.db(), "ÀBC"), QVector<QPointF>{QPointF(0.5, 0.5)});
    QCOMPARE(PointEdits::storedPoints(c.db(), "Éole").size(), 2);
    QCOMPARE(PointEdits::storedPoints(c.db(), "ÉCLAIR").size(), diamond().size() + 1);
    QCOMPARE(PointEdits::storedPoints(c.db(), "zébre"), diamond(0.2));
    QVERIFY(!ProfileStore::exists(c.db(), "Zagi"));
    QVERIFY(ProfileStore::exists(c.db(), "non documenté"));
    ProfileStore::rename(c.db(), "zébre", "ÂNE");
    ProfileStore::copy(c.db(), "ÂNE", "âne bis");
    ProfileStore::remove(c.db(), "àbc");
    QCOMPARE(c.scalar("PRAGMA integrity_check").toString(), QString("ok"));
    Database::close(c.path());

    QCOMPARE(runShell(c.path(), "INSERT INTO PROFILES (Nom, X, Y) VALUES ('Ôde', 0, 0);"
                                "PRAGMA integrity_check;"
                                "SELECT count(*) FROM PROFILES WHERE Nom = 'Âne';"
                                "SELECT count(*) FROM PROFILES WHERE Nom = 'ÂNE BIS';"
                                "SELECT count(*) FROM PROFILES WHERE Nom = 'âNE BIS';"
                                "SELECT count(*) FROM PROFILES WHERE Nom = 'àbc';"),
             QString("ok\n%1\n0\n%1\n0\n").arg(diamond().size()));
    QCOMPARE(PointEdits::storedPoints(c.db(), "ôDE").size(), 1);
}

// A collection written by an older version has no folded copy, and NOCASE indexes built with
// that version's own comparison: opened writable, it gets the copy, and the shell then finds
// every index in order.
void TestSchema::olderCollectionCompleted()
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty())
        QSKIP("the sqlite3 shell is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath("Profils.mdb");
    QCOMPARE(runShell(path, "CREATE TABLE PROFILES (Nom TEXT COLLATE NOCASE NOT NULL, X REAL, Y REAL, "
                            "cpteur INTEGER PRIMARY KEY AUTOINCREMENT);"
                            "CREATE TABLE TYPE_PROFILS (Nom TEXT COLLATE NOCASE NOT NULL, Epaisseur REAL, Courbure REAL, "
                            "alpha REAL, Cm0 REAL, Czmax REAL, Cz_a_fmax REAL, Cx_a_fmax REAL, Cxmin REAL, "
                            "Cz_a_Cxmin REAL, Fmax REAL, Commentaire TEXT);"
                            "INSERT INTO PROFILES (Nom, X, Y) VALUES ('Éole', 0, 0), ('éa', 0, 0), ('Éb', 1, 1);"
                            "INSERT INTO TYPE_PROFILS (Nom) VALUES ('Éole');"
                            "CREATE INDEX PROFILES_Nom ON PROFILES (Nom);"),
             QString());
    QVERIFY(ProfileStore::exists(Database::open(path), "ÉOLE"));
    QCOMPARE(PointEdits::storedPoints(Database::open(path), "ÉA"), QVector<QPointF>{QPointF(0, 0)});
    Database::close(path);
    QCOMPARE(runShell(path, "PRAGMA integrity_check; SELECT count(*) FROM PROFILES WHERE NomPlie IS NULL;"),
             QString("ok\n0\n"));
}

void TestSchema::starterCollection()
{
    QTemporaryDir dir;
    QProcess p;
    p.start(PROFILS_CLI, {"new", dir.path()});
    // It stores some 1,650 sections: about 2 s optimised, but several times that in a sanitized
    // build beside other tests, so the wait is generous.
    QVERIFY(p.waitForFinished(300000));
    QCOMPARE(p.exitCode(), 0);
    QSqlDatabase db = Database::open(dir.filePath("Profils.mdb"));
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT Nom, Epaisseur, Courbure, alpha, Czmax, Commentaire FROM TYPE_PROFILS"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("NACA 2412"));
    // Measured as an import measures them, as XFoil does: percent of the chord, two decimals.
    // XFoil on these 69 points: Max thickness 0.119916, Max camber 0.019116, Chord 1.00007. The
    // camber is measured from the chord line, which starts at the nose, a little above the mean
    // line's origin: 1.91 %, not the designation's 2 %.
    QCOMPARE(q.value(1).toDouble(), 11.99);
    QCOMPARE(q.value(2).toDouble(), 1.91);
    // Its shipped polar at Re 200 000: zero lift near -2°, as the thin-aerofoil theory gives for
    // 2 % camber at 40 %, and a Czmax of about 1.3.
    QVERIFY(!q.value(3).isNull());
    QVERIFY2(q.value(3).toDouble() > -2.5 && q.value(3).toDouble() < -1.8, qPrintable(q.value(3).toString()));
    QVERIFY2(q.value(4).toDouble() > 1.1 && q.value(4).toDouble() < 1.5, qPrintable(q.value(4).toString()));
    QVERIFY(q.value(5).toString().contains("NACA Report 824"));
    QStringList names;
    do {
        names.append(q.value(0).toString());
    } while (q.next());
    // The computed sections, the reserved profile, and the sections shipped in data/uiuc under the
    // names of their files, but those data/LEFT-OUT.md lists.
    for (const char* name : {"NACA 0006", "NACA 0012", "NACA 0021", "NACA 2408", "NACA 2415", "NACA 4412",
                             "NACA 4415", "NACA 6409", "NACA 23012", "Non Documenté", "CLARKY", "RG15", "SD7037",
                             "E387", "S1223", "AG35", "MH32", "NACA2412"})
        QVERIFY2(names.contains(name), name);
    QVERIFY(!names.contains("UA79SFM"));
    QCOMPARE(names.size(), 24 + 1632 - 2);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

    // Each computed section in Selig order: from the trailing edge over the nose and back.
    QVERIFY(q.exec("SELECT Nom, count(*) FROM PROFILES GROUP BY Nom"));
    int profiles = 0;
    while (q.next()) {
        ++profiles;
        if (q.value(0).toString().startsWith("NACA ") || q.value(0).toString() == "Non Documenté")
            QVERIFY2(q.value(1).toInt() == 69, qPrintable(q.value(0).toString()));
    }
    QCOMPARE(profiles, names.size());
    QVERIFY(q.exec("SELECT X, Y FROM PROFILES WHERE Nom = 'NACA 0012' ORDER BY cpteur"));
    QList<QPointF> points;
    while (q.next())
        points.append({q.value(0).toDouble(), q.value(1).toDouble()});
    QVERIFY(qAbs(points.first().x() - 1) < 1e-9 && points.first().y() > 0);
    QVERIFY(qAbs(points.last().x() - 1) < 1e-9 && points.last().y() < 0);
    QCOMPARE(points[points.size() / 2], QPointF(0, 0));
    Database::close(dir.filePath("Profils.mdb"));
}

void TestSchema::starterRefusesExisting()
{
    TestCollection c;
    c.addCharacteristics("MINE");
    Database::close(c.path());
    QProcess p;
    p.start(PROFILS_CLI, {"new", c.folder()});
    QVERIFY(p.waitForFinished(30000));
    QVERIFY(p.exitCode() != 0);
    QCOMPARE(c.column("SELECT Nom FROM TYPE_PROFILS"), QVariantList{"MINE"});
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
