/*
 * Tests for turning the bundled Selig-format files into profiles and for the collections built
 * from them. The helpers read test files from PROFILS_TEST_DATA, write small text files, and build
 * NACA 0012 loops that are damaged on purpose, which feed the contour checks of
 * ShippedSections::whyBroken. Other tests cover reading a folder, storing in one transaction, and
 * the starter collection with its figures loader. The remaining tests cover remeasuring thickness
 * and camber, the remeasure command of the command-line program, and how UserCollection picks and
 * prepares the folder of the collection.
 */
#include "AirfoilFile.h"
#include "AirfoilGeometry.h"
#include "Database.h"
#include "DbError.h"
#include "Remeasure.h"
#include "RunProgram.h"
#include "Schema.h"
#include "ShippedSections.h"
#include "StarterCollection.h"
#include "TestCollection.h"
#include "UserCollection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The folder is fixed at build time by the PROFILS_TEST_DATA macro; the Selig test files sit in
// its selig subfolder.
QString testData()
{
    return QStringLiteral(PROFILS_TEST_DATA);
}

// The data folder of the source tree, which a program run from its build folder uses.
QString sourceData()
{
    // cleanPath resolves the two "..", so the result can be compared as a plain string with
    // ShippedSections::dataFolder() in shippedDataAsListed.
    return QDir::cleanPath(testData() + "/../../data");
}

void copyTestFile(const QString& name, const QString& to)
{
    // A failed QVERIFY here returns only from this helper and marks the test failed; the calling
    // test goes on running.
    QVERIFY(QFile::copy(testData() + "/selig/" + name, to));
}

void writeText(const QString& path, const QString& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The QFile closes when it leaves scope, so the text is on disk before the caller reads the
    // file.
    f.write(text.toUtf8());
}

// NACA 0012 whose lower surface beyond x = 0.5 is moved up to y = lift.
QVector<QPointF> liftedLower(double lift)
{
    QVector<QPointF> loop = AirfoilGeometry::naca("0012");
    // The loop starts just past the leading edge, so only the lower surface is touched; raising
    // its points past x = 0.5 to y = 0.1 puts them above the upper surface, and the contour
    // crosses itself.
    for (int i = AirfoilGeometry::leadingEdge(loop) + 1; i < loop.size(); ++i) {
        if (loop[i].x() > 0.5)
            loop[i].setY(lift);
    }
    return loop;
}

// NACA 0012 with the last point (the lower surface's trailing edge) raised above the first.
QVector<QPointF> raisedTrailingEdge(double above)
{
    QVector<QPointF> loop = AirfoilGeometry::naca("0012");
    // Lifting the lower trailing-edge point above the first point makes the two ends of the loop
    // cross: by 0.002 it is refused, and by 0.00002 it is taken as rounding.
    loop.last().setY(loop.first().y() + above);
    return loop;
}

using Run = ProgramRun;

Run cli(const QStringList& args)
{
    return runToEnd(QStringLiteral(PROFILS_CLI), args);
}

QVariant value(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    // Gives an invalid QVariant when the query fails or returns no row, so a later toInt() reads
    // 0.
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

} // namespace

class TestShippedSections : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void broken_data();
    void broken();
    void readsFolder();
    void shippedDataAsListed();
    void storesInOneTransaction();
    void storeRefusesTwoOfOneName();
    void starterWithShippedSections();
    void remeasure();
    void remeasureCommand();
    void startupFolder_data();
    void startupFolder();
    void userFolderPrepared();
};

void TestShippedSections::names_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    // The name comes from the file name alone, without its folder or ".dat", in capitals:
    // "ah81k144wfKlappe.dat" gives "AH81K144WFKLAPPE".
    QTest::newRow("rg15") << "rg15.dat" << "RG15";
    QTest::newRow("clarky") << "clarky.dat" << "CLARKY";
    QTest::newRow("capitals inside") << "ah81k144wfKlappe.dat" << "AH81K144WFKLAPPE";
    QTest::newRow("hyphen") << "mi-strut1.dat" << "MI-STRUT1";
    QTest::newRow("underscore") << "zv15_35.dat" << "ZV15_35";
    QTest::newRow("path") << "/data/uiuc/sd7037.dat" << "SD7037";
}

