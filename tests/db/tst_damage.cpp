// Damage met after a collection was opened: pages overwritten under a connection that reads and
// writes it, and under an import running; the file cut short under profils-cli. Each time the
// French message names the collection and what to do, the command line exits with its own
// status, and nothing is written after it.

#include "AirfoilExchange.h"
#include "AirfoilFile.h"
#include "AirfoilGeometry.h"
#include "DamagedFile.h"
#include "Damage.h"
#include "DataSource.h"
#include "Database.h"
#include "ProfileStore.h"
#include "RunProgram.h"
#include "Statements.h"
#include "TestCollection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSqlQuery>
#include <QtTest>

namespace {

constexpr int Profiles = 60;

QString nameOf(int i)
{
    return QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
}

void fill(TestCollection& c)
{
    for (int i = 0; i < Profiles; ++i)
        ProfileStore::store(c.db(), {nameOf(i), AirfoilGeometry::naca(QStringLiteral("%1").arg(2400 + i, 4, 10, QLatin1Char('0'))), 12, 2, {}},
                            ProfileStore::IfTaken::Refuse);
}

// The leaf page of PROFILES that holds the first point of a profile.
int pageOf(TestCollection& c, const QString& name)
{
    const qint64 rowid = c.scalar(QStringLiteral("SELECT min(cpteur) FROM PROFILES WHERE Nom = '%1'").arg(name)).toLongLong();
    for (int page : DamagedFile::pages(c.path(), QStringLiteral("PROFILES"))) {
        if (DamagedFile::rowids(c.path(), page).contains(rowid))
            return page;
    }
    return -1;
}

QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(DamagedFile::bytes(path), QCryptographicHash::Sha256);
}

QString corrupt(const TestCollection& c)
{
    return Damage::message(Damage::Kind::Corrupt, Database::displayPath(c.path()));
}

// An import that another program, or the disk, damages after its second file.
class DamagingListener : public AirfoilExchange::Listener
{
public:
    explicit DamagingListener(TestCollection& c) : m_c(c) {}
    bool progress(int done, int, const QString&) override
    {
        if (done == 2) {
            // The last leaf page of the points, where the next profile's points go.
            DamagedFile::destroy(m_c.path(), DamagedFile::pages(m_c.path(), QStringLiteral("PROFILES")).last(), 7);
            DamagedFile::bumpCounter(m_c.path());
        }
        return true;
    }
    AirfoilExchange::Decision existing(const QString&, const QString&) override
    {
        return {AirfoilExchange::Decision::Kind::FreeName, {}};
    }

private:
    TestCollection& m_c;
};

} // namespace

class TestDamage : public QObject
{
    Q_OBJECT

private slots:
    void underAConnection();
    void underAnImport();
    void commandLine_data();
    void commandLine();
};

// Read through the program's connection and its data source, then a change refused: the file
// stays as the damage left it.
void TestDamage::underAConnection()
{
    TestCollection c;
    fill(c);
    const QSqlDatabase db = c.db();
    DataSource points(QStringLiteral("Data_Profils"));
    points.setDatabaseName(c.path());
    points.setRecordSource(Statements::allPoints());
    points.refresh();
    const auto walk = [&](const QString& name) {
        return points.findEvery(Statements::drawCriterion(name), {QStringLiteral("X"), QStringLiteral("Y")},
                                [](const QVector<double>&) {});
    };
    QVERIFY(walk(nameOf(30)));
    QVERIFY(!Damage::metIn(Database::displayPath(c.path())));

    DamagedFile::destroy(c.path(), pageOf(c, nameOf(30)), 1);
    DamagedFile::bumpCounter(c.path());
    const QByteArray damaged = digest(c.path());

    try {
        walk(nameOf(30));
        QFAIL("the drawing read a destroyed page");
    } catch (const CollectionDamaged& e) {
        QCOMPARE(e.message(), corrupt(c));
    }
    try {
        ProfileStore::points(db, nameOf(30));
        QFAIL("the points were read from a destroyed page");
    } catch (const CollectionDamaged& e) {
        QCOMPARE(e.message(), corrupt(c));
        QCOMPARE(e.kind(), Damage::Kind::Corrupt);
    }
    QCOMPARE(Damage::metIn(Database::displayPath(c.path())), Damage::Kind::Corrupt);
    // Pages that survive still read; nothing more is written.
    QCOMPARE(ProfileStore::points(db, nameOf(2)).size(), AirfoilGeometry::naca(QStringLiteral("2402")).size());
    try {
        ProfileStore::store(db, {QStringLiteral("NOUVEAU"), diamond(), 10, 0, {}}, ProfileStore::IfTaken::Refuse);
        QFAIL("a change was made to a damaged collection");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("rien n'y est plus écrit")), qPrintable(e.message()));
        QVERIFY(e.message().contains(QStringLiteral("profils-cli recover ") + Database::displayPath(c.path())));
    }
    QVERIFY_THROWS_EXCEPTION(DbError, ProfileStore::remove(db, nameOf(2)));
    Database::close(c.path());
    QCOMPARE(digest(c.path()), damaged);
}

