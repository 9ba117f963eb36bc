#include "Statements.h"

#include <QtTest>

class TestStatements : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void toSqlite_data();
    void toSqlite();
};

void TestStatements::texts_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1 all points") << Statements::allPoints() << "SELECT * from PROFILES ;";
    QTest::newRow("2 names") << Statements::profileNames()
                             << "SELECT PROFILES.Nom From PROFILES GROUP BY PROFILES.Nom;";
    QTest::newRow("3 characteristics") << Statements::typeProfilTable() << "TYPE_PROFILS";
    QTest::newRow("4 points of a profile")
        << Statements::profilePoints(" NACA 2412 ")
        << "SELECT PROFILES.Nom,PROFILES.X, PROFILES.Y From PROFILES Where (((PROFILES.Nom) = ' NACA 2412 ')) "
           "ORDER BY PROFILES.cpteur;";
    QTest::newRow("5 activation, name as it stands") << Statements::activationCriterion(" E205 ") << "Nom =' E205 '";
    QTest::newRow("6 drawing, name trimmed") << Statements::drawCriterion("  E205  ") << "Nom = 'E205'";
    QTest::newRow("7 delete points") << Statements::deletePoints("E205")
                                     << "Delete * From PROFILES WHERE (((PROFILES.Nom)='E205'));";
    QTest::newRow("8 delete characteristics")
        << Statements::deleteCharacteristics("E205")
        << "Delete * From TYPE_PROFILS WHERE (((TYPE_PROFILS.Nom)='E205'));";
    QTest::newRow("9 rename") << Statements::renamePoints("NOUVEAU", "ANCIEN")
                              << "UPDATE PROFILES SET PROFILES.Nom = 'NOUVEAU' WHERE (((PROFILES.Nom)='ANCIEN'));";
    QTest::newRow("12 search names") << Statements::searchNames()
                                     << "SELECT TYPE_PROFILS.Nom From TYPE_PROFILS ORDER BY TYPE_PROFILS.Nom;";
    QTest::newRow("13 search criterion") << Statements::searchCriterion("MH 32 ") << "Nom ='MH 32 '";

    // A quote inside a name is doubled: the name stays one literal.
    QTest::newRow("quote in 4") << Statements::profilePoints("L'OISEAU")
                                << "SELECT PROFILES.Nom,PROFILES.X, PROFILES.Y From PROFILES Where "
                                   "(((PROFILES.Nom) = 'L''OISEAU')) ORDER BY PROFILES.cpteur;";
    QTest::newRow("quote in 6") << Statements::drawCriterion("x' OR '1'='1") << "Nom = 'x'' OR ''1''=''1'";
    QTest::newRow("quote in 7") << Statements::deletePoints("A'B")
                                << "Delete * From PROFILES WHERE (((PROFILES.Nom)='A''B'));";
    QTest::newRow("quote in 9") << Statements::renamePoints("D'ARC", "L'AN")
                                << "UPDATE PROFILES SET PROFILES.Nom = 'D''ARC' WHERE (((PROFILES.Nom)='L''AN'));";
}

void TestStatements::texts()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

void TestStatements::toSqlite_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("sqlite");

    QTest::newRow("delete star") << "Delete * From PROFILES WHERE (((PROFILES.Nom)='A'));"
                                 << "DELETE FROM PROFILES WHERE (((PROFILES.Nom)='A'));";
    QTest::newRow("not null") << "From TYPE_PROFILS  WHERE TYPE_PROFILS.Czmax<>NULL  AND x"
                              << "From TYPE_PROFILS  WHERE TYPE_PROFILS.Czmax IS NOT NULL  AND x";
    QTest::newRow("qualified set") << "UPDATE PROFILES SET PROFILES.Nom = 'B' WHERE (((PROFILES.Nom)='A'));"
                                   << "UPDATE PROFILES SET Nom = 'B' WHERE (((PROFILES.Nom)='A'));";
    QTest::newRow("quoted text untouched")
        << "Delete * From PROFILES WHERE (((PROFILES.Nom)='Delete * From X<>NULL SET T.c ='));"
        << "DELETE FROM PROFILES WHERE (((PROFILES.Nom)='Delete * From X<>NULL SET T.c ='));";
    QTest::newRow("doubled quote stays inside")
        << "Delete * From PROFILES WHERE (((PROFILES.Nom)='L''A<>NULL'));"
        << "DELETE FROM PROFILES WHERE (((PROFILES.Nom)='L''A<>NULL'));";
    QTest::newRow("plain select") << "SELECT * from PROFILES ;" << "SELECT * from PROFILES ;";
}

void TestStatements::toSqlite()
{
    QFETCH(QString, access);
    QFETCH(QString, sqlite);
    QCOMPARE(Statements::toSqlite(access), sqlite);
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
