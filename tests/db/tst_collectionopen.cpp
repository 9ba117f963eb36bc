// Opening a collection: each case a user can meet, with what the program and the command line
// say, and nothing created or changed by a refused opening.

#include "AirfoilExchange.h"
#include "AirfoilGeometry.h"
#include "CollectionCheck.h"
#include "DataSource.h"
#include "Damage.h"
#include "Database.h"
#include "FoldedNames.h"
#include "ProfileStore.h"
#include "RunProgram.h"
#include "Schema.h"
#include "Statements.h"
#include "TestCollection.h"
#include "WriteTransaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>
#include <sqlite3.h>
#include <sys/stat.h>

using CollectionCheck::CollectionError;
using CollectionCheck::Problem;

namespace {

using Run = ProgramLines;

// Runs the command-line program built as PROFILS_CLI until it exits; tests compare its exit code
// and its output and error streams as lists of lines, so a message of two lines is compared after
// splitting on the newline.
Run cli(const QStringList& args)
{
    return runToEndByLines(QStringLiteral(PROFILS_CLI), args);
}

// Writes a file with SQLite alone, as another program would.
void writeWithSqlite(const QString& path, const QByteArray& sql)
{
    sqlite3* h = nullptr;
    // READWRITE with CREATE makes the file when it is missing, which is how the "sql" rows of
    // refused_data get a collection that no code of the program has touched.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs every statement of the text in turn and stops at the first one that fails,
    // leaving SQLite's message in error.
    const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it; error stays null when every statement
    // succeeded.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    // The handle is closed before the check, so a failed statement still leaves the file free for
    // the test that follows.
    sqlite3_close(h);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// What a folder holds: every file's name and a digest of its bytes.
QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden entries and folders are listed too, so any file that an opening leaves beside the
    // collection, visible or not, changes the map.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        QFile f(e.absoluteFilePath());
        // A folder maps to a fixed marker and an unopenable file to another; any other file maps
        // to the SHA-256 of its bytes, so changing even one byte makes two maps unequal.
        files[e.fileName()] = e.isDir() ? QByteArray("folder")
                              : f.open(QIODevice::ReadOnly)
                                  ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                  : QByteArray("unreadable");
    }
    return files;
}

QString shown(const QString& path)
{
    // Expected messages pass paths through this, so they name the file in the platform's own
    // separators, as the program's messages do.
    return QDir::toNativeSeparators(path);
}

// The smallest PROFILES the checks accept: the columns are in the order Nom, X, Y, cpteur, and
// cpteur fills itself when an INSERT leaves it out.
const QByteArray Points = "CREATE TABLE PROFILES (Nom TEXT COLLATE NOCASE NOT NULL, X REAL, Y REAL, "
                          "cpteur INTEGER PRIMARY KEY AUTOINCREMENT);";
// TYPE_PROFILS with its full column list; the "column missing" row removes Czmax from this text to
// leave exactly one column out.
const QByteArray Characteristics =
    "CREATE TABLE TYPE_PROFILS (Nom TEXT COLLATE NOCASE NOT NULL, Epaisseur REAL, Courbure REAL, alpha REAL, Cm0 REAL, "
    "Czmax REAL, Cz_a_fmax REAL, Cx_a_fmax REAL, Cxmin REAL, Cz_a_Cxmin REAL, Fmax REAL, Commentaire TEXT);";

QVector<QPointF> outline()
{
    // Every seligFile writes this outline, and emptyCollectionOpens compares the imported points
    // with it, so both must come from this one call.
    return AirfoilGeometry::naca("2412", 20);
}

QString seligFile(const QTemporaryDir& dir, const QString& fileName, const QString& name)
{
    // The name written inside the file, not the file name, is what an import stores; export later
    // asks for that name, for example "CLARK Y".
    const QString path = dir.filePath(fileName);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(AirfoilFile::seligText(name, outline()).toUtf8());
    return path;
}

