/*
 * Checks the text format that carries polars and the profiles lacking one, from writing it off a
 * collection to reading it back and loading it into new or older collections. Every polar here is
 * built by the helper polar, which varies only the name and Reynolds number and shares the four
 * Points. ShippedFigures::text writes polars at one Reynolds number and Ncrit, parse reads them
 * and rebuilds the characteristics from the points, and load and addShipped put them into
 * collections built by StarterCollection. Two tests read the files under data/ and skip when those
 * are absent.
 */
#include "Database.h"
#include "DbError.h"
#include "PolarStore.h"
#include "ShippedFigures.h"
#include "ShippedSections.h"
#include "StarterCollection.h"
#include "TestCollection.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using PolarStore::Point;
using PolarStore::StoredPolar;

namespace {

// Zero lift between the first two angles: alpha and Cm0 interpolated half-way; the best glide
// and the least drag at the third.
const QList<Point> Points = {
    {-2.0, -0.1000, 0.01500, 0.00500, -0.0500, 0.9000, 0.0500},
    {0.0, 0.1000, 0.01000, 0.00300, -0.0700, 0.8000, 0.0600},
    {2.0, 0.5000, 0.00800, 0.00200, -0.0600, 0.7000, 0.0700},
    {4.0, 0.7000, 0.01400, 0.00400, -0.0550, 0.6000, 0.0800},
};

// Fixed sweep of -6 to 16 by 0.5 with 45 requested angles, Ncrit 9, 20 iterations and version
// 6.99. Every polar gets the same Points, so tests tell polars apart only by name and Reynolds
// number.
StoredPolar polar(const QString& name, double reynolds)
{
    StoredPolar p;
    p.name = name;
    p.reynolds = reynolds;
    p.ncrit = 9;
    p.alphaFrom = -6;
    p.alphaTo = 16;
    p.alphaStep = 0.5;
    p.iterations = 20;
    p.xfoilVersion = QStringLiteral("6.99");
    p.date = QDateTime(QDate(2026, 12, 13), QTime(16, 5, 0), Qt::UTC);
    p.requestedPoints = 45;
    p.points = Points;
    return p;
}

// A failed open stops this helper only, through QVERIFY's return; the calling test goes on.
void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class TestShippedFigures : public QObject
{
    Q_OBJECT

private slots:
    void writtenAndReadBack();
    void refusedLines_data();
    void refusedLines();
    void loadedIntoNewCollection();
    void shippedFileCoversEverySection();
    void shippedPolarFilesRead();
    void addedToOlderCollection();
};

// The file holds the points as stored, the polar of the conditions asked for, and says which
// profiles have none; the characteristics come back drawn from the points.
void TestShippedFigures::writtenAndReadBack()
{
    TestCollection c;
    c.addProfile("CLARKY", diamond());
    c.addProfile("E387", diamond());
    // Only CLARKY is stored at 200000; E387's polar is at 100000.
    PolarStore::store(c.db(), polar("CLARKY", 200000), true);
    PolarStore::store(c.db(), polar("E387", 100000), true);

    // Asking for Re 200000 and Ncrit 9 leaves E387 without a match, so it is written as
    // sans-polaire.
    const QByteArray text =
        ShippedFigures::text(c.db(), {"CLARKY", "E387"}, 200000, 9, {QStringLiteral("Polaires des essais")});
    // Each comment string becomes a "# " line at the head of the file.
    QVERIFY(text.startsWith("# Polaires des essais\n"));
    QVERIFY(text.contains("polaire CLARKY\nRe 200000 Ncrit 9 Mach 0 alpha -6 16 0.5 iterations 20 xfoil 6.99 "
                          "date 2026-12-13T16:05:00Z incidences 45\n-2.000 -0.1000 0.01500 0.00500 -0.0500 "
                          "0.9000 0.0500\n"));
    QVERIFY(text.endsWith("sans-polaire E387\n"));
    // No rejected angles means no "rejetees" field on the conditions line.
    QVERIFY(!text.contains("rejetees"));

    const ShippedFigures::Figures back = ShippedFigures::parse(text, "characteristics.txt");
    QCOMPARE(back.without, QStringList{"E387"});
    QCOMPARE(back.polars.size(), 1);
    const StoredPolar& p = back.polars[0];
    QCOMPARE(p.name, QString("CLARKY"));
    QCOMPARE(p.reynolds, 200000.0);
    QCOMPARE(p.requestedPoints, 45);
    QCOMPARE(p.xfoilVersion, QString("6.99"));
    QCOMPARE(p.date, polar("CLARKY", 200000).date);
    QCOMPARE(p.points, Points);
    // From Points: Czmax 0.7 at 4°, fmax 0.5/0.008 = 62.5 at 2°, Cxmin 0.008 stored ×10000 as 80
    // at Cz 0.5, zero lift half-way from -2° to 0° gives alpha -1.
    QCOMPARE(p.values.czmax, std::optional<double>(0.7));
    QCOMPARE(p.values.fmax, std::optional<double>(0.5 / 0.008));
    QCOMPARE(p.values.cxmin, std::optional<double>(80.0));
    QCOMPARE(p.values.czAtCxmin, std::optional<double>(0.5));
    QCOMPARE(p.values.alpha, std::optional<double>(-1.0));
    // Cm0 is half-way between -0.05 and -0.07, i.e. -0.06, compared with a tolerance because the
    // interpolation need not give it exactly.
    QVERIFY(p.values.cm0 && qAbs(*p.values.cm0 + 0.06) < 1e-12);
    QCOMPARE(p.rejectedPoints, 0);

    // Converged angles the checks left out are counted on the conditions line and read back.
    StoredPolar checked = polar("CLARKY", 200000);
    checked.rejectedPoints = 3;
    // The polar with three rejected angles is stored for CLARKY, and the text written afterwards
    // carries its count.
    PolarStore::store(c.db(), checked, true);
    const QByteArray withRejected = ShippedFigures::text(c.db(), {"CLARKY"}, 200000, 9);
    QVERIFY(withRejected.contains("incidences 45 rejetees 3\n"));
    QCOMPARE(ShippedFigures::parse(withRejected, "characteristics.txt").polars.first().rejectedPoints, 3);
}

void TestShippedFigures::refusedLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    // A complete conditions line, reused so the rows that follow fail only on the point lines.
    const QByteArray conditions = "Re 200000 Ncrit 9 Mach 0 alpha -6 16 0.5 iterations 20 incidences 45\n";
    // The second line starts with neither keyword, so it is refused and the message numbers it 2.
    QTest::newRow("stray line") << QByteArray("# c\nCLARKY 1.2\n")
                                << "Fichier f.txt, ligne 2 : « polaire NOM » ou « sans-polaire NOM » attendu.";
    QTest::newRow("no name") << QByteArray("polaire \n") << "Fichier f.txt, ligne 1 : nom de profil manquant.";
    QTest::newRow("no conditions") << QByteArray("polaire A\n")
                                   << "Fichier f.txt, ligne 1 : conditions de la polaire de A manquantes.";
    QTest::newRow("unknown key") << QByteArray("polaire A\nRe 1e5 Vitesse 3\n")
                                 << "Fichier f.txt, ligne 2 : « Vitesse » inconnu dans les conditions.";
    // Conditions without Re are refused on their own line even though a point follows.
    QTest::newRow("no Reynolds") << QByteArray("polaire A\nNcrit 9\n0 0 0 0 0 0 0\n")
                                 << "Fichier f.txt, ligne 2 : nombre de Reynolds manquant.";
    QTest::newRow("Reynolds not a number") << QByteArray("polaire A\nRe deux\n")
                                           << "Fichier f.txt, ligne 2 : nombre attendu après « Re ».";
    QTest::newRow("six columns") << QByteArray("polaire A\n" + conditions + "0 0.1 0.01 0.005 -0.05 0.5\n")
                                 << "Fichier f.txt, ligne 3 : sept nombres attendus.";
    // nan is refused although it parses as a double, as the row name says it is not finite.
    QTest::newRow("not finite") << QByteArray("polaire A\n" + conditions + "0 nan 0.01 0.005 -0.05 0.5 0.5\n")
                                << "Fichier f.txt, ligne 3 : « nan » n'est pas un nombre.";
    QTest::newRow("no angle") << QByteArray("polaire A\n" + conditions + "\n")
                              << "Fichier f.txt, ligne 2 : la polaire de A n'a aucune incidence.";
}