void TestShippedSections::names()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QCOMPARE(ShippedSections::nameOf(file), name);
}

void TestShippedSections::broken_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QString>("reason");
    // An empty reason means the contour is accepted.
    QTest::newRow("sound") << AirfoilGeometry::naca("2412") << "";
    // Asking for 10 gives a loop of 19 points, one short of the minimum of 20 that the reason
    // names.
    QTest::newRow("19 points") << AirfoilGeometry::naca("2412", 10)
                               << "contour de 19 points : il en faut au moins 20";
    QTest::newRow("lower surface above the upper one")
        << liftedLower(0.1)
        << "contour qui se croise : le segment des points 17 et 18 coupe celui des points 52 et 53";
    // The rounding of the coordinates where the surfaces meet at a thin trailing edge.
    QTest::newRow("shallow crossing at the trailing edge") << raisedTrailingEdge(0.00002) << "";
    QTest::newRow("deep crossing at the trailing edge")
        << raisedTrailingEdge(0.002)
        << "contour qui se croise : le segment des points 1 et 2 coupe celui des points 68 et 69";
    QVector<QPointF> cove = AirfoilGeometry::naca("0012");
    // Points from index 35 on that lie past x = 0.6 are dropped, so the lower surface ends early;
    // the chord measured to the middle of the trailing edge, 0.796, no longer matches the x extent
    // of 1.
    cove.erase(std::remove_if(cove.begin() + 35, cove.end(), [](QPointF p) { return p.x() > 0.6; }), cove.end());
    QTest::newRow("lower surface stops short")
        << cove
        << "contour impossible à ramener à une corde de 0 à 1 : sa corde, du bord d'attaque au milieu du bord de "
           "fuite, mesure 0,796, pour une étendue de 1 le long de x";
    // Twenty-five copies of one point pass the count of points but give a chord of zero.
    QTest::newRow("one point") << QVector<QPointF>(25, QPointF(0.5, 0.5))
                               << "contour impossible à ramener à une corde de 0 à 1 : Corde nulle : le bord "
                                  "d'attaque et le bord de fuite sont confondus";
}

void TestShippedSections::broken()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(QString, reason);
    QCOMPARE(ShippedSections::whyBroken(points), reason);
}

