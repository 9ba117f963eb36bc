/*
 * Runs profils-cli modify on a temporary collection holding RG15, E387 and the reserved profile,
 * and checks both what it stores and what it refuses. stores() parses the same options in process
 * with SectionEdits, then requires the saved points to equal SectionEdits::apply on the source. It
 * also requires the printed summary and the stored Epaisseur and Courbure to match
 * AirfoilExchange::measured, and the comment to list the changes. refuses() requires the exact
 * error text, or the usage for status 2. Both compare Fixture::everything() snapshots to show that
 * nothing else in the collection changed.
 */
#include "AirfoilExchange.h"
#include "AirfoilFile.h"
#include "ProfileNames.h"
#include "ProfileStore.h"
#include "RunProgram.h"
#include "SectionEdits.h"
#include "SeligData.h"
#include "TestCollection.h"

#include <QtTest>

// profils-cli modify, run as the user runs it, on a throw-away collection.
class TestModifyCommand : public QObject
{
    Q_OBJECT

private slots:
    void stores_data();
    void stores();
    void refuses_data();
    void refuses();
};

namespace {

// Each data row builds its own Fixture, so no row sees another row's writes.
struct Fixture
{
    TestCollection collection;
    QString out, err;

    Fixture()
    {
        // One transaction: a write of its own for each point would take seconds.
        QSqlDatabase db = collection.db();
        db.transaction();
        // RG15 and E387 get an Epaisseur, and RG15 also gets a comment. The reserved profile gets
        // neither, so everything() shows it with empty fields through ifnull.
        collection.addProfile("RG15", seligData("rg15"), {{"Epaisseur", 8.92}, {"Commentaire", "RG-15"}});
        collection.addProfile("E387", seligData("e387"), {{"Epaisseur", 9.07}});
        collection.addProfile(ProfileNames::reservedName(), seligData("n0012"));
        db.commit();
    }
    int run(const QStringList& args)
    {
        // "--collection FOLDER" always follows "modify", so each row's arguments start with the
        // source profile's name.
        const ProgramRun run =
            runToEnd(QStringLiteral(PROFILS_CLI), QStringList{"modify", "--collection", collection.folder()} + args);
        out = run.out;
        err = run.err;
        return run.exitCode;
    }
    QString everything() const
    {
        // The snapshot lists the points in cpteur order and then one line per profile by name. Two
        // snapshots are equal only if no point or profile row was added, dropped or changed.
        QStringList rows;
        for (const QVariant& v :
             collection.column("SELECT Nom || ' ' || X || ' ' || Y FROM PROFILES ORDER BY cpteur"))
            rows << v.toString();
        for (const QVariant& v : collection.column("SELECT Nom || ' ' || ifnull(Epaisseur, '') || ' ' || "
                                                   "ifnull(Commentaire, '') FROM TYPE_PROFILS ORDER BY Nom"))
            rows << v.toString();
        return rows.join('\n');
    }
};

QString decimal(double value)
{
    // This formats a number the way the program prints it, with two decimals and a comma, so 7.5
    // becomes "7,50".
    return QString::number(value, 'f', 2).replace('.', ',');
}

} // namespace

void TestModifyCommand::stores_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");

    // The comment names the source and then numbers the changes in the order they are applied, not
    // the order they were given. That is why the next two rows expect the same text from opposite
    // option orders.
    const QString from = "Modifié à partir du profil %1, dans cet ordre :\n";
    const QString thinFlap =
        from.arg("RG15") +
        "1. épaisseur portée à 7,5 % de la corde\n"
        "2. volet braqué de 5° vers le bas, charnière à 75 % de la corde et à 50 % de l'épaisseur.";
    QTest::newRow("thinned with a flap")
        << "RG15" << QStringList{"--thickness", "7.5", "--flap", "0.75,0.5,5"} << "RG15 mince" << thinFlap;
    QTest::newRow("same in the other order")
        << "RG15" << QStringList{"--flap", "0.75,0.5,5", "--thickness", "7.5"} << "RG15 mince" << thinFlap;
    QTest::newRow("reserved profile as source")
        << ProfileNames::reservedName() << QStringList{"--camber", "2"} << "ND 2"
        << from.arg("Non Documenté") + "1. cambrure portée à 2 % de la corde.";
    // The options are given as points, gap, blend, yet the comment lists the blend first and the
    // points last. "--te-gap 0.5,0.2" reads as a 0.5 % gap blended over 20 % of the chord.
    QTest::newRow("blend, gap and repanel")
        << "RG15" << QStringList{"--points", "100", "--te-gap", "0.5,0.2", "--blend", "E387,0.3"}
        << "RG15-E387"
        << from.arg("RG15") + "1. mélangé avec E387 à 30 % (0 % : l'original, 100 % : E387)\n"
                              "2. bord de fuite ouvert à 0,5 % de la corde, raccordé sur 20 % de la corde\n"
                              "3. 100 points répartis le long du contour.";
}

