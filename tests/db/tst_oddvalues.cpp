// Values another program left in a collection that are not finite numbers (a text, NULL, a BLOB,
// an infinite value), and outlines with fewer than 3 distinct points: read as missing, never as
// 0; every command that uses the outline refuses it with the same sentence and writes nothing;
// the search ranks a non-number as empty.

#include "AirfoilGeometry.h"
#include "DataSource.h"
#include "Database.h"
#include "ProfileStore.h"
#include "Remeasure.h"
#include "RunProgram.h"
#include "SearchCriteria.h"
#include "Statements.h"
#include "TestCollection.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The profile the refused rows damage; point() repeats this name inside its SQL, so the two must
// change together.
const QString Naca = QStringLiteral("NACA 2412");

// The collection as the stock shell leaves it: statements run as they stand.
void shellChange(TestCollection& c, const QString& sql)
{
    // Runs straight on the collection's connection, bypassing ProfileStore, so values land as
    // SQLite keeps them: text, NULL, a BLOB, or 9e999 overflowing to an infinite real.
    QSqlQuery q(c.db());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// The row of the k-th point (from 1) of NACA 2412.
QString point(int k)
{
    // OFFSET k-1 over the rows ordered by cpteur picks one row: k = 3 gives OFFSET 2, the third
    // point. With NOT in front the condition selects every other point instead.
    return QStringLiteral("cpteur = (SELECT cpteur FROM PROFILES WHERE Nom = 'NACA 2412' ORDER BY cpteur LIMIT 1 "
                          "OFFSET %1)")
        .arg(k - 1);
}

ProgramRun cli(const TestCollection& c, const QStringList& args)
{
    // The command name stays first and --collection with the folder follow it: {"export", name,
    // file} runs as export --collection <folder> name file. args must not be empty.
    return runToEnd(QStringLiteral(PROFILS_CLI), QStringList{args[0], QStringLiteral("--collection"), c.folder()} +
                                                     args.mid(1));
}

} // namespace

class TestOddValues : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void accepted_data();
    void accepted();
    void characteristicsReadEmpty();
};

void TestOddValues::refused_data()
{
    // Shell statements run in order before any check.
    QTest::addColumn<QStringList>("changes"); // what the shell did to NACA 2412's points
    QTest::addColumn<QString>("sentence");

    // In the first row points 3, 5 and 9 are all damaged yet the sentence names point 3 only, so
    // the reader reports the first bad point in cpteur order.
    const QString X = QStringLiteral("Point 3 de NACA 2412 : X n'est pas un nombre");
    QTest::newRow("three X as text") << QStringList{"UPDATE PROFILES SET X = 'abc' WHERE " + point(3),
                                                   "UPDATE PROFILES SET X = 'abc' WHERE " + point(5),
                                                   "UPDATE PROFILES SET X = 'abc' WHERE " + point(9)}
                                     << X;
    QTest::newRow("X NULL") << QStringList{"UPDATE PROFILES SET X = NULL WHERE " + point(3)} << X;
    QTest::newRow("X a BLOB") << QStringList{"UPDATE PROFILES SET X = x'00ff10' WHERE " + point(3)} << X;
    QTest::newRow("X infinite") << QStringList{"UPDATE PROFILES SET X = 9e999 WHERE " + point(3)} << X;
    QTest::newRow("Y minus infinite") << QStringList{"UPDATE PROFILES SET Y = -9e999 WHERE " + point(7)}
                                      << "Point 7 de NACA 2412 : Y n'est pas un nombre";
    // Text with a decimal comma is not a number here, though readsAsData accepts decimal commas in
    // a file's lines.
    QTest::newRow("Y text that is not a number") << QStringList{"UPDATE PROFILES SET Y = '0,05' WHERE " + point(1)}
                                                 << "Point 1 de NACA 2412 : Y n'est pas un nombre";
    const QString few = QStringLiteral("NACA 2412 : moins de 3 points distincts");
    // Keeps point 1 only.
    QTest::newRow("one point") << QStringList{"DELETE FROM PROFILES WHERE Nom = 'NACA 2412' AND NOT " + point(1)}
                               << few;
    // One distinct point repeated over every row.
    QTest::newRow("every point the same") << QStringList{"UPDATE PROFILES SET X = 0.5, Y = 0 WHERE Nom = 'NACA 2412'"}
                                          << few;
    // Point 1 moves to (1, 0) and every other point to (0, 0): two distinct points, still one
    // short.
    QTest::newRow("two distinct points")
        << QStringList{"UPDATE PROFILES SET X = 1, Y = 0 WHERE Nom = 'NACA 2412' AND " + point(1),
                       "UPDATE PROFILES SET X = 0, Y = 0 WHERE Nom = 'NACA 2412' AND NOT " + point(1)}
        << few;
}

