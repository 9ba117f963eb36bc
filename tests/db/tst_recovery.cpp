// Recovery of a damaged collection: pages of the points destroyed, or the file cut short; every
// profile whose pages survive is written whole to a new collection, the others are listed as
// lost, and the damaged file is left as it was.

#include "DamagedFile.h"
#include "Database.h"
#include "ProfileStore.h"
#include "RunProgram.h"
#include "Schema.h"
#include "TestCollection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr int Profiles = 80;

QString nameOf(int i)
{
    return QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
}

// An outline of 41 to 80 points, different for each profile.
QVector<QPointF> outlineOf(int i)
{
    QVector<QPointF> points;
    const int n = 41 + (i * 7) % 40;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * M_PI * k / n;
        points.append({0.5 + 0.5 * std::cos(t), (0.05 + i * 0.0005) * std::sin(t)});
    }
    return points;
}

QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(DamagedFile::bytes(path), QCryptographicHash::Sha256);
}

// The environment of profils-cli: without the stock shell for the recovery table by table.
QProcessEnvironment environment(bool withShell)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!withShell)
        env.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
    return env;
}

// True when the system's stock shell recovers a sound file (Debian's lacks the page reader
// .recover needs).
bool shellRecovers(const QString& path)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    return !shell.isEmpty() && runToEnd(shell, {QStringLiteral("-readonly"), path, QStringLiteral(".recover")}).exitCode == 0;
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void recovered_data();
    void recovered();
    void refusals();
};

void TestRecovery::recovered_data()
{
    QTest::addColumn<QString>("damage"); // "pages": three leaf pages of the points overwritten; "cut"
    QTest::addColumn<bool>("withShell");
    QTest::newRow("pages overwritten, table by table") << "pages" << false;
    QTest::newRow("file cut short, table by table") << "cut" << false;
    QTest::newRow("pages overwritten, SQLite's .recover") << "pages" << true;
}

void TestRecovery::recovered()
{
    QFETCH(QString, damage);
    QFETCH(bool, withShell);
    TestCollection c;
    // Where each point lies: its profile by rowid.
    QHash<qint64, QString> owner;
    {
        const QSqlDatabase db = c.db();
        for (int i = 0; i < Profiles; ++i)
            ProfileStore::store(db, {nameOf(i), outlineOf(i), 10.0 + i, 1.0, QStringLiteral("n° %1").arg(i)},
                                ProfileStore::IfTaken::Refuse);
        for (QSqlQuery q = Database::run(db, QStringLiteral("SELECT cpteur, Nom FROM PROFILES")); q.next();)
            owner.insert(q.value(0).toLongLong(), q.value(1).toString());
    }
    Database::close(c.path());
    if (withShell && !shellRecovers(c.path()))
        QSKIP("the stock sqlite3 shell of this system cannot .recover (no sqlite_dbpage)");

    QSet<QString> lost;
    const QList<int> leaves = DamagedFile::pages(c.path(), QStringLiteral("PROFILES"));
    QVERIFY(leaves.size() > 20);
    if (damage == QLatin1String("pages")) {
        for (const int k : {4, 11, int(leaves.size()) - 6}) {
            for (qint64 rowid : DamagedFile::rowids(c.path(), leaves[k]))
                lost.insert(owner.value(rowid));
            DamagedFile::destroy(c.path(), leaves[k], quint32(k));
        }
        // Each destroyed page held points of a few profiles, none of them whole.
        QVERIFY(lost.size() >= 3);
        QVERIFY(lost.size() < Profiles / 4);
    } else {
        DamagedFile::cut(c.path(), DamagedFile::bytes(c.path()).size() * 7 / 10);
    }
    const QByteArray before = digest(c.path());

    QTemporaryDir out;
    const QString target = QDir(out.path()).filePath(QStringLiteral("nouvelle"));
    const ProgramRun run =
        runToEnd(QStringLiteral(PROFILS_CLI), {QStringLiteral("recover"), c.path(), target}, environment(withShell));
    QCOMPARE(digest(c.path()), before);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(1), QStringLiteral("Des pages de la collection endommagée n'ont pas pu être lues : des profils "
                                            "dont il ne reste rien de lisible, pas même le nom, ne sont pas dans cette "
                                            "liste."));
    lines.removeAt(1);

    const QString recovered = QDir(target).filePath(QLatin1String(Schema::FileName));
    const QSqlDatabase r = Database::open(recovered);
    QSqlQuery integrity = Database::run(r, QStringLiteral("PRAGMA integrity_check"));
    QVERIFY(integrity.next());
    QCOMPARE(integrity.value(0).toString(), QStringLiteral("ok"));
    QStringList kept, said;
    for (QSqlQuery q = Database::run(r, QStringLiteral("SELECT Nom FROM TYPE_PROFILS ORDER BY Nom")); q.next();)
        kept.append(q.value(0).toString());
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("Perdu : ")))
            said.append(line.mid(8).section(QLatin1String(" : "), 0, 0));
    }
    // Every profile kept is whole, as it was.
    for (const QString& name : std::as_const(kept)) {
        const int i = name.mid(1).toInt();
        QCOMPARE(ProfileStore::points(r, name), outlineOf(i));
        QSqlQuery row = Database::run(r, QStringLiteral("SELECT Epaisseur, Commentaire FROM TYPE_PROFILS WHERE Nom = ?"),
                                      {name});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toDouble(), 10.0 + i);
        QCOMPARE(row.value(1).toString(), QStringLiteral("n° %1").arg(i));
    }
    QCOMPARE(lines.value(0), QStringLiteral("Collection récupérée : %1 (%2 profils gardés, %3 perdus, %4)")
                                 .arg(Database::displayPath(recovered))
                                 .arg(kept.size())
                                 .arg(said.size())
                                 .arg(withShell ? QStringLiteral("par la récupération de SQLite")
                                                : QStringLiteral("table par table")));
    if (damage == QLatin1String("pages")) {
        // Exactly the profiles with points on the destroyed pages are lost, and said.
        QCOMPARE(kept.size() + said.size(), Profiles);
        QCOMPARE(QSet<QString>(said.cbegin(), said.cend()), lost);
        for (const QString& line : lines.mid(1))
            QVERIFY2(line.endsWith(QStringLiteral(" : points illisibles (pages endommagées)")), qPrintable(line));
    } else {
        // The file padded back to its pages, every profile is kept whole or said to be lost.
        QCOMPARE(kept.size() + said.size(), Profiles);
        QVERIFY(!said.isEmpty());
        QVERIFY2(!kept.isEmpty(), qPrintable(run.out));
    }
    Database::close(recovered);
}

// A new collection is never written over one; a file that is not there is said.
void TestRecovery::refusals()
{
    TestCollection c;
    const ProgramRun over = runToEnd(QStringLiteral(PROFILS_CLI), {QStringLiteral("recover"), c.path(), c.folder()});
    QCOMPARE(over.exitCode, 1);
    QCOMPARE(over.err.trimmed(),
             QStringLiteral("Refusé : %1 existe déjà.").arg(Database::displayPath(c.path())));
    QTemporaryDir out;
    const QString missing = QDir(out.path()).filePath(QStringLiteral("absent.mdb"));
    const ProgramRun none = runToEnd(QStringLiteral(PROFILS_CLI), {QStringLiteral("recover"), missing, out.path()});
    QCOMPARE(none.exitCode, 1);
    QCOMPARE(none.err.trimmed(), QStringLiteral("La collection %1 est introuvable.").arg(Database::displayPath(missing)));
    QVERIFY(!QFileInfo::exists(QDir(out.path()).filePath(QLatin1String(Schema::FileName))));
}

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