void TestModifyCommand::stores()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    QFETCH(QString, comment);
    Fixture f;
    const QString before = f.everything();
    // "--as NAME" goes after the change options, and the run must leave the error output empty.
    QCOMPARE(f.run(QStringList{source} + options + QStringList{"--as", name}), 0);
    QCOMPARE(f.err, QString());

    SectionEdits::Edits edits;
    // The options come as option and value pairs, and each pair is parsed just as the program
    // parses it. No row here has an option without a value.
    for (int i = 0; i + 1 < options.size(); i += 2)
        QVERIFY(SectionEdits::parseOption(edits, options[i], options[i + 1]));
    // apply needs the blend partner's points, so they are read here from the same collection.
    if (edits.blend)
        edits.blend->points = ProfileStore::points(f.collection.db(), edits.blend->other);
    const QVector<QPointF> kept = ProfileStore::points(f.collection.db(), name);
    QCOMPARE(kept, SectionEdits::apply(ProfileStore::points(f.collection.db(), source), edits));
    // With no extra values, measured gives the thickness and camber that the program should both
    // print and store.
    const ProfileStore::NewProfile measured = AirfoilExchange::measured(name, kept, {});
    QCOMPARE(f.out, QString("Profil « %1 » enregistré : %2 points, Epaisseur %3 %, Courbure %4 %.\n")
                        .arg(name)
                        .arg(kept.size())
                        .arg(decimal(measured.epaisseur), decimal(measured.courbure)));
    // The name is placed directly inside the SQL literal. None of the names used by these rows
    // contains a quote.
    const QString row = QString(" FROM TYPE_PROFILS WHERE Nom = '%1'").arg(name);
    QCOMPARE(f.collection.scalar("SELECT Epaisseur" + row).toDouble(), measured.epaisseur);
    QCOMPARE(f.collection.scalar("SELECT Courbure" + row).toDouble(), measured.courbure);
    QCOMPARE(f.collection.scalar("SELECT Commentaire" + row).toString(), comment);

    // Removing the new profile must bring back the first snapshot exactly, which shows that the
    // run changed no other row, the source included.
    ProfileStore::remove(f.collection.db(), name);
    QCOMPARE(f.everything(), before);
}

void TestModifyCommand::refuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Only refusals of a value or a name end with this sentence. Parse errors and unknown profiles
    // do not.
    const QString nothing = " Rien n'a été enregistré.\n";
    QTest::newRow("too thick") << QStringList{"RG15", "--thickness", "60", "--as", "X"} << 1
                               << "Épaisseur 60 % : doit être comprise entre 0 et 50 %." + nothing;
    QTest::newRow("too few points") << QStringList{"RG15", "--points", "10", "--as", "X"} << 1
                                    << "Nombre de points 10 : doit être compris entre 20 et 1000." + nothing;
    QTest::newRow("hinge outside")
        << QStringList{"RG15", "--flap", "1.2,0.5,5", "--as", "X"} << 1
        << "Position de la charnière 120 % : doit être comprise entre 0 et 100 % de la "
           "corde, bornes exclues." +
               nothing;
    QTest::newRow("gap wider than the section") << QStringList{"RG15", "--te-gap", "12", "--as", "X"} << 1
                                                << "Épaisseur de bord de fuite 12 % : dépasse l'épaisseur du "
                                                   "profil sur la longueur de raccord (8,93 %)." +
                                                       nothing;
    // The option parser reads only a point as the decimal mark and rejects "7,5" before anything
    // is checked against the collection.
    QTest::newRow("comma decimal")
        << QStringList{"RG15", "--thickness", "7,5", "--as", "X"} << 1
        << "Option --thickness : « 7,5 » ne se lit pas comme PCT[@X] (nombres écrits avec "
           "un point, par exemple 8 ou 8@0.3).\n";
    QTest::newRow("no change") << QStringList{"RG15", "--as", "X"} << 1
                               << "Aucune modification demandée : donnez au moins une des options --blend, "
                                  "--thickness, --camber, --te-gap, --flap, --points.\n";
    QTest::newRow("unknown profile") << QStringList{"XYZ", "--camber", "1", "--as", "X"} << 1
                                     << "Profil introuvable : XYZ\n";
    QTest::newRow("unknown blend") << QStringList{"RG15", "--blend", "ZZZ,0.5", "--as", "X"} << 1
                                   << "Profil introuvable : ZZZ\n";
    QTest::newRow("reserved target")
        << QStringList{"RG15", "--camber", "1", "--as", "non documenté"} << 1
        << "Refusé : « non documenté » est le nom du profil réservé, qui ne peut pas "
           "être remplacé.\n";
    // "e387" is refused as E387's name, so the check for a taken name does not depend on letter
    // case.
    QTest::newRow("name taken") << QStringList{"RG15", "--camber", "1", "--as", "e387"} << 1
                                << "Le nom « e387 » est déjà celui d'un profil de la collection." + nothing;
    // Without --as, the command line itself is wrong, so the status is 2 and the usage is checked
    // instead of a message.
    QTest::newRow("no new name") << QStringList{"RG15", "--camber", "1"} << 2 << QString();
}

// Each refusal says why on the error output and stores nothing.
void TestModifyCommand::refuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    Fixture f;
    const QString before = f.everything();
    QCOMPARE(f.run(args), status);
    QCOMPARE(f.out, QString());
    if (status == 2) {
        // The usage, with the order the changes are applied in.
        QVERIFY(f.err.startsWith("Usage: profils-cli"));
        // The usage must show the numbered order in which changes are applied, with --blend first
        // and --points last.
        QVERIFY(f.err.contains("1. --blend") &&
                f.err.indexOf("2. --thickness") < f.err.indexOf("6. --points"));
    } else {
        QCOMPARE(f.err, message);
    }
    // A refusal must leave both the points and the profile rows exactly as they were.
    QCOMPARE(f.everything(), before);
}

QTEST_GUILESS_MAIN(TestModifyCommand)
#include "tst_modifycommand.moc"