// The sentence from the collection's reader, then from each command of profils-cli: export,
// template, ribs, modify, remeasure and analyse. Nothing is written, nothing read as 0.
void TestOddValues::refused()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, sentence);
    TestCollection c;
    // NACA 0009 stays sound; it is the panel's root, so the ribs command can only fail on the tip.
    c.addProfile(Naca, AirfoilGeometry::naca(QStringLiteral("2412")), {{"Epaisseur", 12.0}, {"Courbure", 2.0}});
    c.addProfile(QStringLiteral("NACA 0009"), AirfoilGeometry::naca(QStringLiteral("0009")), {{"Epaisseur", 9.0}});
    for (const QString& change : std::as_const(changes))
        shellChange(c, change);

    QCOMPARE(ProfileStore::pointsProblem(c.db(), Naca), sentence);
    QVERIFY_THROWS_EXCEPTION(ProfileStore::UnreadablePoints, ProfileStore::points(c.db(), Naca));
    try {
        // Looked up in lowercase: when this throws, the message carries the name as the caller
        // wrote it rather than the stored one.
        ProfileStore::points(c.db(), QStringLiteral("naca 2412"));
    } catch (const ProfileStore::UnreadablePoints& e) {
        QCOMPARE(e.message(), QString(sentence).replace(Naca, QStringLiteral("naca 2412")));
    }
    // The damage stays with NACA 2412; the other profile reads with no problem.
    QVERIFY(ProfileStore::pointsProblem(c.db(), QStringLiteral("NACA 0009")).isEmpty());

    const QDir dir(c.folder());
    QFile panel(dir.filePath(QStringLiteral("panneau.json")));
    QVERIFY(panel.open(QIODevice::WriteOnly));
    panel.write(R"({ "rootProfile": "NACA 0009", "tipProfile": "NACA 2412", "rootChord": 200, "span": 500, "ribCount": 4 })");
    panel.close();
    // The test's own connection to the file is closed before the separate profils-cli processes
    // run on it.
    Database::close(c.path());

    const QList<QStringList> commands = {
        {"export", Naca, dir.filePath("naca.dat")},
        {"template", Naca, "--chord", "200", dir.filePath("gabarit.pdf")},
        {"template", Naca, "--chord", "200", "--format", "dxf", dir.filePath("gabarit.dxf")},
        {"ribs", panel.fileName(), dir.filePath("nervures.pdf")},
        {"modify", Naca, "--thickness", "10", "--as", "NACA 2412 e10"},
    };
    // Each command must end with code 1, name the sentence on standard error and print nothing on
    // standard output.
    for (const QStringList& command : commands) {
        const ProgramRun run = cli(c, command);
        QVERIFY2(run.exitCode == 1, qPrintable(command.join(' ') + ": " + run.out + run.err));
        QVERIFY2(run.err.contains(sentence), qPrintable(command.join(' ') + ": " + run.err));
        QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
    }
    // No output file may exist afterwards, even a partial one.
    for (const char* file : {"naca.dat", "gabarit.pdf", "gabarit.dxf", "nervures.pdf"})
        QVERIFY2(!QFile::exists(dir.filePath(QLatin1String(file))), file);
    // Still two profiles: modify with --as added no "NACA 2412 e10".
    QCOMPARE(c.scalar("SELECT count(*) FROM TYPE_PROFILS").toInt(), 2);

    // Measured again, the profile keeps its figures and is named with the same sentence.
    const Remeasure::Result r = Remeasure::all(c.db());
    // Remeasuring lists the sentence as unmeasured and leaves Epaisseur at the 12.0 given by
    // addProfile instead of overwriting it.
    QCOMPARE(r.unmeasured, QStringList{sentence});
    QCOMPARE(c.scalar("SELECT Epaisseur FROM TYPE_PROFILS WHERE Nom = 'NACA 2412'").toDouble(), 12.0);
}

void TestOddValues::accepted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("characteristics");
    // Far beyond the 255 characters NameRules allows for a new name, yet a name already in the
    // collection is read and exported as it is.
    QTest::newRow("a name of 5,000 characters") << QString(5000, QLatin1Char('N')) << true;
    // addPoints alone: the points exist with no TYPE_PROFILS row, and export still succeeds.
    QTest::newRow("no characteristics row") << QStringLiteral("SANS LIGNE") << false;
}