// Holds a lock of the collection from a connection of its own, as another program would.
class OtherProgram
{
public:
    // Opens a connection of its own without CREATE and starts the given transaction at once, so
    // its lock is taken before Database::open or a change tries the file.
    OtherProgram(const QString& path, const char* begin)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr);
        // held is true only when the BEGIN succeeded, that is, when this connection really has the
        // lock; each test checks this before timing or refusing anything.
        m_held = sqlite3_exec(m_h, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherProgram()
    {
        // ROLLBACK ends the transaction without writing and releases the lock before the handle
        // closes, so destroying the object frees the collection.
        sqlite3_exec(m_h, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_h);
    }
    bool held() const { return m_held; }

private:
    // This connection's handle, separate from any connection the program under test opens.
    sqlite3* m_h = nullptr;
    bool m_held = false;
};

} // namespace

class TestCollectionOpen : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void lockedByAnotherProgram_data();
    void lockedByAnotherProgram();
    void busyWriterWaitsThenSays();
    void emptyCollectionOpens();
    void shellMadeCollectionOpens();
    void namesChangedByAnotherProgram_data();
    void namesChangedByAnotherProgram();
    void readOnlyOpensForReading();
    void readOnlyWithoutFoldedNames();
    void plantedTriggersAndViewsDoNotAct();
};

void TestCollectionOpen::refused_data()
{
    // Selects how refused() prepares Profils.mdb: nothing, a folder of that name, raw bytes, SQL
    // run by SQLite alone, or a real collection cut in half.
    QTest::addColumn<QString>("setup"); // none, folder, bytes, sql, truncated
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("message"); // %1: the collection's file

    // The generator is seeded, so every run writes the same 4096 bytes and a failure can be
    // repeated.
    QByteArray noise(4096, 0);
    QRandomGenerator random(17);
    for (char& b : noise)
        b = char(random.bounded(256));

    QTest::newRow("missing") << "none" << QByteArray() << int(Problem::NotFound)
                             << "La collection %1 est introuvable.";
    QTest::newRow("folder") << "folder" << QByteArray() << int(Problem::Folder)
                            << "%1 est un dossier, pas une collection de profils.";
    QTest::newRow("empty file") << "bytes" << QByteArray() << int(Problem::EmptyFile)
                                << "%1 est un fichier vide, pas une collection de profils.";
    const QString notSqlite =
        "%1 n'est pas une collection de profils : ce n'est pas un fichier de base de données SQLite.";
    QTest::newRow("random bytes") << "bytes" << noise << int(Problem::NotADatabase) << notSqlite;
    // A non-empty text file that is not SQLite gets the same message as random bytes, unlike the
    // empty file, which has a message of its own.
    QTest::newRow("airfoil file") << "bytes" << QByteArray("NACA 0012\n1.0 0.0\n0.5 0.06\n")
                                  << int(Problem::NotADatabase) << notSqlite;
    // This message has two lines; the command-line check compares it line by line after splitting
    // it on the newline.
    QTest::newRow("truncated") << "truncated" << QByteArray() << int(Problem::Damaged)
                               << "La collection %1 est endommagée : elle ne peut pas être lue.\nQue faire : fermez "
                                  "Profils et gardez ce fichier tel quel ; reprenez la dernière copie du jour rangée à "
                                  "côté (Profils.mdb.copie-AAAA-MM-JJ), ou récupérez les profils encore lisibles dans "
                                  "une nouvelle collection : profils-cli recover %1 NOUVEAU_DOSSIER.";
    // With neither table present, the message names PROFILES; the next row has PROFILES alone and
    // gets the message for TYPE_PROFILS, so PROFILES is the table checked first.
    QTest::newRow("no tables") << "sql" << QByteArray("CREATE TABLE autre (a);") << int(Problem::MissingTable)
                               << "La collection %1 n'a pas de table PROFILES.";
    QTest::newRow("no TYPE_PROFILS") << "sql" << Points << int(Problem::MissingTable)
                                     << "La collection %1 n'a pas de table TYPE_PROFILS.";
    // The view shows the same four columns as a real table would, so it is refused for being a
    // view, not for its shape.
    QTest::newRow("PROFILES a view")
        << "sql" << QByteArray("CREATE TABLE pts (Nom, X, Y, cpteur); CREATE VIEW PROFILES AS SELECT * FROM pts;") + Characteristics
        << int(Problem::NotATable) << "Dans la collection %1, PROFILES est une vue, pas une table.";
    QTest::newRow("TYPE_PROFILS a view")
        << "sql" << Points + "CREATE VIEW TYPE_PROFILS AS SELECT Nom FROM PROFILES;" << int(Problem::NotATable)
        << "Dans la collection %1, TYPE_PROFILS est une vue, pas une table.";
    // The copy loses only "Czmax REAL, ", leaving every other column of TYPE_PROFILS in place.
    QByteArray noCzmax = Characteristics;
    noCzmax.replace("Czmax REAL, ", "");
    QTest::newRow("column missing") << "sql" << Points + noCzmax << int(Problem::MissingColumn)
                                    << "La table TYPE_PROFILS de la collection %1 n'a pas de colonne Czmax.";
    QTest::newRow("no cpteur") << "sql" << "CREATE TABLE PROFILES (Nom TEXT, X REAL, Y REAL);" + Characteristics
                               << int(Problem::MissingColumn)
                               << "La table PROFILES de la collection %1 n'a pas de colonne cpteur.";
    // All four columns are present, so this is refused as ColumnOrder, which is distinct from
    // MissingColumn.
    QTest::newRow("columns out of order")
        << "sql" << "CREATE TABLE PROFILES (X REAL, Y REAL, Nom TEXT, cpteur INTEGER PRIMARY KEY);" + Characteristics
        << int(Problem::ColumnOrder)
        << "Dans la collection %1, la table PROFILES n'a pas ses colonnes dans l'ordre Nom, X, Y, cpteur.";
}