// Names from the files, a name met again numbered, the header and the source in the comment,
// x brought to 0..1, the refused and the broken left out with their reason.
void TestShippedSections::readsFolder()
{
    QTemporaryDir dir;
    copyTestFile("rg15.dat", dir.filePath("rg15.dat"));
    // The sd7037 file is saved under the name RG15.dat, so two files yield RG15 and the second
    // gets a number.
    copyTestFile("sd7037.dat", dir.filePath("RG15.dat"));
    copyTestFile("clarky.dat", dir.filePath("clarky.dat"));
    copyTestFile("e664ex.dat", dir.filePath("e664ex.dat"));
    // Eight per side gives 15 points, below the minimum of 20, so this file is left out with that
    // count.
    QString shortText = "SHORT\n";
    for (const QPointF& p : AirfoilGeometry::naca("0012", 8))
        shortText += QString("%1 %2\n").arg(p.x()).arg(p.y());
    writeText(dir.filePath("short.dat"), shortText);
    // A second header follows the first contour in the same file, so the file reader refuses it
    // and the refusal is reported with the reader's message.
    writeText(dir.filePath("two.dat"), AirfoilFile::seligText("ONE", AirfoilGeometry::naca("0012")) + "TWO\n" +
                                           AirfoilFile::seligText("X", AirfoilGeometry::naca("2412")).section('\n', 1));
    // Only .dat files are read, so this file is neither stored nor listed as left out.
    writeText(dir.filePath("notes.txt"), "not a section\n");

    // The names passed here are already taken; "clarky" still makes CLARKY become "CLARKY (2)", so
    // taken names are matched whatever their capitals.
    const ShippedSections::Sections s = ShippedSections::read(dir.path(), {"NACA 2412", "clarky"});
    QStringList names;
    for (const auto& p : s.profiles)
        names.append(p.name);
    // The names come out sorted; "NACA 2412" matches no file and has no effect.
    QCOMPARE(names, (QStringList{"CLARKY (2)", "E664EX", "RG15", "RG15 (2)"}));

    // Index 2 is the profile read from RG15.dat, so its comment starts with the SD7037 header of
    // that file and then gives the file name and the point count.
    QCOMPARE(s.profiles[2].commentaire,
             QString("SD7037-092-88\nFichier RG15.dat de la base UIUC Airfoil Coordinates Database (UIUC Applied "
                     "Aerodynamics Group, M. Selig), 61 points."));
    QCOMPARE(s.profiles[3].commentaire,
             QString("RG-15 8.9%\nFichier rg15.dat de la base UIUC Airfoil Coordinates Database (UIUC Applied "
                     "Aerodynamics Group, M. Selig), 62 points."));
    QCOMPARE(s.profiles[3].points, AirfoilFile::read(dir.filePath("rg15.dat")).points);
    // XFoil: Max thickness 0.089174, Max camber 0.017614 over a chord of 1.00000.
    QCOMPARE(s.profiles[3].epaisseur, 8.92);
    QCOMPARE(s.profiles[3].courbure, 1.76);

    // The x values of this file run from 0.00023 to 1.2, so the contour is brought back to a chord
    // of 0 to 1 and the comment says so.
    const ProfileStore::NewProfile& e664 = s.profiles[1];
    QCOMPARE(e664.commentaire,
             QString("EPPLER 664 (EXTENDED) AIRFOIL\nFichier e664ex.dat de la base UIUC Airfoil Coordinates Database "
                     "(UIUC Applied Aerodynamics Group, M. Selig), 68 points. Contour ramené à une corde de 0 à 1 "
                     "(abscisses du fichier de 0,00023 à 1,2)."));
    QCOMPARE(e664.points.size(), 68);
    QCOMPARE(e664.points[AirfoilGeometry::leadingEdge(e664.points)].x(), 0.0);
    QCOMPARE(e664.points.first().x(), 1.0);
    // XFoil on the file: Max thickness 0.166479, Max camber 0.070659 over a chord of 1.20334.
    QCOMPARE(e664.epaisseur, 13.83);
    QCOMPARE(e664.courbure, 5.87);

    // Only short.dat and two.dat are listed, in the order of the files.
    QCOMPARE(s.leftOut.size(), 2);
    QCOMPARE(s.leftOut[0].file, QString("short.dat"));
    QCOMPARE(s.leftOut[0].reason, QString("contour de 15 points : il en faut au moins 20"));
    QCOMPARE(s.leftOut[1].file, QString("two.dat"));
    QVERIFY2(s.leftOut[1].reason.startsWith("refusé par la lecture des fichiers : Fichier two.dat, ligne 71 : "),
             qPrintable(s.leftOut[1].reason));
}

