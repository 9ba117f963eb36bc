#include "Database.h"
#include "DbError.h"
#include "ProfileStore.h"
#include "TaperedPanel.h"
#include "TestCollection.h"
#include "WingPanelJson.h"
#include "WingPanels.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The schema's own statements, every one but those of the panels' table.
QStringList schemaBesidesPanels(const TestCollection& c)
{
    QStringList statements;
    for (const QVariant& v :
         c.column(QStringLiteral("SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM "
                                 "sqlite_master WHERE tbl_name <> 'PANNEAUX' ORDER BY name")))
        statements.append(v.toString());
    return statements;
}

int panelObjects(const TestCollection& c)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE tbl_name = 'PANNEAUX'")).toInt();
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

class TestWingPanels : public QObject
{
    Q_OBJECT

private slots:
    void savedPanelReadsBack();
    void tableMadeByFirstSave();
    void olderCollectionListsNone();
    void namesInFoldedOrder();
    void sameNameReplaced_data();
    void sameNameReplaced();
    void refusedNames_data();
    void refusedNames();
    void removed();
    void readOnlyCollectionRefuses();
};

// Saved, the collection closed and opened again (its opening checks pass with the new table),
// the panel reads back field for field, under its name in any capitals.
void TestWingPanels::savedPanelReadsBack()
{
    TestCollection c;
    const Ribs::WingPanel panel = taperedPanel();
    WingPanels::save(c.db(), QStringLiteral("  Aile gauche "), Ribs::wingPanelToJson(panel));
    Database::close(c.path());

    const QSqlDatabase db = Database::open(c.path());
    QCOMPARE(WingPanels::names(db), QStringList{QStringLiteral("Aile gauche")});
    const std::optional<QByteArray> json = WingPanels::description(db, QStringLiteral("AILE GAUCHE"));
    QVERIFY(json);
    QCOMPARE(Ribs::wingPanelFromJson(*json), panel);
    QVERIFY(!WingPanels::description(db, QStringLiteral("Aile droite")));
}

// The table and its index come with the first panel; nothing else of the schema changes.
void TestWingPanels::tableMadeByFirstSave()
{
    TestCollection c;
    const QStringList before = schemaBesidesPanels(c);
    QVERIFY(!WingPanels::hasTable(c.db()));
    QCOMPARE(panelObjects(c), 0);

    WingPanels::save(c.db(), QStringLiteral("Stab"), Ribs::wingPanelToJson(taperedPanel()));
    QVERIFY(WingPanels::hasTable(c.db()));
    QCOMPARE(panelObjects(c), 2);
    QCOMPARE(c.scalar(QStringLiteral("SELECT NomPlie FROM PANNEAUX")).toString(), QStringLiteral("stab"));
    QCOMPARE(schemaBesidesPanels(c), before);
    QCOMPARE(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A collection of the first kind, with its two tables only, opens and holds no panel; reading
// does not make the table.
void TestWingPanels::olderCollectionListsNone()
{
    TestCollection c;
    c.addProfile(QStringLiteral("NACA 2412"), diamond());
    for (const char* table : {"POLAIRES", "POLAIRE_POINTS"})
        QVERIFY(QSqlQuery(c.db()).exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))));
    Database::close(c.path());

    const QSqlDatabase db = Database::open(c.path());
    QVERIFY(WingPanels::names(db).isEmpty());
    QVERIFY(!WingPanels::description(db, QStringLiteral("Aile")));
    QVERIFY(!WingPanels::remove(db, QStringLiteral("Aile")));
    QVERIFY(!WingPanels::hasTable(db));
    WingPanels::save(db, QStringLiteral("Aile"), Ribs::wingPanelToJson(taperedPanel()));
    QCOMPARE(WingPanels::names(db), QStringList{QStringLiteral("Aile")});
}