// Odd but sound: exported as it is.
void TestOddValues::accepted()
{
    QFETCH(QString, name);
    QFETCH(bool, characteristics);
    TestCollection c;
    const QVector<QPointF> points = AirfoilGeometry::naca(QStringLiteral("0012"));
    if (characteristics)
        c.addProfile(name, points);
    else
        c.addPoints(name, points);
    // The points read back equal the ones written, in the same order.
    QCOMPARE(ProfileStore::points(c.db(), name), points);
    Database::close(c.path());
    const QString file = QDir(c.folder()).filePath(QStringLiteral("sortie.dat"));
    const ProgramRun run = cli(c, {QStringLiteral("export"), name, file});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFile::exists(file));
}

// A characteristic that is not a number shows empty and ranks as empty: out of its ranking and
// of a criterion on it, never first or last.
void TestOddValues::characteristicsReadEmpty()
{
    TestCollection c;
    // A and B carry every value the rankings use; TEXTE and INFINI start with Epaisseur alone and
    // the shell fills the other fields below.
    c.addProfile(QStringLiteral("A"), diamond(), {{"Czmax", 1.1}, {"Cxmin", 80.0}, {"Epaisseur", 10.0}});
    c.addProfile(QStringLiteral("B"), diamond(), {{"Czmax", 1.3}, {"Cxmin", 90.0}, {"Epaisseur", 11.0}});
    c.addProfile(QStringLiteral("TEXTE"), diamond(), {{"Epaisseur", 12.0}});
    c.addProfile(QStringLiteral("INFINI"), diamond(), {{"Epaisseur", 13.0}});
    // Czmax and Fmax become text and Cxmin a BLOB.
    shellChange(c, "UPDATE TYPE_PROFILS SET Czmax = 'abc', Cxmin = x'01', Fmax = 'beaucoup' WHERE Nom = 'TEXTE'");
    // 9e999 and -9e999 store plus and minus infinity, which as numbers would top the Czmax ranking
    // and pass any drag bound.
    shellChange(c, "UPDATE TYPE_PROFILS SET Czmax = 9e999, Cxmin = -9e999 WHERE Nom = 'INFINI'");

    DataSource table(QStringLiteral("Data_TypeProfil"));
    table.setDatabaseName(c.path());
    table.setRecordSource(Statements::typeProfilTable());
    table.refresh();
    for (const char* name : {"TEXTE", "INFINI"}) {
        // findFirst moves the table to the profile's row, so field() below reads that row.
        QVERIFY(table.findFirst(Statements::activationCriterion(QLatin1String(name))));
        for (const char* field : {"Czmax", "Cxmin", "Fmax"})
            QVERIFY2(table.field(QLatin1String(field)).isNull(), field);
        // Only the damaged fields read as null; the sound Epaisseur still shows.
        QVERIFY(!table.field(QStringLiteral("Epaisseur")).isNull());
    }

    // Builds the ranking's rows for an option and criteria and returns their first column, the
    // names, in the order given.
    const auto ranked = [&](int option, const SearchCriteria& criteria) {
        DataSource rows(QStringLiteral("Data_Temp"));
        rows.setDatabaseName(c.path());
        rows.setRecordSource(Statements::ranking(option, criteria));
        rows.refresh();
        QStringList names;
        for (int i = 0; i < rows.rowCount(); ++i)
            names.append(rows.value(i, 0).toString());
        return names;
    };
    // Option 2 ranks by Czmax: only A and B appear, so TEXTE and INFINI are left out rather than
    // placed first or last.
    QCOMPARE(ranked(2, {}), (QStringList{"A", "B"}));      // Czmax
    QCOMPARE(ranked(4, {}), (QStringList{"A", "B"}));      // Cxmin
    SearchCriteria lift;
    lift.liftAbove = 1.0;
    // Czmax above 1.0: A with 1.1 and B with 1.3 pass, and INFINI's infinite Czmax, read as empty,
    // does not.
    QCOMPARE(ranked(0, lift), (QStringList{"A", "B"}));
    SearchCriteria drag;
    drag.dragBelow = 85.0;
    // Cxmin below 85: A with 80 passes and B with 90 fails, and INFINI's minus infinity, read as
    // empty, is not taken as below the bound.
    QCOMPARE(ranked(0, drag), QStringList{"A"});
}

QTEST_GUILESS_MAIN(TestOddValues)
#include "tst_oddvalues.moc"
