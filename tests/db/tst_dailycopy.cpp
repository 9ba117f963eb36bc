// The copy kept beside a collection once a day: made before the day's first change, a sound
// SQLite file the stock shell reads, the last seven kept, never for a collection opened for
// reading, and not at all when the setting is off.

#include "DailyCopy.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "ProfileStore.h"
#include "RunProgram.h"
#include "Statements.h"
#include "TestCollection.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

ProfileStore::NewProfile profile(const QString& name)
{
    return {name, diamond(), 10, 0, {}};
}

// What the stock shell says of a file.
QString shell(const QString& path, const QString& sql)
{
    return runToEnd(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {path, sql}).out.trimmed();
}

} // namespace

class TestDailyCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { DailyCopy::setEnabled(true); }
    void madeOnceBeforeTheFirstChange();
    void madeWithTheWindowsSourcesOpen();
    void lastSevenKept();
    void neverForReading();
    void settingOff();

private:
    QTemporaryDir m_settings;
};

// The settings of this test, not the user's.
void TestDailyCopy::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty());
}

void TestDailyCopy::madeOnceBeforeTheFirstChange()
{
    TestCollection c;
    const QSqlDatabase db = c.db();
    DailyCopy::setEnabled(false);
    ProfileStore::store(db, profile(QStringLiteral("AVANT")), ProfileStore::IfTaken::Refuse);
    QVERIFY(DailyCopy::copiesOf(c.path()).isEmpty());

    DailyCopy::setEnabled(true);
    ProfileStore::store(db, profile(QStringLiteral("PREMIER")), ProfileStore::IfTaken::Refuse);
    const QString copy = DailyCopy::pathFor(c.path(), QDate::currentDate());
    QCOMPARE(DailyCopy::copiesOf(c.path()), QStringList{copy});
    QCOMPARE(QFileInfo(copy).fileName(),
             QStringLiteral("Profils.mdb.copie-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The collection as the day found it: before the first change.
    QCOMPARE(shell(copy, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(shell(copy, QStringLiteral("SELECT group_concat(Nom) FROM TYPE_PROFILS")), QStringLiteral("AVANT"));
    QCOMPARE(shell(copy, QStringLiteral("SELECT count(*) FROM PROFILES")), QString::number(diamond().size()));

    // Later changes of the day leave it as it is.
    const QDateTime written = QFileInfo(copy).lastModified();
    ProfileStore::rename(db, QStringLiteral("PREMIER"), QStringLiteral("SECOND"));
    ProfileStore::remove(db, QStringLiteral("AVANT"));
    QCOMPARE(DailyCopy::copiesOf(c.path()), QStringList{copy});
    QCOMPARE(QFileInfo(copy).lastModified(), written);
    QCOMPARE(shell(copy, QStringLiteral("SELECT group_concat(Nom) FROM TYPE_PROFILS")), QStringLiteral("AVANT"));
    QCOMPARE(shell(c.path(), QStringLiteral("SELECT group_concat(Nom) FROM TYPE_PROFILS")), QStringLiteral("SECOND"));
}

// The main window keeps its sources open on the collection, a cursor part way through the
// points and a list of names read as far as it is shown: the copy is made all the same.
void TestDailyCopy::madeWithTheWindowsSourcesOpen()
{
    TestCollection c;
    DailyCopy::setEnabled(false);
    for (int i = 0; i < 300; ++i)
        ProfileStore::store(c.db(), profile(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))),
                            ProfileStore::IfTaken::Refuse);
    DailyCopy::setEnabled(true);
    DataSource points(QStringLiteral("Data_Profils")), names(QStringLiteral("Data_Temp"));
    points.setDatabaseName(c.path());
    points.setRecordSource(Statements::allPoints());
    points.refresh();
    for (int i = 0; i < 10; ++i)
        points.moveNext();
    names.setDatabaseName(c.path());
    names.setRecordSource(Statements::profileNames());
    names.refresh();
    QVERIFY(names.canFetchMore());
    ProfileStore::store(c.db(), profile(QStringLiteral("NOUVEAU")), ProfileStore::IfTaken::Refuse);
    const QString copy = DailyCopy::pathFor(c.path(), QDate::currentDate());
    QCOMPARE(DailyCopy::copiesOf(c.path()), QStringList{copy});
    QCOMPARE(shell(copy, QStringLiteral("SELECT count(*) FROM TYPE_PROFILS")), QStringLiteral("300"));
}

// Eight days in a row: the eighth day's copy removes the first day's.
void TestDailyCopy::lastSevenKept()
{
    TestCollection c;
    const QSqlDatabase db = c.db();
    const QDate first(2026, 3, 1);
    QStringList expected;
    for (int d = 0; d < 8; ++d) {
        DailyCopy::beforeChange(db, first.addDays(d));
        expected.append(DailyCopy::pathFor(c.path(), first.addDays(d)));
        QCOMPARE(DailyCopy::copiesOf(c.path()), expected.mid(std::max(0, int(expected.size()) - DailyCopy::Kept)));
    }
    QVERIFY(!QFileInfo::exists(DailyCopy::pathFor(c.path(), first)));
    QCOMPARE(DailyCopy::copiesOf(c.path()).size(), 7);
    QCOMPARE(shell(DailyCopy::pathFor(c.path(), first.addDays(7)), QStringLiteral("PRAGMA integrity_check")),
             QStringLiteral("ok"));
}

// A collection that cannot be written is never copied over, nor beside.
void TestDailyCopy::neverForReading()
{
    TestCollection c;
    ProfileStore::store(c.db(), profile(QStringLiteral("A")), ProfileStore::IfTaken::Refuse);
    const QString copy = DailyCopy::pathFor(c.path(), QDate::currentDate());
    QVERIFY(QFile::remove(copy));
    Database::close(c.path());
    QVERIFY(QFile::setPermissions(c.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QSqlDatabase db = c.db();
    QVERIFY(Database::isReadOnly(db));
    DailyCopy::beforeChange(db);
    QVERIFY_THROWS_EXCEPTION(DbError, ProfileStore::store(db, profile(QStringLiteral("B")), ProfileStore::IfTaken::Refuse));
    QVERIFY(DailyCopy::copiesOf(c.path()).isEmpty());
    Database::close(c.path());
    QFile::setPermissions(c.path(), QFile::ReadOwner | QFile::WriteOwner);
}

void TestDailyCopy::settingOff()
{
    DailyCopy::setEnabled(false);
    QVERIFY(!DailyCopy::enabled());
    TestCollection c;
    ProfileStore::store(c.db(), profile(QStringLiteral("A")), ProfileStore::IfTaken::Refuse);
    QVERIFY(DailyCopy::copiesOf(c.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestDailyCopy)
#include "tst_dailycopy.moc"