void TestShippedFigures::refusedLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    // parse must throw FormatError for every row; returning normally fails the row.
    try {
        ShippedFigures::parse(text, "f.txt");
        QFAIL("read");
    } catch (const ShippedFigures::FormatError& e) {
        QCOMPARE(e.message(), message);
    }
}

// A new collection gets the file's polars and their characteristics, which the ranking reads;
// a section without a polar keeps empty characteristics.
void TestShippedFigures::loadedIntoNewCollection()
{
    QTemporaryDir data;
    // StarterCollection reads sections from the uiuc folder, here holding only rg15 and ag35.
    QVERIFY(QDir(data.path()).mkdir("uiuc"));
    QFile::copy(QStringLiteral(PROFILS_TEST_DATA) + "/selig/rg15.dat", data.filePath("uiuc/rg15.dat"));
    QFile::copy(QStringLiteral(PROFILS_TEST_DATA) + "/selig/ag35.dat", data.filePath("uiuc/ag35.dat"));
    TestCollection source;
    source.addProfile("RG15", diamond());
    PolarStore::store(source.db(), polar("RG15", 200000), true);
    // RG15 has a polar at 200000, AG35 is a section without one, and GONE is named though no
    // section of that name is copied.
    writeText(data.filePath("characteristics.txt"),
              ShippedFigures::text(source.db(), {"RG15", "AG35", "GONE"}, 200000, 9));

    QTemporaryDir target;
    const QString path = target.filePath("Profils.mdb");
    const StarterCollection::Written w =
        StarterCollection::write(path, data.path(), [](const QSqlDatabase& db, const QString& file) {
            QCOMPARE(ShippedFigures::load(db, file), 1);
        });
    QVERIFY(w.figuresLoaded);
    {
        const QSqlDatabase db = Database::open(path);
        QSqlQuery q(db);
        // Only RG15 gets a Czmax; AG35 keeps empty characteristics.
        QVERIFY(q.exec("SELECT Nom, Czmax, Cxmin, alpha FROM TYPE_PROFILS WHERE Czmax IS NOT NULL"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("RG15"));
        QCOMPARE(q.value(1).toDouble(), 0.7);
        QCOMPARE(q.value(2).toDouble(), 80.0);
        QCOMPARE(q.value(3).toDouble(), -1.0);
        QVERIFY(!q.next());
        const QList<StoredPolar> polars = PolarStore::polars(db, "RG15");
        QCOMPARE(polars.size(), 1);
        QCOMPARE(polars[0].points, Points);
        QVERIFY(PolarStore::polars(db, "AG35").isEmpty());
    }
    // The block ends the query and the database handle before the collection is closed.
    Database::close(path);
}

// The file shipped in data/ names every section a new collection gets, with a polar or as
// without one, and reads without a fault.
void TestShippedFigures::shippedFileCoversEverySection()
{
    const QString data = ShippedSections::dataFolder();
    const QString file = QDir(data).filePath(QLatin1String(ShippedSections::FiguresFile));
    // The test depends on data/ holding the figures file.
    if (!QFileInfo::exists(file))
        QSKIP("no figures file in data/");
    const ShippedFigures::Figures figures = ShippedFigures::read(file);
    QSet<QString> named;
    // A name must appear only once among polars, and each polar must yield both Czmax and Cxmin.
    for (const StoredPolar& p : figures.polars) {
        QVERIFY2(!named.contains(p.name), qPrintable(p.name));
        named.insert(p.name);
        QVERIFY2(p.values.czmax && p.values.cxmin, qPrintable(p.name));
    }
    // A name listed as without a polar must not also have one.
    for (const QString& name : figures.without) {
        QVERIFY2(!named.contains(name), qPrintable(name));
        named.insert(name);
    }
    const ShippedSections::Sections shipped =
        ShippedSections::read(QDir(data).filePath(QLatin1String(ShippedSections::SectionsFolder)));
    // A floor on the section count keeps an almost empty sections folder from passing.
    QVERIFY(shipped.profiles.size() > 1600);
    for (const auto& p : shipped.profiles)
        QVERIFY2(named.contains(p.name), qPrintable(p.name));
    for (const auto& p : StarterCollection::generated())
        QVERIFY2(named.contains(p.name), qPrintable(p.name));
    // Most sections converge at these conditions.
    QVERIFY2(figures.polars.size() > 9 * named.size() / 10, qPrintable(QString::number(figures.polars.size())));
}

// Each file of data/polars holds polars at the Reynolds number its name says, of sections a new
// collection gets, each once.
void TestShippedFigures::shippedPolarFilesRead()
{
    const QString figures = QDir(ShippedSections::dataFolder()).filePath(QLatin1String(ShippedSections::FiguresFile));
    // The polar files are located from the figures file's path.
    const QStringList files = ShippedFigures::polarFiles(figures);
    if (files.isEmpty())
        QSKIP("no polar files in data/polars");
    QSet<QString> sections;
    // Every name the figures file knows, with or without a polar, is an allowed section.
    for (const StoredPolar& p : ShippedFigures::read(figures).polars)
        sections.insert(p.name);
    for (const QString& name : ShippedFigures::read(figures).without)
        sections.insert(name);
    for (const QString& file : files) {
        // The name after its first three characters is the Reynolds number: "re-100000.txt" gives
        // "100000" and so 100000.
        const double reynolds = QFileInfo(file).completeBaseName().mid(3).toDouble();
        // Only these four Reynolds numbers are expected among the files.
        QVERIFY2(QList<double>({50000, 100000, 500000, 1000000}).contains(reynolds), qPrintable(file));
        QSet<QString> named;
        for (const StoredPolar& p : ShippedFigures::read(file).polars) {
            QVERIFY2(p.reynolds == reynolds && p.ncrit == 9, qPrintable(file + " " + p.name));
            // Each polar must be of a known section and appear once in its file.
            QVERIFY2(sections.contains(p.name) && !named.contains(p.name), qPrintable(file + " " + p.name));
            named.insert(p.name);
        }
        // A floor on each file's polar count.
        QVERIFY2(named.size() > 200, qPrintable(file));
    }
}

// A collection made before the shipped polars gets those it lacks, for the profiles that are the
// shipped sections (name and points); nothing it holds changes, and a second time adds nothing.
void TestShippedFigures::addedToOlderCollection()
{
    QTemporaryDir data;
    // mkpath also succeeds if the folder already exists.
    QVERIFY(QDir(data.path()).mkpath("uiuc"));
    QVERIFY(QDir(data.path()).mkpath("polars"));
    QFile::copy(QStringLiteral(PROFILS_TEST_DATA) + "/selig/rg15.dat", data.filePath("uiuc/rg15.dat"));
    QFile::copy(QStringLiteral(PROFILS_TEST_DATA) + "/selig/ag35.dat", data.filePath("uiuc/ag35.dat"));
    TestCollection source;
    source.addProfile("RG15", diamond());
    source.addProfile("AG35", diamond());
    PolarStore::store(source.db(), polar("RG15", 200000), true);
    // RG15 gets polars at 100000 and 500000, AG35 only at 100000 in the files written below, since
    // re-500000 names RG15 alone.
    for (const double re : {100000.0, 500000.0}) {
        PolarStore::store(source.db(), polar("RG15", re), true);
        PolarStore::store(source.db(), polar("AG35", re), true);
    }
    writeText(data.filePath("characteristics.txt"), ShippedFigures::text(source.db(), {"RG15", "AG35"}, 200000, 9));
    writeText(data.filePath("polars/re-100000.txt"), ShippedFigures::text(source.db(), {"RG15", "AG35"}, 100000, 9));
    writeText(data.filePath("polars/re-500000.txt"), ShippedFigures::text(source.db(), {"RG15"}, 500000, 9));

    // Made before: the figures at 200 000 only; then a value typed, AG35's points changed.
    QTemporaryDir target;
    const QString path = target.filePath("Profils.mdb");
    // The older collection is built with the 200000 figures only.
    StarterCollection::write(path, data.path(),
                             [](const QSqlDatabase& db, const QString& file) { ShippedFigures::load(db, file); });
    const QSqlDatabase db = Database::open(path);
    // A typed Czmax on RG15 that adding must not overwrite.
    QSqlQuery(db).exec("UPDATE TYPE_PROFILS SET Czmax = 1.9 WHERE Nom = 'RG15'");
    // Doubling AG35's Y makes its points differ from the shipped section, so its polars are not
    // added.
    QSqlQuery(db).exec("UPDATE PROFILES SET Y = 2 * Y WHERE Nom = 'AG35'");
    // A failed query yields its error text as the single row, so the comparison shows why.
    const auto rows = [&](const QString& sql) {
        QStringList out;
        QSqlQuery q(db);
        if (!q.exec(sql))
            return QStringList{q.lastError().text()};
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    };
    // Snapshot of the characteristics before adding, compared afterwards.
    const QStringList characteristics = rows("SELECT Nom || ' ' || ifnull(Czmax, '-') || ' ' || ifnull(Fmax, '-') "
                                             "FROM TYPE_PROFILS ORDER BY rowid");

    // Two polars added, both for RG15, one profile served, and AG35 counted once as a profile
    // whose points differ.
    const ShippedFigures::Added added = ShippedFigures::addShipped(db, data.path());
    QCOMPARE(added.polars, 2);
    QCOMPARE(added.profiles, 1);
    QCOMPARE(added.otherPoints, 1);
    // Reynolds reads back as text with ".0", and only RG15 has polars, now at all three numbers.
    QCOMPARE(rows("SELECT Nom || ' ' || Reynolds FROM POLAIRES ORDER BY Nom, Reynolds"),
             (QStringList{"RG15 100000.0", "RG15 200000.0", "RG15 500000.0"}));
    // Three polars of four points each give 12.
    QCOMPARE(rows("SELECT count(*) FROM POLAIRE_POINTS"), QStringList{QString::number(3 * Points.size())});
    // Adding polars changes no characteristic, the typed 1.9 included.
    QCOMPARE(rows("SELECT Nom || ' ' || ifnull(Czmax, '-') || ' ' || ifnull(Fmax, '-') FROM TYPE_PROFILS ORDER BY rowid"),
             characteristics);
    // A second run finds nothing missing and adds no polar.
    QCOMPARE(ShippedFigures::addShipped(db, data.path()).polars, 0);
    Database::close(path);
}

QTEST_GUILESS_MAIN(TestShippedFigures)
#include "tst_shippedfigures.moc"