// Every file of data/uiuc is in a new collection or in data/LEFT-OUT.md, with the reason the
// program gives: the list is the program's own.
void TestShippedSections::shippedDataAsListed()
{
    // A program run from its build folder has to find the data folder of the source tree.
    QCOMPARE(ShippedSections::dataFolder(), sourceData());
    const QString folder = sourceData() + "/uiuc";
    const int files = int(QDir(folder).entryList({"*.dat"}, QDir::Files).size());
    QCOMPARE(files, 1632);
    const ShippedSections::Sections s = ShippedSections::read(folder);
    QCOMPARE(s.profiles.size() + s.leftOut.size(), files);

    QFile list(sourceData() + "/LEFT-OUT.md");
    QVERIFY(list.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(list.readAll());
    QStringList listed;
    // Each table row "| `file` | reason |" of LEFT-OUT.md becomes "file : reason", so the
    // comparison checks both the order and the wording of the program's own list.
    const QRegularExpression row("^\\| `([^`]+)` \\| (.*) \\|$", QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        listed.append(m.captured(1) + " : " + m.captured(2));
    }
    QStringList leftOut;
    for (const auto& l : s.leftOut)
        leftOut.append(l.file + " : " + l.reason);
    QCOMPARE(leftOut, listed);
    QVERIFY(text.contains(QString("Written into a new collection: %1. Left out: %2.")
                              .arg(s.profiles.size())
                              .arg(s.leftOut.size())));

    QSet<QString> names;
    for (const auto& p : s.profiles)
        names.insert(Database::foldName(p.name));
    // No two shipped profiles share a folded name, so none of them can clash when stored.
    QCOMPARE(names.size(), s.profiles.size());
    for (const char* name : {"CLARKY", "RG15", "SD7037", "E387", "S1223", "AG35", "MH45"})
        QVERIFY2(names.contains(Database::foldName(name)), name);
}

void TestShippedSections::storesInOneTransaction()
{
    TestCollection c;
    QList<ProfileStore::NewProfile> profiles;
    profiles.append({"Éole", AirfoilGeometry::naca("2412"), 11.99, 1.91, "first"});
    profiles.append({"B", AirfoilGeometry::naca("0012"), 11.99, 0, "second"});
    // Both tables are written: 138 point rows are the two loops together, and every row gets its
    // folded name.
    ShippedSections::store(c.db(), profiles);
    QCOMPARE(c.column("SELECT Nom FROM TYPE_PROFILS ORDER BY rowid"), (QVariantList{"Éole", "B"}));
    QCOMPARE(c.column("SELECT Commentaire FROM TYPE_PROFILS ORDER BY rowid"), (QVariantList{"first", "second"}));
    QCOMPARE(c.column("SELECT Epaisseur FROM TYPE_PROFILS ORDER BY rowid"), (QVariantList{11.99, 11.99}));
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES").toInt(), 138);
    QCOMPARE(ProfileStore::points(c.db(), "ÉOLE"), AirfoilGeometry::naca("2412"));
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES WHERE NomPlie IS NULL").toInt(), 0);

    // Only into an empty collection.
    QVERIFY_THROWS_EXCEPTION(DbError, ShippedSections::store(c.db(), {{"C", AirfoilGeometry::naca("0012"), 0, 0, {}}}));
    QCOMPARE(c.scalar("SELECT count(*) FROM TYPE_PROFILS").toInt(), 2);
}

void TestShippedSections::storeRefusesTwoOfOneName()
{
    TestCollection c;
    const QList<ProfileStore::NewProfile> profiles = {{"éole", AirfoilGeometry::naca("2412"), 0, 0, {}},
                                                      {"ÉOLE", AirfoilGeometry::naca("0012"), 0, 0, {}}};
    // "éole" and "ÉOLE" fold to one name, so the store must throw; reaching the next line fails
    // the test.
    try {
        ShippedSections::store(c.db(), profiles);
        QFAIL("stored two profiles of one name");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QString("Deux profils portent le nom « ÉOLE »."));
    }
    // Nothing of either profile remains, so the first profile's rows were undone as well.
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES").toInt(), 0);
    QCOMPARE(c.scalar("SELECT count(*) FROM TYPE_PROFILS").toInt(), 0);
}

