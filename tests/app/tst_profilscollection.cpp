// The main window on each kind of collection it can meet: one it cannot open, one it can only
// read, one holding triggers and views, one with no profile.

#include "AirfoilFile.h"
#include "AirfoilGeometry.h"
#include "CollectionCheck.h"
#include "Controls.h"
#include "Database.h"
#include "MainWindowFixture.h"
#include "ProfileStore.h"
#include "Schema.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Gives the path with the platform's own separators, which is how the window is expected to name
// the file inside its refusal messages; on Windows those are backslashes, so comparing against the
// raw path would fail there.
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Writes a Selig-format text file named fileName in folder, holding under the given profile name
// the outline that AirfoilGeometry::naca returns for "2412" and 20, and returns the file's full
// path for queuing as a file-dialog answer.
QString seligFile(const QString& folder, const QString& fileName, const QString& name)
{
    const QString path = QDir(folder).filePath(fileName);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(AirfoilFile::seligText(name, AirfoilGeometry::naca("2412", 20)).toUtf8());
    return path;
}

// Works on the file through the SQLite C API, outside the program's own database layer, so the
// tables, triggers and views it adds are ones the window has to discover for itself. sqlite3_exec
// runs every statement in sql, so several can be passed separated by semicolons. A failed QCOMPARE
// here returns from this helper only.
void runSql(const QString& path, const char* sql)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QCOMPARE(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

// Object names of the menu actions that write to the collection; readOnlyCollection expects every
// one of them disabled. IM_Export is left out because exporting only reads the collection.
QStringList changingCommands()
{
    return {"IM_IMPORT", "IM_Add", "IM_RECORD", "IM_DELETE", "IM_RENAME"};
}

} // namespace

class TestProfilsCollection : public QObject
{
    Q_OBJECT

private slots:
    void refusedCollection_data();
    void refusedCollection();
    void emptyCollectionThenImport();
    void readOnlyCollection();
    void triggersAndViewsIgnored();
};

// Each row names how Profils.mdb is prepared and the one message expected, with %1 standing for
// the file's native path.
void TestProfilsCollection::refusedCollection_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "none" << "La collection %1 est introuvable.";
    QTest::newRow("folder") << "folder" << "%1 est un dossier, pas une collection de profils.";
    QTest::newRow("not SQLite") << "text"
                                << "%1 n'est pas une collection de profils : ce n'est pas un fichier de base de données "
                                   "SQLite.";
    QTest::newRow("table missing") << "sql" << "La collection %1 n'a pas de table TYPE_PROFILS.";
    QTest::newRow("locked") << "locked"
                            << "La collection %1 est verrouillée par un autre programme. Fermez-le, ou attendez qu'il "
                               "ait fini, puis réessayez.";
}

