#include "Database.h"
#include "DbError.h"
#include "Schema.h"
#include "TestCollection.h"

#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void columnsInOrder_data();
    void columnsInOrder();
    void pointsLookupUsesIndex();
    void missingFileIsNotCreated();
    void existingFileIsNotOverwritten();
    void stockShellReadsAndInserts();
    void accentedNamesFromShellAreFound();
    void starterCollection();
    void starterRefusesExisting();
};

void TestSchema::columnsInOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("PROFILES") << "PROFILES" << QStringList{"Nom", "X", "Y", "cpteur"};
    QTest::newRow("TYPE_PROFILS") << "TYPE_PROFILS"
                                  << QStringList{"Nom",       "Epaisseur", "Courbure", "alpha",      "Cm0",  "Czmax",
                                                 "Cz_a_fmax", "Cx_a_fmax", "Cxmin",    "Cz_a_Cxmin", "Fmax", "Commentaire"};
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

void TestSchema::pointsLookupUsesIndex()
{
    TestCollection c;
    QSqlQuery q(c.db());
    QVERIFY(q.exec("EXPLAIN QUERY PLAN SELECT * FROM PROFILES WHERE Nom = 'NACA 2412' ORDER BY cpteur"));
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + "\n";
    QVERIFY2(plan.contains("USING INDEX PROFILES_Nom") || plan.contains("USING COVERING INDEX PROFILES_Nom"),
             qPrintable(plan));
    QVERIFY2(!plan.contains("USE TEMP B-TREE"), qPrintable(plan));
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

// The shell indexes names by its own NOCASE; the program rebuilds the name indexes when it
// opens the file, so names with accented letters typed in the shell are found.
void TestSchema::accentedNamesFromShellAreFound()
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty())
        QSKIP("the sqlite3 shell is not installed");
    TestCollection c;
    c.addProfile("Zagi", diamond());
    c.addProfile("Non Documenté", diamond());
    Database::close(c.path());
    QProcess p;
    p.start(shell, {c.path(), "INSERT INTO PROFILES (Nom, X, Y) VALUES ('Éole', 0, 0), ('àbc', 0, 0), ('ÀBC', 1, 0);"
                              "INSERT INTO TYPE_PROFILS (Nom) VALUES ('Éole');"});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES WHERE Nom = 'ÉOLE'").toInt(), 1);
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES WHERE Nom = 'àbc'").toInt(), 2);
    QCOMPARE(c.scalar("SELECT count(*) FROM TYPE_PROFILS WHERE Nom = 'éole'").toInt(), 1);
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES WHERE Nom = 'NON DOCUMENTÉ'").toInt(), diamond().size());
    QCOMPARE(c.scalar("PRAGMA integrity_check").toString(), QString("ok"));
}

void TestSchema::starterCollection()
{
    QTemporaryDir dir;
    QProcess p;
    p.start(PROFILS_CLI, {"new", dir.path()});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QSqlDatabase db = Database::open(dir.filePath("Profils.mdb"));
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT Nom, Epaisseur, Courbure, alpha, Czmax, Commentaire FROM TYPE_PROFILS"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("NACA 2412"));
    // Measured as an import measures them: percent of the chord, two decimals.
    for (const auto& [value, designed] : {std::pair{q.value(1).toDouble(), 12.0}, std::pair{q.value(2).toDouble(), 2.0}}) {
        QCOMPARE(value, std::round(value * 100) / 100);
        QVERIFY2(std::abs(value - designed) < 0.05, qPrintable(QString::number(value)));
    }
    QVERIFY(q.value(3).isNull());
    QVERIFY(q.value(4).isNull());
    QVERIFY(q.value(5).toString().contains("NACA Report 824"));
    QStringList names;
    do {
        names.append(q.value(0).toString());
    } while (q.next());
    for (const char* name : {"NACA 0006", "NACA 0012", "NACA 0021", "NACA 2408", "NACA 2415", "NACA 4412",
                             "NACA 4415", "NACA 6409", "NACA 23012", "Non Documenté"})
        QVERIFY2(names.contains(name), name);

    // Each section in Selig order: from the trailing edge over the nose and back.
    QVERIFY(q.exec("SELECT Nom, count(*) FROM PROFILES GROUP BY Nom"));
    int profiles = 0;
    while (q.next()) {
        ++profiles;
        QVERIFY2(q.value(1).toInt() >= 60 && q.value(1).toInt() <= 80, qPrintable(q.value(0).toString()));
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