// Capitals, accented ones included, do not count; the order is that of the folded names.
void TestWingPanels::namesInFoldedOrder()
{
    TestCollection c;
    for (const QString name : {"zèbre", "Éole", "aile", "Bord", "AILE B"})
        WingPanels::save(c.db(), name, "{}");
    QCOMPARE(WingPanels::names(c.db()), (QStringList{"aile", "AILE B", "Bord", "zèbre", "Éole"}));
}

void TestWingPanels::sameNameReplaced_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("same") << "Aile"
                          << "Aile";
    QTest::newRow("capitals") << "aile"
                              << "AILE";
    QTest::newRow("accented capitals") << "Élevons"
                                       << "ÉLEVONS";
    QTest::newRow("blanks around") << "Aile"
                                   << " Aile  ";
}

// Saving under a name a panel bears replaces it, under the name as written the last time.
void TestWingPanels::sameNameReplaced()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    TestCollection c;
    Ribs::WingPanel panel = taperedPanel();
    WingPanels::save(c.db(), first, Ribs::wingPanelToJson(panel));
    panel.ribCount = 14;
    WingPanels::save(c.db(), second, Ribs::wingPanelToJson(panel));
    QCOMPARE(WingPanels::names(c.db()), QStringList{second.trimmed()});
    QCOMPARE(Ribs::wingPanelFromJson(*WingPanels::description(c.db(), first)).ribCount, 14);
}

void TestWingPanels::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "Nom du panneau : Le nom est vide.";
    QTest::newRow("blanks") << "   "
                            << "Nom du panneau : Le nom est vide.";
    QTest::newRow("tab") << "Aile\tgauche"
                         << "Nom du panneau : Le nom contient une tabulation.";
    QTest::newRow("too long") << QString(256, QLatin1Char('a'))
                              << "Nom du panneau : Le nom a 256 caractères, 255 au plus sont permis.";
}

// A name the rules refuse saves nothing, not even the table.
void TestWingPanels::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestCollection c;
    try {
        WingPanels::save(c.db(), name, "{}");
        QFAIL("a refused name was saved");
    } catch (const ProfileStore::Refusal& e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(panelObjects(c), 0);
}

void TestWingPanels::removed()
{
    TestCollection c;
    WingPanels::save(c.db(), QStringLiteral("Aile"), "{}");
    WingPanels::save(c.db(), QStringLiteral("Stab"), "{}");
    QVERIFY(!WingPanels::remove(c.db(), QStringLiteral("Dérive")));
    QVERIFY(WingPanels::remove(c.db(), QStringLiteral("AILE")));
    QCOMPARE(WingPanels::names(c.db()), QStringList{QStringLiteral("Stab")});
    QVERIFY(!WingPanels::description(c.db(), QStringLiteral("Aile")));
}

// A collection opened for reading lists and loads its panels, and refuses to save or delete
// with the program's message for such a collection.
void TestWingPanels::readOnlyCollectionRefuses()
{
    TestCollection c;
    WingPanels::save(c.db(), QStringLiteral("Aile"), Ribs::wingPanelToJson(taperedPanel()));
    Database::close(c.path());
    QVERIFY(QFile::setPermissions(c.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const QSqlDatabase db = c.db();
    QVERIFY(Database::isReadOnly(db));
    QCOMPARE(WingPanels::names(db), QStringList{QStringLiteral("Aile")});
    QCOMPARE(Ribs::wingPanelFromJson(*WingPanels::description(db, QStringLiteral("aile"))), taperedPanel());
    const QString refused =
        QStringLiteral("La collection %1 est en lecture seule : rien n'a été modifié.").arg(shown(c.path()));
    try {
        WingPanels::save(db, QStringLiteral("Stab"), "{}");
        QFAIL("saved in a read-only collection");
    } catch (const CollectionReadOnly& e) {
        QCOMPARE(e.message(), refused);
    }
    QVERIFY_THROWS_EXCEPTION(CollectionReadOnly, WingPanels::remove(db, QStringLiteral("Aile")));
    QCOMPARE(WingPanels::names(db), QStringList{QStringLiteral("Aile")});
}

QTEST_GUILESS_MAIN(TestWingPanels)
#include "tst_wingpanels.moc"