// The third file meets the damage: refused with the message, the files after it not read, and
// nothing of either stored.
void TestDamage::underAnImport()
{
    TestCollection c;
    fill(c);
    QStringList files;
    for (const char* digits : {"0006", "0009", "0012", "0015", "0018"}) {
        const QString file = QDir(c.folder()).filePath(QStringLiteral("naca%1.dat").arg(QLatin1String(digits)));
        AirfoilFile::writeSelig(file, QStringLiteral("IMPORT %1").arg(QLatin1String(digits)),
                                AirfoilGeometry::naca(QLatin1String(digits)));
        files.append(file);
    }
    DamagingListener listener(c);
    const QList<AirfoilExchange::Result> results = AirfoilExchange::importFiles(c.db(), files, listener);
    QCOMPARE(results.size(), 5);
    QCOMPARE(int(results[0].outcome), int(AirfoilExchange::Outcome::Imported));
    QCOMPARE(int(results[1].outcome), int(AirfoilExchange::Outcome::Imported));
    QCOMPARE(int(results[2].outcome), int(AirfoilExchange::Outcome::Refused));
    QCOMPARE(results[2].line, QStringLiteral("Refusé : Fichier naca0012.dat : ") + corrupt(c));
    for (int i : {3, 4}) {
        QCOMPARE(int(results[i].outcome), int(AirfoilExchange::Outcome::NotRead));
        QCOMPARE(results[i].line, QStringLiteral("Fichier %1 : non lu, import interrompu.").arg(results[i].fileName));
    }
    // Read through the name index, which the damage spared: the first two whole, the others
    // not there at all.
    QCOMPARE(c.scalar("SELECT count(*) FROM TYPE_PROFILS WHERE NomPlie LIKE 'import%'").toInt(), 2);
    const QString index =
        c.scalar("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'PROFILES'").toString();
    QCOMPARE(c.scalar("SELECT count(*) FROM PROFILES INDEXED BY " + index + " WHERE NomPlie IN ('import 0012', 'import 0015', 'import 0018')").toInt(),
             0);
}

void TestDamage::commandLine_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("message"); // %1: the collection
    const QString damaged = QStringLiteral("La collection %1 est endommagée : SQLite y trouve des pages illisibles.");
    const QString cut = QStringLiteral("La collection %1 est endommagée : elle ne peut pas être lue.");
    QTest::newRow("export, a page of the points destroyed") << "page" << QStringList{"export", nameOf(30), "out.dat"}
                                                            << damaged;
    QTest::newRow("template, a page of the points destroyed")
        << "page" << QStringList{"template", nameOf(30), "--chord", "200", "out.svg"} << damaged;
    QTest::newRow("import, the index destroyed") << "index" << QStringList{"import", "in.dat"} << damaged;
    QTest::newRow("import, cut short") << "cut" << QStringList{"import", "in.dat"} << cut;
    QTest::newRow("export, cut short") << "cut" << QStringList{"export", nameOf(2), "out.dat"} << cut;
}

// profils-cli says the damage in French, with what to do, exits with status 3 and writes
// nothing: neither the collection nor the file asked for.
void TestDamage::commandLine()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, command);
    QFETCH(QString, message);
    TestCollection c;
    fill(c);
    AirfoilFile::writeSelig(QDir(c.folder()).filePath(QStringLiteral("in.dat")), QStringLiteral("ENTRANT"), diamond());
    const QString index =
        c.scalar("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'PROFILES'").toString();
    const int page = pageOf(c, nameOf(30));
    Database::close(c.path());
    if (damage == QLatin1String("page")) {
        DamagedFile::destroy(c.path(), page, 3);
    } else if (damage == QLatin1String("index")) {
        for (int p : DamagedFile::pages(c.path(), index))
            DamagedFile::destroy(c.path(), p, quint32(p));
    } else {
        DamagedFile::cut(c.path(), DamagedFile::bytes(c.path()).size() / 2);
    }
    const QByteArray before = digest(c.path());
    QStringList args = command;
    for (QString& a : args) {
        if (a.endsWith(QLatin1String(".dat")) || a.endsWith(QLatin1String(".svg")))
            a = QDir(c.folder()).filePath(a);
    }
    args.insert(1, QStringLiteral("--collection"));
    args.insert(2, c.folder());
    const ProgramRun run = runToEnd(QStringLiteral(PROFILS_CLI), args);
    QCOMPARE(run.exitCode, Damage::ExitStatus);
    const QString shown = Database::displayPath(c.path());
    QVERIFY2(run.err.contains(message.arg(shown)), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("profils-cli recover %1 NOUVEAU_DOSSIER").arg(shown)), qPrintable(run.err));
    QCOMPARE(digest(c.path()), before);
    for (const char* file : {"out.dat", "out.svg"})
        QVERIFY(!QFile::exists(QDir(c.folder()).filePath(QLatin1String(file))));
    // The usage says it.
    QVERIFY(runToEnd(QStringLiteral(PROFILS_CLI), {}).err.contains(QStringLiteral("Exit status 3: the collection was found damaged")));
}

QTEST_GUILESS_MAIN(TestDamage)
#include "tst_damage.moc"