void TestCollectionOpen::refused()
{
    QFETCH(QString, setup);
    QFETCH(QByteArray, content);
    QFETCH(int, problem);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("Profils.mdb");
    if (setup == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("Profils.mdb"));
    } else if (setup == "bytes") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    } else if (setup == "sql") {
        writeWithSqlite(path, content);
    } else if (setup == "truncated") {
        {
            // The inner block ends db's scope before Database::close, so no handle still refers to
            // the file when it is resized.
            QSqlDatabase db = Schema::createFile(path);
            QVector<QPointF> many;
            // A single profile of 4000 points makes the file larger than 40000 bytes, so cutting
            // it in half removes pages of stored data, not just empty space.
            for (int i = 0; i < 4000; ++i)
                many.append({i / 4000.0, 0.01});
            ProfileStore::store(db, {"LONG", many, 0, 0, {}}, ProfileStore::IfTaken::Refuse);
        }
        Database::close(path);
        QFile f(path);
        QVERIFY(f.size() > 40000);
        // For instance, a file of 48000 bytes keeps only its first 24000.
        QVERIFY(f.resize(f.size() / 2));
    }
    // Taken after the setup and before the opening, so anything the refused opening creates or
    // changes makes the later comparison fail.
    const auto before = contents(dir.path());
    const QString expected = message.arg(shown(path));

    try {
        // The opening must throw CollectionError; reaching the next line fails the test.
        Database::open(path);
        QFAIL("the collection was opened");
    } catch (const CollectionError& e) {
        QCOMPARE(e.message(), expected);
        // The problem is compared as an int because the data column stores it as an int.
        QCOMPARE(int(e.problem()), problem);
    }
    QCOMPARE(contents(dir.path()), before);

    // The command line says the same, of the collection, whatever file it was given.
    QTemporaryDir files;
    // A valid airfoil file, so the command line's refusal can only come from the collection.
    const QString airfoil = seligFile(files, "clarky.dat", "CLARK Y");
    // A damaged collection has an exit status of its own.
    const int status = problem == int(Problem::Damaged) ? Damage::ExitStatus : 1;
    // The command line is given the folder, yet the expected message names Profils.mdb inside it,
    // the same text Database::open gave.
    Run r = cli({"import", "--collection", dir.path(), airfoil});
    QCOMPARE(r.exitCode, status);
    QCOMPARE(r.err, expected.split(QLatin1Char('\n')));
    QVERIFY(r.out.isEmpty());
    // CLARK Y is not in the collection, but the collection's own error comes first and with the
    // same status.
    r = cli({"export", "--collection", dir.path(), "CLARK Y", files.filePath("out.dat")});
    QCOMPARE(r.exitCode, status);
    QCOMPARE(r.err, expected.split(QLatin1Char('\n')));
    QCOMPARE(contents(dir.path()), before);
}

