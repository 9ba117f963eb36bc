// The main window and a collection another program changed or damaged: a point that is not a
// number named under the plot and refused by the commands; damage found while the window runs
// said once, with the changes disabled; damage found at opening, with the offer to recover.

#include "AirfoilGeometry.h"
#include "Colours.h"
#include "DamagedFile.h"
#include "Damage.h"
#include "DataSource.h"
#include "Database.h"
#include "MainWindowFixture.h"
#include "PixelCount.h"
#include "PlotWidget.h"
#include "ProfileStore.h"
#include "Schema.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString Naca = QStringLiteral("NACA 2412");

struct Fixture : MainWindowFixture
{
    Fixture()
    {
        collection.addProfile(Naca, AirfoilGeometry::naca(QStringLiteral("2412")), {{"Epaisseur", 12.0}});
        collection.addProfile(QStringLiteral("NACA 0009"), AirfoilGeometry::naca(QStringLiteral("0009")),
                              {{"Epaisseur", 9.0}});
        for (int i = 0; i < 40; ++i)
            ProfileStore::store(collection.db(),
                                {QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                                 AirfoilGeometry::naca(QStringLiteral("%1").arg(4400 + i)), 12, 4, {}},
                                ProfileStore::IfTaken::Refuse);
        collection.enter();
    }
    QLabel* line() const { return control<QLabel>(*window, QStringLiteral("LabelPoints")); }
    int green() { return countPixels(control<PlotWidget>(*window, QStringLiteral("Frame1"))->grab().toImage(), Colours::Green); }
};

QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(DamagedFile::bytes(path), QCryptographicHash::Sha256);
}

} // namespace

class TestProfilsDamage : public QObject
{
    Q_OBJECT

private slots:
    void pointNotANumber();
    void damagedWhileRunning();
    void damagedAtOpening();
};

// Three X set to a text by the shell: the line under the plot names the first, the rest of the
// outline is drawn, and the export says the same sentence and writes nothing.
void TestProfilsDamage::pointNotANumber()
{
    Fixture f;
    f.show();
    f.pick(Naca);
    QVERIFY(f.line()->isHidden());
    const int whole = f.green();
    QSqlQuery q(f.collection.db());
    QVERIFY(q.exec("UPDATE PROFILES SET X = 'abc' WHERE cpteur IN (SELECT cpteur FROM PROFILES WHERE Nom = 'NACA 2412' "
                   "ORDER BY cpteur LIMIT 3 OFFSET 2)"));
    f.pick(QStringLiteral("NACA 0009"));
    f.pick(Naca);
    QVERIFY(f.line()->isVisible());
    QCOMPARE(f.line()->text(), QStringLiteral("Point 3 de NACA 2412 : X n'est pas un nombre"));
    QCOMPARE(f.line()->geometry().bottom(), control<PlotWidget>(f.w(), QStringLiteral("Frame1"))->height() - 1);
    const int drawn = f.green();
    QVERIFY2(drawn > whole * 8 / 10, qPrintable(QStringLiteral("%1 of %2").arg(drawn).arg(whole)));
    if (const QByteArray dir = qgetenv("PROFILS_SCREENSHOTS"); !dir.isEmpty())
        f.w().grab().save(QString::fromUtf8(dir) + QStringLiteral("/point-pas-un-nombre.png"));

    const QString file = QDir(f.collection.folder()).filePath(QStringLiteral("naca.dat"));
    f.dialogs.saveAnswers.enqueue(file);
    triggerMenu(f.w(), "IM_Export");
    QCOMPARE(f.dialogs.messages().last(), QStringLiteral("Point 3 de NACA 2412 : X n'est pas un nombre"));
    QVERIFY(!QFile::exists(file));

    f.pick(QStringLiteral("NACA 0009"));
    QVERIFY(f.line()->isHidden());
}