// The computed sections first, then the shipped ones; the figures file handed to its loader
// while the collection is built.
void TestShippedSections::starterWithShippedSections()
{
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkdir("uiuc"));
    copyTestFile("rg15.dat", data.filePath("uiuc/rg15.dat"));
    writeText(data.filePath("uiuc/few.dat"), AirfoilFile::seligText("FEW", AirfoilGeometry::naca("0012", 6)));
    writeText(data.filePath("characteristics.txt"), "RG15 1.05\n");

    QTemporaryDir target;
    QString seen;
    const StarterCollection::Written w = StarterCollection::write(
        target.filePath("Profils.mdb"), data.path(), [&seen](const QSqlDatabase& db, const QString& file) {
            seen = file;
            QSqlQuery(db).exec("UPDATE TYPE_PROFILS SET Czmax = 1.05 WHERE Nom = 'RG15'");
        });
    // 24 computed sections and the one sound shipped file; few.dat, built with too few points, is
    // left out.
    QCOMPARE(w.generated, 24);
    QCOMPARE(w.shipped, 1);
    QCOMPARE(w.leftOut.size(), 1);
    QCOMPARE(w.leftOut[0].file, QString("few.dat"));
    QCOMPARE(w.figuresFile, data.filePath("characteristics.txt"));
    QVERIFY(w.figuresLoaded);
    QCOMPARE(seen, w.figuresFile);

    {
        const QSqlDatabase db = Database::open(target.filePath("Profils.mdb"));
        QCOMPARE(value(db, "SELECT count(*) FROM TYPE_PROFILS").toInt(), 25);
        QCOMPARE(value(db, "SELECT Nom FROM TYPE_PROFILS ORDER BY rowid LIMIT 1").toString(), QString("NACA 2412"));
        QCOMPARE(value(db, "SELECT Nom FROM TYPE_PROFILS ORDER BY rowid DESC LIMIT 1").toString(), QString("RG15"));
        QCOMPARE(value(db, "SELECT Czmax FROM TYPE_PROFILS WHERE Nom = 'RG15'").toDouble(), 1.05);
    }
    Database::close(target.filePath("Profils.mdb"));

    // Without a loader the figures stay out, and the caller is told.
    QTemporaryDir other;
    // Without a loader the figures file is still found and reported, but figuresLoaded stays
    // false.
    const StarterCollection::Written plain = StarterCollection::write(other.filePath("Profils.mdb"), data.path());
    QVERIFY(!plain.figuresLoaded);
    QCOMPARE(plain.figuresFile, data.filePath("characteristics.txt"));
}

// A collection made before: Epaisseur and Courbure recomputed from the points, as XFoil
// measures them; what cannot be measured is said and left as it was.
void TestShippedSections::remeasure()
{
    TestCollection c;
    const QVector<QPointF> ag35 = AirfoilFile::read(testData() + "/selig/ag35.dat").points;
    // AG35 measured from y = 0, its camber wrong; NACA 2412 measured already as XFoil measures it.
    c.addProfile("AG35", ag35, {{"Epaisseur", 8.73}, {"Courbure", 4.37}});
    c.addProfile("NACA 2412", AirfoilGeometry::naca("2412"), {{"Epaisseur", 11.99}, {"Courbure", 1.91}});
    // Three points are fewer than the five that measuring needs, so TINY is reported as unmeasured
    // and keeps its figures.
    c.addProfile("TINY", {{1, 0}, {0, 0}, {1, -0.01}}, {{"Epaisseur", 7.0}});
    c.addCharacteristics("EMPTY", {{"Epaisseur", 5.0}});
    const Remeasure::Result r = Remeasure::all(c.db());
    QCOMPARE(r.measured, 3);
    QCOMPARE(r.changed, 1);
    QCOMPARE(r.unmeasured, QStringList{"TINY : Contour de 3 points : il en faut au moins 5"});
    // XFoil: Max thickness 0.087258, Max camber 0.023786 over a chord of 1.00037.
    QCOMPARE(c.column("SELECT Epaisseur FROM TYPE_PROFILS ORDER BY rowid"), (QVariantList{8.72, 11.99, 7.0, 5.0}));
    QCOMPARE(c.column("SELECT Courbure FROM TYPE_PROFILS WHERE Courbure IS NOT NULL ORDER BY rowid"),
             (QVariantList{2.38, 1.91}));
    // TINY and EMPTY keep a null camber: one could not be measured, the other has no points.
    QCOMPARE(c.scalar("SELECT count(*) FROM TYPE_PROFILS WHERE Courbure IS NULL").toInt(), 2);
}