void TestCollectionOpen::lockedByAnotherProgram_data()
{
    QTest::addColumn<QByteArray>("begin");
    QTest::addColumn<bool>("commandLine");
    // Only the exclusive lock is also tried through the command line; both rows check the
    // program's wait and message.
    QTest::newRow("writing") << QByteArray("BEGIN EXCLUSIVE") << true;
    QTest::newRow("about to write") << QByteArray("BEGIN IMMEDIATE") << false;
}

// Opening waits for the other program as long as a change waits, then says so.
void TestCollectionOpen::lockedByAnotherProgram()
{
    QFETCH(QByteArray, begin);
    QFETCH(bool, commandLine);
    TestCollection c;
    c.addProfile("ALPHA", diamond());
    // Closing the test's own connection leaves OtherProgram as the only holder of the file.
    Database::close(c.path());
    const QString expected = QString("La collection %1 est verrouillée par un autre programme. Fermez-le, ou attendez "
                                     "qu'il ait fini, puis réessayez.")
                                 .arg(shown(c.path()));
    // Read before the lock is taken: closing a file drops the locks the process holds on it.
    const auto before = contents(c.folder());
    // Kept in an optional so the lock can be dropped at reset(), before the folder is compared,
    // instead of at the end of the scope.
    std::optional<OtherProgram> other(std::in_place, c.path(), begin.constData());
    QVERIFY(other->held());
    QElapsedTimer waited;
    waited.start();
    try {
        Database::open(c.path());
        QFAIL("the collection was opened");
    } catch (const CollectionError& e) {
        QCOMPARE(e.message(), expected);
        QCOMPARE(e.problem(), Problem::Locked);
    }
    // The refusal must come only after the busy timeout, less a margin of 200 ms; for instance, a
    // timeout of 5000 would need at least 4800 ms.
    QVERIFY2(waited.elapsed() >= Database::BusyTimeoutMs - 200, qPrintable(QString::number(waited.elapsed())));
    if (commandLine) {
        QTemporaryDir files;
        const Run r = cli({"import", "--collection", c.folder(), seligFile(files, "a.dat", "A")});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QStringList{expected});
    }
    // Runs ROLLBACK and closes the connection; before was read earlier because of the rule noted
    // above.
    other.reset();
    QCOMPARE(contents(c.folder()), before);
}

