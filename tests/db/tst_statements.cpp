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
    void search_data();
    void search();
    void criteria_data();
    void criteria();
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
                                 << "DELETE FROM PROFILES WHERE (((PROFILES.NomPlie) = 'a'));";
    QTest::newRow("not null") << "From TYPE_PROFILS  WHERE TYPE_PROFILS.Czmax<>NULL  AND x"
                              << "From TYPE_PROFILS  WHERE TYPE_PROFILS.Czmax IS NOT NULL  AND x";
    QTest::newRow("qualified set") << "UPDATE PROFILES SET PROFILES.Nom = 'B' WHERE (((PROFILES.Nom)='A'));"
                                   << "UPDATE PROFILES SET Nom = 'B', NomPlie = 'b' WHERE (((PROFILES.NomPlie) = 'a'));";
    QTest::newRow("accented capitals folded")
        << "SELECT PROFILES.Nom,PROFILES.X, PROFILES.Y From PROFILES Where (((PROFILES.Nom) = 'ÉOLE Ñ')) ORDER BY PROFILES.cpteur;"
        << "SELECT PROFILES.Nom,PROFILES.X, PROFILES.Y From PROFILES Where (((PROFILES.NomPlie) = 'éole ñ')) ORDER BY PROFILES.cpteur;";
    QTest::newRow("quoted text untouched")
        << "Delete * From PROFILES WHERE (((PROFILES.Nom)='delete * from x<>null set t.c ='));"
        << "DELETE FROM PROFILES WHERE (((PROFILES.NomPlie) = 'delete * from x<>null set t.c ='));";
    QTest::newRow("doubled quote stays inside")
        << "Delete * From PROFILES WHERE (((PROFILES.Nom)='L''A<>NULL'));"
        << "DELETE FROM PROFILES WHERE (((PROFILES.NomPlie) = 'l''a<>null'));";
    QTest::newRow("comparison inside a name")
        << "Delete * From PROFILES WHERE (((PROFILES.Nom)='X'')) OR ((PROFILES.Nom)=''Y'));"
        << "DELETE FROM PROFILES WHERE (((PROFILES.NomPlie) = 'x'')) or ((profiles.nom)=''y'));";
    QTest::newRow("names grouped folded") << "SELECT PROFILES.Nom From PROFILES GROUP BY PROFILES.Nom;"
                                          << "SELECT PROFILES.Nom From PROFILES GROUP BY PROFILES.NomPlie;";
    QTest::newRow("names ordered folded") << "From TYPE_PROFILS ORDER BY TYPE_PROFILS.Nom;"
                                          << "From TYPE_PROFILS ORDER BY TYPE_PROFILS.NomPlie;";
    QTest::newRow("plain select") << "SELECT * from PROFILES ;" << "SELECT * from PROFILES ;";
}

void TestStatements::toSqlite()
{
    QFETCH(QString, access);
    QFETCH(QString, sqlite);
    QCOMPARE(Statements::toSqlite(access), sqlite);
}

void TestStatements::search_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0 Nom") << 0
        << "SELECT TYPE_PROFILS.Nom, TYPE_PROFILS.Epaisseur, TYPE_PROFILS.Courbure, TYPE_PROFILS.alpha, "
           "TYPE_PROFILS.Cm0, TYPE_PROFILS.Czmax, TYPE_PROFILS.Cz_a_fmax, TYPE_PROFILS.Cx_a_fmax, TYPE_PROFILS.Cxmin, "
           "TYPE_PROFILS.Cz_a_Cxmin, TYPE_PROFILS.Fmax From TYPE_PROFILS ORDER BY TYPE_PROFILS.Nom;";
    QTest::newRow("1 Epaisseur, one space before WHERE") << 1
        << "SELECT TYPE_PROFILS.Nom, TYPE_PROFILS.Epaisseur, TYPE_PROFILS.Courbure, TYPE_PROFILS.alpha, "
           "TYPE_PROFILS.Cm0, TYPE_PROFILS.Czmax, TYPE_PROFILS.Cz_a_fmax, TYPE_PROFILS.Cx_a_fmax, TYPE_PROFILS.Cxmin, "
           "TYPE_PROFILS.Cz_a_Cxmin, TYPE_PROFILS.Fmax From TYPE_PROFILS WHERE TYPE_PROFILS.Epaisseur<>NULL "
           "ORDER BY TYPE_PROFILS.Epaisseur;";
    QTest::newRow("2 Cz max") << 2
        << "SELECT TYPE_PROFILS.Nom, TYPE_PROFILS.Czmax, TYPE_PROFILS.Epaisseur, TYPE_PROFILS.Courbure, "
           "TYPE_PROFILS.alpha, TYPE_PROFILS.Cm0, TYPE_PROFILS.Cz_a_fmax, TYPE_PROFILS.Cx_a_fmax, TYPE_PROFILS.Cxmin, "
           "TYPE_PROFILS.Cz_a_Cxmin, TYPE_PROFILS.Fmax From TYPE_PROFILS  WHERE TYPE_PROFILS.Czmax<>NULL "
           "ORDER BY TYPE_PROFILS.Czmax;";
    QTest::newRow("3 Finesse max") << 3
        << "SELECT TYPE_PROFILS.Nom, TYPE_PROFILS.Fmax, TYPE_PROFILS.Epaisseur, TYPE_PROFILS.Courbure, "
           "TYPE_PROFILS.alpha, TYPE_PROFILS.Cm0, TYPE_PROFILS.Czmax, TYPE_PROFILS.Cz_a_fmax, TYPE_PROFILS.Cx_a_fmax, "
           "TYPE_PROFILS.Cxmin, TYPE_PROFILS.Cz_a_Cxmin From TYPE_PROFILS  WHERE TYPE_PROFILS.Fmax<>NULL "
           "ORDER BY TYPE_PROFILS.Fmax;";
    QTest::newRow("4 Cx min") << 4
        << "SELECT TYPE_PROFILS.Nom, TYPE_PROFILS.Cxmin, TYPE_PROFILS.Epaisseur, TYPE_PROFILS.Courbure, "
           "TYPE_PROFILS.alpha, TYPE_PROFILS.Cm0, TYPE_PROFILS.Czmax, TYPE_PROFILS.Cz_a_fmax, TYPE_PROFILS.Cx_a_fmax, "
           "TYPE_PROFILS.Cz_a_Cxmin, TYPE_PROFILS.Fmax From TYPE_PROFILS  WHERE TYPE_PROFILS.Cxmin<>NULL "
           "ORDER BY TYPE_PROFILS.Cxmin;";
    QTest::newRow("5 Cm0") << 5
        << "SELECT TYPE_PROFILS.Nom, TYPE_PROFILS.Cm0, TYPE_PROFILS.Epaisseur, TYPE_PROFILS.Courbure, "
           "TYPE_PROFILS.alpha, TYPE_PROFILS.Czmax, TYPE_PROFILS.Cz_a_fmax, TYPE_PROFILS.Cx_a_fmax, TYPE_PROFILS.Cxmin, "
           "TYPE_PROFILS.Cz_a_Cxmin, TYPE_PROFILS.Fmax From TYPE_PROFILS  WHERE TYPE_PROFILS.Cm0<>NULL "
           "ORDER BY TYPE_PROFILS.Cm0;";
    QTest::newRow("out of range") << 6 << "";
}