// A page of the points destroyed while the window is open: choosing a profile on it says the
// damage once, in French, and the commands that change the collection are disabled.
void TestProfilsDamage::damagedWhileRunning()
{
    Fixture f;
    f.show();
    const QString path = f.collection.path();
    const qint64 rowid = f.collection.scalar("SELECT min(cpteur) FROM PROFILES WHERE Nom = 'P020'").toLongLong();
    int page = -1;
    for (int p : DamagedFile::pages(path, QStringLiteral("PROFILES")))
        if (DamagedFile::rowids(path, p).contains(rowid))
            page = p;
    QVERIFY(page > 0);
    DamagedFile::destroy(path, page, 5);
    DamagedFile::bumpCounter(path);
    const QByteArray damaged = digest(path);

    f.pick(QStringLiteral("P020"));
    const QString expected = Damage::message(Damage::Kind::Corrupt, Database::displayPath(path));
    QVERIFY2(f.dialogs.messages().contains(expected), qPrintable(f.dialogs.messages().join("\n---\n")));
    QVERIFY(!control<QAction>(f.w(), QStringLiteral("IM_IMPORT"))->isEnabled());
    QVERIFY(!control<QAction>(f.w(), QStringLiteral("IM_DELETE"))->isEnabled());
    const qsizetype told = f.dialogs.messages().count(expected);
    f.pick(QStringLiteral("P020"));
    f.pick(QStringLiteral("P001"));
    QCOMPARE(f.dialogs.messages().count(expected), told);
    f.window.reset();
    Database::close(path);
    QCOMPARE(digest(path), damaged);
}

// The file cut short before the program starts: the problem with the offer to recover; taken,
// a new collection beside it, what was kept and lost said, the damaged file untouched.
void TestProfilsDamage::damagedAtOpening()
{
    Fixture f;
    const QString path = f.collection.path();
    Database::close(path);
    DamagedFile::cut(path, DamagedFile::bytes(path).size() * 6 / 10);
    const QByteArray before = digest(path);
    f.dialogs.yesNoAnswers.enqueue(true);
    f.open();
    QCOMPARE(f.dialogs.endedWith, 1);
    QCOMPARE(f.dialogs.shown.first().kind, QStringLiteral("question"));
    QVERIFY(f.dialogs.shown.first().text.startsWith(
        QStringLiteral("La collection %1 est endommagée : elle ne peut pas être lue.").arg(Database::displayPath(path))));
    QVERIFY(f.dialogs.shown.first().text.contains(QStringLiteral("Récupérer maintenant les profils encore lisibles")));
    const QString folder = QDir(f.collection.folder())
                               .filePath(QStringLiteral("Profils récupérés ") + QDate::currentDate().toString(Qt::ISODate));
    const QString recovered = QDir(folder).filePath(QLatin1String(Schema::FileName));
    QVERIFY(QFile::exists(recovered));
    const QString said = f.dialogs.messages().last();
    QVERIFY2(said.startsWith(QStringLiteral("Collection récupérée : ") + Database::displayPath(recovered)), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Des pages de la collection endommagée n'ont pas pu être lues")), qPrintable(said));
    QVERIFY(said.endsWith(QStringLiteral("Ouvrez-la avec : profils ") + QDir::toNativeSeparators(folder)));
    QCOMPARE(digest(path), before);
    // What a file cut short still holds depends on where its pages lay; the new collection is
    // sound, and holds fewer profiles than the damaged one did.
    const QSqlDatabase r = Database::open(recovered);
    QSqlQuery integrity = Database::run(r, QStringLiteral("PRAGMA integrity_check"));
    QVERIFY(integrity.next());
    QCOMPARE(integrity.value(0).toString(), QStringLiteral("ok"));
    QVERIFY(DataSource::profileNames(r).size() < 42);
    Database::close(recovered);
}

QTEST_MAIN(TestProfilsDamage)
#include "tst_profilsdamage.moc"