// A change waits for another program's write; still held after the wait, nothing is changed
// and the message names the busy collection.
void TestCollectionOpen::busyWriterWaitsThenSays()
{
    TestCollection c;
    c.addProfile("ALPHA", diamond());
    // This one connection serves the refused change, the refused import and the successful rename
    // at the end.
    const QSqlDatabase db = c.db();
    QTemporaryDir files;
    const QString airfoil = seligFile(files, "beta.dat", "BETA");
    const QString busy = QString("La collection %1 est occupée par un autre programme : rien n'a été modifié. "
                                 "Réessayez dans un moment.")
                             .arg(shown(c.path()));
    {
        // BEGIN IMMEDIATE holds the write lock until the block ends, while other connections can
        // still read.
        OtherProgram other(c.path(), "BEGIN IMMEDIATE");
        QVERIFY(other.held());
        try {
            ProfileStore::rename(db, "ALPHA", "OMEGA");
            QFAIL("the rename went through");
        } catch (const CollectionBusy& e) {
            QCOMPARE(e.message(), busy);
            // collection() gives the path as displayed, the same text that the message embeds.
            QCOMPARE(e.collection(), shown(c.path()));
        }
        // Answers every progress call with true and every question about an existing name with a
        // default Decision, so the import runs without asking anyone.
        struct Quiet : AirfoilExchange::Listener
        {
            bool progress(int, int, const QString&) override { return true; }
            AirfoilExchange::Decision existing(const QString&, const QString&) override { return {}; }
        } listener;
        // One result per file given; the busy collection makes it Refused, with a line naming both
        // the file and the collection.
        const auto results = AirfoilExchange::importFiles(db, {airfoil}, listener);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].outcome, AirfoilExchange::Outcome::Refused);
        QCOMPARE(results[0].line, QString("Refusé : Fichier beta.dat : non importé, la collection %1 était occupée par "
                                          "un autre programme.")
                                      .arg(shown(c.path())));
    }
    // The lock is gone here, and ALPHA is still the only name, so neither the rename nor the
    // import wrote anything while the lock was held.
    QCOMPARE(c.column("SELECT DISTINCT Nom FROM PROFILES"), QVariantList{"ALPHA"});
    // Once the other program is done, the same change goes through.
    ProfileStore::rename(db, "ALPHA", "OMEGA");
    QCOMPARE(c.column("SELECT DISTINCT Nom FROM PROFILES"), QVariantList{"OMEGA"});
}

// A collection with no profile opens, and takes imports.
void TestCollectionOpen::emptyCollectionOpens()
{
    TestCollection c;
    QVERIFY(ProfileStore::isEmpty(c.db()));
    QVERIFY(!Database::isReadOnly(c.db()));
    // Closed so the child process is the only user of the file while it imports.
    Database::close(c.path());
    QTemporaryDir files;
    const Run r = cli({"import", "--collection", c.folder(), seligFile(files, "clarky.dat", "CLARK Y")});
    QCOMPARE(r.exitCode, 0);
    // Exit status 0 and one line on the output stream report the import.
    QCOMPARE(r.out, QStringList{"Fichier clarky.dat : Profil CLARK Y Importé"});
    QVERIFY(!ProfileStore::isEmpty(c.db()));
    // The lowercase "clark y" finds "CLARK Y", and the stored points equal the outline written to
    // the file.
    QCOMPARE(ProfileStore::points(c.db(), "clark y"), outline());
}

// A collection made by hand with the two documented tables gets the program's folded names.
void TestCollectionOpen::shellMadeCollectionOpens()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Profils.mdb");
    // Only SQLite writes these rows; cpteur is filled by AUTOINCREMENT, and the schema has no
    // NomPlie column.
    writeWithSqlite(path, Points + Characteristics +
                              "INSERT INTO PROFILES (Nom, X, Y) VALUES ('Éole', 0, 0), ('Éole', 1, 0), ('Éole', 0.5, 0.05);"
                              "INSERT INTO TYPE_PROFILS (Nom, Epaisseur) VALUES ('Éole', 9);");
    const QSqlDatabase db = Database::open(path);
    QVERIFY(!Database::isReadOnly(db));
    // "ÉOLE" finds 'Éole' even though SQLite's NOCASE folds only ASCII letters, so the match must
    // come from the folded names the opening added.
    QCOMPARE(ProfileStore::points(db, "ÉOLE").size(), 3);
    QVERIFY(ProfileStore::exists(db, "éole"));
    Database::close(path);
}