// The window loads, says at its first activation why the collection cannot be opened, naming
// the file, and ends; nothing is created.
void TestProfilsCollection::refusedCollection()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The window is reached only through the current directory set further down, so the file must
    // carry exactly this name inside the temporary folder.
    const QString path = dir.filePath("Profils.mdb");
    // other stays null except in the "locked" case, and the cleanup after the window closes
    // releases it only when it was set.
    sqlite3* other = nullptr;
    // The "none" setup has no branch: nothing is created, so the file is missing.
    if (setup == "folder") {
        QDir(dir.path()).mkdir("Profils.mdb");
    } else if (setup == "text") {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("NACA 0012\n1 0\n");
    } else if (setup == "sql") {
        // A real SQLite file whose only table is PROFILES, so the open succeeds and only the
        // TYPE_PROFILS check can refuse it.
        runSql(path, "CREATE TABLE PROFILES (Nom TEXT, X REAL, Y REAL, cpteur INTEGER PRIMARY KEY);");
    } else if (setup == "locked") {
        {
            // The inner scope drops this QSqlDatabase handle before Database::close, so the
            // program's own layer holds no connection and the raw handle below is the only one on
            // the file.
            QSqlDatabase db = Schema::createFile(path);
        }
        Database::close(path);
        sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        // The exclusive transaction keeps the file locked until the ROLLBACK further down, which
        // runs only after the window is gone, so every attempt the window makes finds it locked.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Listing of the folder before the window runs, compared at the end to show that the refused
    // window created nothing next to the file.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    ScriptedDialogs dialogs;
    {
        // The window lives in its own scope so it is destroyed before the current directory is
        // restored and before the lock is released.
        Profils w(dialogs);
        w.Form_Load();
        // Loading must stay silent; the message is expected only from the first activation.
        QVERIFY(dialogs.shown.isEmpty());
        w.Form_Activate();
    }
    QDir::setCurrent(previous);
    if (other) {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    // Exactly one message, with the native path put in place of %1.
    QCOMPARE(dialogs.messages(), QStringList{message.arg(shown(path))});
    QCOMPARE(dialogs.shown.first().icon, UserDialogs::Icon::Critical);
    // 1 is the code the window ended with; the other tests expect -1 there, the value when the
    // window has not ended.
    QCOMPARE(dialogs.endedWith, 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// An empty collection opens with an empty list; printing, searching and editing say there is
// no profile; an import fills it and shows the profile imported.
void TestProfilsCollection::emptyCollectionThenImport()
{
    MainWindowFixture f;
    f.collection.enter();
    Profils& w = f.open();
    QCOMPARE(f.dialogs.endedWith, -1);
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.nameList()->count(), 0);
    QCOMPARE(f.nameList()->currentText(), QString());

    // The same no-profile text is expected from each of the four commands below, and the titles
    // tell which command showed which box: Command2 prints, Command9 searches, Command8 edits; the
    // export box's title is not checked.
    const QString noProfile = CollectionCheck::noProfile();
    control<QToolButton>(w, "Command2")->click();
    control<QToolButton>(w, "Command9")->click();
    control<QToolButton>(w, "Command8")->click();
    control<QAction>(w, "IM_Export")->trigger();
    QCOMPARE(f.dialogs.messages(), QStringList(4, noProfile));
    QCOMPARE(f.dialogs.shown[0].title, QString("Imprimer"));
    QCOMPARE(f.dialogs.shown[1].title, QString("Recherche sur Critères"));
    QCOMPARE(f.dialogs.shown[2].title, QString("Edition"));
    // The search command must not create its window when there is no profile.
    QVERIFY(!w.searchWindow());
    QCOMPARE(f.dialogs.endedWith, -1);

    QTemporaryDir files;
    // The queued list is the answer to the file dialog that IM_IMPORT opens.
    f.dialogs.openAnswers.enqueue({seligFile(files.path(), "clarky.dat", "CLARK Y")});
    control<QAction>(w, "IM_IMPORT")->trigger();
    QCOMPARE(f.dialogs.messages().last(), QString("1 profil(s) importé(s) sur 1 fichier(s).\n\n"
                                                  "Fichier clarky.dat : Profil CLARK Y Importé"));
    QCOMPARE(f.nameList()->count(), 1);
    QCOMPARE(f.nameList()->currentText(), QString("CLARK Y"));
    // After the import the characteristic boxes are filled for CLARK Y, and the comment box names
    // the file it came from.
    QVERIFY(!control<QLineEdit>(w, "Text9")->text().isEmpty());
    QVERIFY(control<QPlainTextEdit>(w, "Text8")->toPlainText().contains("clarky.dat"));
    QCOMPARE(f.dialogs.endedWith, -1);

    // Now there is a profile to edit.
    const int shownBefore = f.dialogs.shown.size();
    // With a profile present the editing button shows no box at all, so the count of recorded
    // boxes does not move.
    control<QToolButton>(w, "Command8")->click();
    QCOMPARE(f.dialogs.shown.size(), shownBefore);
}

// A collection that cannot be written opens for reading: it says so once, the commands that
// change it are disabled and say why, and reading, printing and exporting still work.
void TestProfilsCollection::readOnlyCollection()
{
    MainWindowFixture f;
    f.collection.addProfile("ALPHA", diamond(0.1), {{"Epaisseur", 10.0}});
    // The fixture's connection is closed before the file loses its write permission, so the window
    // opens a fresh connection that can only read.
    Database::close(f.collection.path());
    QVERIFY(QFile::setPermissions(f.collection.path(), QFile::ReadOwner | QFile::ReadGroup));
    f.collection.enter();
    Profils& w = f.open();
    // The read-only notice is the only box, shown once while opening.
    QCOMPARE(f.dialogs.messages(), QStringList{CollectionCheck::readOnlyNotice(f.collection.path())});
    QCOMPARE(f.nameList()->currentText(), QString("ALPHA"));
    // The stored Epaisseur of 10.0 is shown as "10".
    QCOMPARE(control<QLineEdit>(w, "Text9")->text(), QString("10"));

    const QString reason = CollectionCheck::readOnlyReason();
    QCOMPARE(reason, QString("La collection est en lecture seule : elle ne peut pas être modifiée."));
    for (const QString& name : changingCommands()) {
        QAction* a = control<QAction>(w, name);
        QVERIFY2(!a->isEnabled(), qPrintable(name));
        QCOMPARE(a->toolTip(), reason);
        QCOMPARE(a->statusTip(), reason);
    }
    QVERIFY(!control<QToolButton>(w, "Command8")->isEnabled());
    // The editing button keeps its own tooltip text and has the read-only reason added at its end,
    // hence endsWith instead of an exact match.
    QVERIFY(control<QToolButton>(w, "Command8")->toolTip().endsWith(reason));
    QVERIFY(control<QLineEdit>(w, "Text9")->isReadOnly());
    QVERIFY(control<QPlainTextEdit>(w, "Text8")->isReadOnly());
    QCOMPARE(control<QLabel>(w, "LectureSeule")->toolTip(), reason);
    // Exporting and printing only read the collection, so they stay enabled.
    QVERIFY(control<QAction>(w, "IM_Export")->isEnabled());
    QVERIFY(control<QToolButton>(w, "Command2")->isEnabled());

    QTemporaryDir files;
    // The queued path answers the save dialog of the export that follows.
    f.dialogs.saveAnswers.enqueue(files.filePath("alpha.dat"));
    triggerMenu(w, "IM_Export");
    QCOMPARE(f.dialogs.messages().last(), QString("Fichier alpha.dat : Profil ALPHA Exporté"));
    // Closing the window by hand must not count as the program ending.
    w.close();
    QCOMPARE(f.dialogs.endedWith, -1);
}

// Triggers and views of a collection received from someone else are said and do not run.
void TestProfilsCollection::triggersAndViewsIgnored()
{
    MainWindowFixture f;
    f.collection.addProfile("ALPHA", diamond(0.1));
    f.collection.addProfile("BETA", diamond(0.2));
    Database::close(f.collection.path());
    // The trigger would delete the points of every other profile as soon as a row is inserted into
    // TYPE_PROFILS, and the view is a second foreign object; both are written straight into the
    // file after the fixture's connection is closed.
    runSql(f.collection.path(),
           "CREATE TRIGGER wipe AFTER INSERT ON TYPE_PROFILS BEGIN DELETE FROM PROFILES WHERE Nom <> NEW.Nom; END;"
           "CREATE VIEW noms AS SELECT Nom FROM TYPE_PROFILS;");
    f.collection.enter();
    Profils& w = f.open();
    // One warning names both objects, each with its kind.
    QCOMPARE(f.dialogs.messages(),
             QStringList{CollectionCheck::ignoredNotice(f.collection.path(), {"déclencheur wipe", "vue noms"})});
    QCOMPARE(f.dialogs.shown.first().icon, UserDialogs::Icon::Warning);

    QTemporaryDir files;
    f.dialogs.openAnswers.enqueue({seligFile(files.path(), "gamma.dat", "GAMMA")});
    control<QAction>(w, "IM_IMPORT")->trigger();
    // Importing GAMMA inserts into TYPE_PROFILS; ALPHA and BETA keeping their points shows the
    // trigger never ran. For GAMMA only the number of points is compared.
    QCOMPARE(f.nameList()->count(), 3);
    QCOMPARE(ProfileStore::points(f.collection.db(), "ALPHA"), diamond(0.1));
    QCOMPARE(ProfileStore::points(f.collection.db(), "BETA"), diamond(0.2));
    QCOMPARE(ProfileStore::points(f.collection.db(), "GAMMA").size(), AirfoilGeometry::naca("2412", 20).size());
}

QTEST_MAIN(TestProfilsCollection)
#include "tst_profilscollection.moc"