void TestShippedSections::remeasureCommand()
{
    TestCollection c;
    c.addProfile("AG35", AirfoilFile::read(testData() + "/selig/ag35.dat").points, {{"Courbure", 4.37}});
    // Stored with no figures, NACA 2412 gains a camber on the first run, so two profiles change.
    c.addProfile("NACA 2412", AirfoilGeometry::naca("2412"));
    Run r = cli({"remeasure", "--collection", c.folder()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QString("2 profil(s) mesuré(s), 2 changé(s).\n"));
    QCOMPARE(r.err, QString());
    QCOMPARE(c.column("SELECT Courbure FROM TYPE_PROFILS ORDER BY rowid"), (QVariantList{2.38, 1.91}));
    // A second run finds nothing to change, so remeasuring twice gives the same figures.
    r = cli({"remeasure", "--collection", c.folder()});
    QCOMPARE(r.out, QString("2 profil(s) mesuré(s), 0 changé(s).\n"));

    QTemporaryDir empty;
    r = cli({"remeasure", "--collection", empty.path()});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QString("La collection %1 est introuvable.\n")
                        .arg(QDir::toNativeSeparators(QDir(empty.path()).filePath("Profils.mdb"))));
    // A missing option value exits with 2, and a missing collection with 1.
    QCOMPARE(cli({"remeasure", "--collection"}).exitCode, 2);
}

void TestShippedSections::startupFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("workingHasCollection");
    // "given" is resolved below the temporary folder that stands for the argument's location.
    QTest::addColumn<QString>("expected"); // "working", "own", or a path below the argument folder
    QTest::addColumn<bool>("own");
    QTest::newRow("desktop menu") << QStringList{} << false << "own" << true;
    QTest::newRow("working folder holds one") << QStringList{} << true << "working" << false;
    QTest::newRow("folder given") << QStringList{"given"} << false << "given" << false;
    QTest::newRow("folder given, working folder holds one") << QStringList{"given"} << true << "given" << false;
    // A path to the collection file gives the folder that holds it.
    QTest::newRow("collection file given") << QStringList{"given/Profils.mdb"} << false << "given" << false;
}

void TestShippedSections::startupFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, workingHasCollection);
    QFETCH(QString, expected);
    QFETCH(bool, own);
    QTemporaryDir working, other;
    QVERIFY(QDir(other.path()).mkdir("given"));
    // Empty files stand for collections here; choose is given only paths, and no file is opened.
    writeText(other.filePath("given/Profils.mdb"), "");
    if (workingHasCollection)
        writeText(working.filePath("Profils.mdb"), "");
    // Relative arguments are made absolute under the other folder before choosing.
    for (QString& a : arguments)
        a = other.filePath(a);
    const UserCollection::Choice choice = UserCollection::choose(arguments, working.path());
    // "own" means the application's writable data folder, and only there is choice.own expected to
    // be true.
    const QString folder = expected == "own"       ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                           : expected == "working" ? working.path()
                                                   : other.filePath(expected);
    QCOMPARE(choice.folder, folder);
    QCOMPARE(choice.own, own);
}

// On first start the user's folder gets the whole collection; then it is left as it is.
void TestShippedSections::userFolderPrepared()
{
    QTemporaryDir home;
    const QString folder = home.filePath("share/Profils");
    // The nested share/Profils folder does not exist beforehand; prepare creates it and writes the
    // starter collection into it.
    UserCollection::prepare(folder);
    const QString path = folder + "/Profils.mdb";
    QVERIFY(QFile::exists(path));
    {
        const QSqlDatabase db = Database::open(path);
        QCOMPARE(value(db, "SELECT count(*) FROM TYPE_PROFILS").toInt(), 24 + 1632 - 2);
        // One profile is removed so that a rebuilt collection would show up in the count.
        QSqlQuery(db).exec("DELETE FROM TYPE_PROFILS WHERE Nom = 'RG15'");
    }
    Database::close(path);
    UserCollection::prepare(folder);
    {
        const QSqlDatabase db = Database::open(path);
        // The count is one lower, so the second prepare kept the existing file as it was.
        QCOMPARE(value(db, "SELECT count(*) FROM TYPE_PROFILS").toInt(), 24 + 1632 - 3);
    }
    Database::close(path);
}

QTEST_GUILESS_MAIN(TestShippedSections)
#include "tst_shippedsections.moc"