void TestCollectionOpen::namesChangedByAnotherProgram_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("folded");
    // Each row makes one change through SQLite alone; the query then reads the folded copy that
    // the next opening should have written, for instance 'ZÉBRE' becoming 'zébre'.
    QTest::newRow("points renamed") << QByteArray("UPDATE PROFILES SET Nom = 'ZÉBRE' WHERE Nom = 'Zagi';")
                                    << "SELECT DISTINCT NomPlie FROM PROFILES WHERE Nom = 'ZÉBRE'" << "zébre";
    QTest::newRow("characteristics renamed")
        << QByteArray("UPDATE TYPE_PROFILS SET Nom = 'ZÉBRE' WHERE Nom = 'Zagi';")
        << "SELECT NomPlie FROM TYPE_PROFILS WHERE Nom = 'ZÉBRE'" << "zébre";
    QTest::newRow("polar renamed") << QByteArray("UPDATE POLAIRES SET Nom = 'ZÉBRE' WHERE Nom = 'Zagi';")
                                   << "SELECT NomPlie FROM POLAIRES WHERE Nom = 'ZÉBRE'" << "zébre";
    // A polar row inserted with no folded name at all must get one too.
    QTest::newRow("polar without folded name")
        << QByteArray("INSERT INTO POLAIRES (Nom, Reynolds, Ncrit, Mach) VALUES ('Écho', 100000, 9, 0);")
        << "SELECT NomPlie FROM POLAIRES WHERE Nom = 'Écho'" << "écho";
}

// A file the program wrote last bears its mark, and its names are not visited at opening; a
// change made by another program takes the mark away, and the next opening finds the names it
// changed and gives them their folded copy.
void TestCollectionOpen::namesChangedByAnotherProgram()
{
    QFETCH(QByteArray, change);
    QFETCH(QString, query);
    QFETCH(QString, folded);
    TestCollection c;
    ProfileStore::store(c.db(), {"Zagi", diamond(0.2), 20, 0, {}}, ProfileStore::IfTaken::Refuse);
    {
        // The polar row is written with its NomPlie already filled in, as the program itself would
        // write it.
        WriteTransaction t(c.db());
        QVERIFY(QSqlQuery(c.db()).exec("INSERT INTO POLAIRES (Nom, Reynolds, Ncrit, Mach, NomPlie) "
                                       "VALUES ('Zagi', 100000, 9, 0, 'zagi')"));
        t.commit();
    }
    // After the program's own writes, the file bears the mark.
    QVERIFY(FoldedNames::isMarked(c.db()));
    Database::close(c.path());
    // The change is made by SQLite alone, which takes the mark away.
    writeWithSqlite(c.path(), change);
    {
        // A plain Qt connection, not opened through Database, so opening it neither folds names
        // nor marks the file; its only job here is to see that the mark is gone.
        QSqlDatabase plain = QSqlDatabase::addDatabase("QSQLITE", "plain");
        plain.setDatabaseName(c.path());
        QVERIFY(plain.open());
        QVERIFY(!FoldedNames::isMarked(plain));
        plain.close();
    }
    // The connection is closed and its handle has left scope before removeDatabase, since Qt warns
    // when a connection that is still referenced is removed.
    QSqlDatabase::removeDatabase("plain");
    // c.scalar opens the file through the program again, and that opening writes the folded copy
    // of the changed name.
    QCOMPARE(c.scalar(query).toString(), folded);
    QVERIFY(FoldedNames::isMarked(c.db()));
}