void TestStatements::search()
{
    QFETCH(int, option);
    QFETCH(QString, expected);
    QCOMPARE(Statements::searchSelect(option) + Statements::searchFrom(option) + Statements::searchOrderBy(option),
             expected);
    QCOMPARE(Statements::holdsWhere(Statements::searchSelect(option) + Statements::searchFrom(option)),
             option >= 1 && option <= 5);
}

void TestStatements::criteria_data()
{
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QString>("expected");

    QTest::newRow("thickness, first") << Statements::thicknessClause(false, "10", "14")
                                      << " WHERE (((TYPE_PROFILS.Epaisseur)>10 And (TYPE_PROFILS.Epaisseur)<14)) ";
    QTest::newRow("thickness, after") << Statements::thicknessClause(true, "9.5", "12.25")
                                      << " AND (((TYPE_PROFILS.Epaisseur)>9.5 And (TYPE_PROFILS.Epaisseur)<12.25)) ";
    QTest::newRow("lift, first") << Statements::liftClause(false, "1.2") << " WHERE (((TYPE_PROFILS.Czmax)>1.2))";
    QTest::newRow("lift, after") << Statements::liftClause(true, "-0.5") << " AND (((TYPE_PROFILS.Czmax)>-0.5))";
    QTest::newRow("drag, first") << Statements::dragClause(false, "80") << " WHERE (((TYPE_PROFILS.Cxmin)<80))";
    QTest::newRow("drag, after") << Statements::dragClause(true, "1e+20") << " AND (((TYPE_PROFILS.Cxmin)<1e+20))";
    // The criteria join the ranking statement as they are; the ORDER BY follows without a space.
    QTest::newRow("worked example 1")
        << Statements::searchSelect(0) + Statements::searchFrom(0) + Statements::thicknessClause(false, "10", "14") +
               Statements::liftClause(true, "1.2") + Statements::dragClause(true, "80") + Statements::searchOrderBy(0)
        << "SELECT TYPE_PROFILS.Nom, TYPE_PROFILS.Epaisseur, TYPE_PROFILS.Courbure, TYPE_PROFILS.alpha, "
           "TYPE_PROFILS.Cm0, TYPE_PROFILS.Czmax, TYPE_PROFILS.Cz_a_fmax, TYPE_PROFILS.Cx_a_fmax, TYPE_PROFILS.Cxmin, "
           "TYPE_PROFILS.Cz_a_Cxmin, TYPE_PROFILS.Fmax From TYPE_PROFILS  WHERE (((TYPE_PROFILS.Epaisseur)>10 And "
           "(TYPE_PROFILS.Epaisseur)<14))  AND (((TYPE_PROFILS.Czmax)>1.2)) AND (((TYPE_PROFILS.Cxmin)<80))"
           "ORDER BY TYPE_PROFILS.Nom;";
    QTest::newRow("worked example 2")
        << Statements::searchSelect(2) + Statements::searchFrom(2) + Statements::liftClause(true, "1.2") +
               Statements::searchOrderBy(2)
        << "SELECT TYPE_PROFILS.Nom, TYPE_PROFILS.Czmax, TYPE_PROFILS.Epaisseur, TYPE_PROFILS.Courbure, "
           "TYPE_PROFILS.alpha, TYPE_PROFILS.Cm0, TYPE_PROFILS.Cz_a_fmax, TYPE_PROFILS.Cx_a_fmax, TYPE_PROFILS.Cxmin, "
           "TYPE_PROFILS.Cz_a_Cxmin, TYPE_PROFILS.Fmax From TYPE_PROFILS  WHERE TYPE_PROFILS.Czmax<>NULL  AND "
           "(((TYPE_PROFILS.Czmax)>1.2))ORDER BY TYPE_PROFILS.Czmax;";
}

void TestStatements::criteria()
{
    QFETCH(QString, clause);
    QFETCH(QString, expected);
    QCOMPARE(clause, expected);
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