void TestCollectionOpen::readOnlyOpensForReading()
{
    TestCollection c;
    c.addProfile("Éole", diamond(0.1), {{"Epaisseur", 10.0}});
    Database::close(c.path());
    // Read permission only, for everyone, so the program can open the file but never write to it.
    QVERIFY(QFile::setPermissions(c.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto before = contents(c.folder());

    const QSqlDatabase db = c.db();
    QVERIFY(Database::isReadOnly(db));
    // Reading works, and the lookup is by folded name.
    QCOMPARE(ProfileStore::points(db, "ÉOLE"), diamond(0.1));
    const QString refused = QString("La collection %1 est en lecture seule : rien n'a été modifié.").arg(shown(c.path()));
    try {
        // Storing is refused with CollectionReadOnly before anything is written.
        ProfileStore::store(db, {"NEW", diamond(), 0, 0, {}}, ProfileStore::IfTaken::Refuse);
        QFAIL("stored in a read-only collection");
    } catch (const CollectionReadOnly& e) {
        QCOMPARE(e.message(), refused);
    }
    // Editing through a DataSource is refused the same way as writing through ProfileStore.
    DataSource s("Data_Profils");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::allPoints());
    s.refresh();
    QVERIFY_THROWS_EXCEPTION(CollectionReadOnly, s.execute(Statements::deletePoints("Éole")));
    QCOMPARE(CollectionCheck::readOnlyNotice(c.path()),
             QString("La collection %1 est en lecture seule : vous pouvez consulter, imprimer et exporter ses profils, "
                     "mais pas la modifier.")
                 .arg(shown(c.path())));
    Database::close(c.path());

    QTemporaryDir files;
    // An import through the command line is refused, with status 1 and a single line on the error
    // stream.
    Run r = cli({"import", "--collection", c.folder(), seligFile(files, "a.dat", "A")});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringList{QString("Refusé : la collection %1 est en lecture seule : aucun fichier n'a été "
                                        "importé.")
                                    .arg(shown(c.path()))});
    // Export only reads, so it succeeds on the read-only collection.
    r = cli({"export", "--collection", c.folder(), "éole", files.filePath("out.dat")});
    QCOMPARE(r.exitCode, 0);
    // Nothing was added to or changed in the folder, by the program or by the command line.
    QCOMPARE(contents(c.folder()), before);
}

// A collection that cannot be written and has no folded names is read from a copy in memory.
void TestCollectionOpen::readOnlyWithoutFoldedNames()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Profils.mdb");
    writeWithSqlite(path, Points + Characteristics +
                              "INSERT INTO PROFILES (Nom, X, Y) VALUES ('Ñandú', 0, 0), ('Ñandú', 1, 0.5), ('Ñandú', 0.5, 0.1);"
                              "INSERT INTO TYPE_PROFILS (Nom, Epaisseur) VALUES ('Ñandú', 9);");
    // Owner read only, and the file has no folded names, so the opening cannot add them to the
    // file itself.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    const auto before = contents(dir.path());
    const QSqlDatabase db = Database::open(path);
    QVERIFY(Database::isReadOnly(db));
    // The mixed-case lookup still finds 'Ñandú', so the folded names exist in the copy that is
    // read.
    QCOMPARE(ProfileStore::points(db, "ñANDÚ"), (QVector<QPointF>{{0, 0}, {1, 0.5}, {0.5, 0.1}}));
    QVERIFY_THROWS_EXCEPTION(CollectionReadOnly, ProfileStore::remove(db, "Ñandú"));
    Database::close(path);
    // The unchanged folder shows that the folding was never written to the file.
    QCOMPARE(contents(dir.path()), before);
}

// Triggers and views of a file received from someone else do not run: opening, importing,
// renaming, deleting and editing change only what the program means to change.
void TestCollectionOpen::plantedTriggersAndViewsDoNotAct()
{
    TestCollection c;
    c.addProfile("ALPHA", diamond(0.1));
    c.addProfile("BETA", diamond(0.2));
    c.addProfile("GAMMA", diamond(0.3));
    Database::close(c.path());
    // Each trigger would fire on one of the changes below: wipe on the store, spread on the
    // rename's update, and gone on the removal.
    writeWithSqlite(c.path(),
                    "CREATE TRIGGER wipe AFTER INSERT ON TYPE_PROFILS BEGIN DELETE FROM PROFILES WHERE Nom <> NEW.Nom; END;"
                    "CREATE TRIGGER spread AFTER UPDATE ON PROFILES BEGIN UPDATE PROFILES SET Y = 0; END;"
                    "CREATE TRIGGER gone BEFORE DELETE ON PROFILES BEGIN DELETE FROM TYPE_PROFILS; END;"
                    "CREATE VIEW noms AS SELECT Nom FROM TYPE_PROFILS;");
    const QSqlDatabase db = c.db();
    // Listed sorted by name, with the French word for each object's type.
    const QStringList ignored = Database::ignoredSchemaObjects(db);
    QCOMPARE(ignored, (QStringList{"déclencheur gone", "déclencheur spread", "déclencheur wipe", "vue noms"}));
    QCOMPARE(CollectionCheck::ignoredNotice(c.path(), ignored),
             QString("La collection %1 contient des déclencheurs ou des vues, que Profils ignore : déclencheur gone, "
                     "déclencheur spread, déclencheur wipe, vue noms.")
                 .arg(shown(c.path())));
    // The view cannot be queried through the program's connection.
    QVERIFY(!QSqlQuery(db).exec("SELECT * FROM noms"));

    // The insert, the rename and the removal that would set off wipe, spread and gone.
    ProfileStore::store(db, {"DELTA", diamond(0.4), 40, 0, {}}, ProfileStore::IfTaken::Refuse);
    ProfileStore::rename(db, "BETA", "BÊTA");
    ProfileStore::remove(db, "GAMMA");
    DataSource s("Data_Edit");
    s.setDatabaseName(c.path());
    s.setRecordSource(Statements::profilePoints("ALPHA"));
    s.refresh();
    // Field 2 is Y in the order Nom, X, Y; only ALPHA's first point changes.
    s.setField(2, 0.07);
    s.update();
    QCOMPARE(ProfileStore::points(db, "ALPHA").first(), QPointF(1, 0.07));
    // The other points of ALPHA are unchanged, so spread did not set every Y to 0.
    QCOMPARE(ProfileStore::points(db, "ALPHA").mid(1), diamond(0.1).mid(1));
    // BÊTA and DELTA keep all their points, so wipe did not run on the insert.
    QCOMPARE(ProfileStore::points(db, "bêta"), diamond(0.2));
    QCOMPARE(ProfileStore::points(db, "DELTA"), diamond(0.4));
    // TYPE_PROFILS still has its rows, with GAMMA's removed, so gone did not empty the table.
    QCOMPARE(c.column("SELECT Nom FROM TYPE_PROFILS ORDER BY rowid"), (QVariantList{"ALPHA", "BÊTA", "DELTA"}));
    Database::close(c.path());

    // The command line says so, and imports as the program means to.
    QTemporaryDir files;
    const Run r = cli({"import", "--collection", c.folder(), seligFile(files, "e.dat", "EPSILON")});
    QCOMPARE(r.exitCode, 0);
    // On the error stream, the command line gives only the notice about the ignored objects, and
    // its status stays 0.
    QCOMPARE(r.err, QStringList{CollectionCheck::ignoredNotice(c.path(), ignored)});
    QCOMPARE(ProfileStore::points(c.db(), "bêta"), diamond(0.2));
    QCOMPARE(c.scalar("SELECT count(*) FROM TYPE_PROFILS").toInt(), 4);
    // Three triggers and one view are still in the file: the program ignores them but does not
    // delete them.
    QCOMPARE(c.scalar("SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')").toInt(), 4);
}

QTEST_GUILESS_MAIN(TestCollectionOpen)
#include "tst_collectionopen.moc"
