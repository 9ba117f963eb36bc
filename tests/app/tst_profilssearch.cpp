#include "MainWindowFixture.h"
#include "DataSource.h"
#include "SEEK_FOIL.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QSignalSpy>
#include <QtTest>

class TestProfilsSearch : public QObject
{
    Q_OBJECT

private slots:
    void searchButtonOpensModalWindow();
    void closingActivatesMainWindow();
    void doubleClickShowsProfile();
};

namespace {

struct Fixture : MainWindowFixture
{
    Fixture()
    {
        collection.addProfile("Bêta", diamond(0.08), {{"Epaisseur", 8.0}});
        collection.addProfile("Alpha", diamond(0.12), {{"Epaisseur", 12.0}, {"Czmax", 1.3}});
        collection.enter();
        window = std::make_unique<Profils>(dialogs);
        window->Form_Load();
        window->show();
        window->Form_Activate();
    }
};

} // namespace

void TestProfilsSearch::searchButtonOpensModalWindow()
{
    Fixture f;
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral("Bêta"));
    QVERIFY(!f.window->searchWindow());
    QTest::mouseClick(control<QToolButton>(*f.window, "Command9"), Qt::LeftButton);
    SEEK_FOIL* search = f.window->searchWindow();
    QVERIFY(search);
    QVERIFY(search->isVisible());
    QCOMPARE(search->windowModality(), Qt::ApplicationModal);
    QCOMPARE(search->windowTitle(), QStringLiteral("RECHERCHE DE PROFILS"));
    // It opened on the collection by name, with the first name in its name box.
    const QAbstractItemModel* grid = control<QTableView>(*search, "DBGrid1")->model();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("Alpha"));
    QCOMPARE(grid->index(1, 0).data().toString(), QStringLiteral("Bêta"));
    QCOMPARE(control<QComboBox>(*search, "DBCombo1")->currentText(), QStringLiteral("Alpha"));
    // A second click while it is open shows the same window.
    f.window->Command9_Click();
    QCOMPARE(f.window->searchWindow(), search);
    QCOMPARE(f.window->findChildren<SEEK_FOIL*>().size(), 1);
    // The search does not change the main window.
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral("Bêta"));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestProfilsSearch::closingActivatesMainWindow()
{
    Fixture f;
    QCOMPARE(control<QLineEdit>(*f.window, "Text3")->text(), QStringLiteral("8"));
    control<QLineEdit>(*f.window, "Text3")->setText(QStringLiteral("25"));
    f.window->Command9_Click();
    QPointer<SEEK_FOIL> search = f.window->searchWindow();
    QVERIFY(search);
    control<QAction>(*search, "IM_QUIT")->trigger();
    // The activation ran again: the current profile is kept and its thickness value restored.
    QVERIFY(!f.window->searchWindow());
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral("Bêta"));
    QCOMPARE(control<QLineEdit>(*f.window, "Text3")->text(), QStringLiteral("8"));
    QCOMPARE(control<DataSource>(*f.window, "Data_Edit")->rowCount(), int(diamond().size()));
    QCOMPARE(f.dialogs.shown.size(), 0);
    // The closed window goes away.
    QTRY_VERIFY(!search);
}

// A double-click in the search grid makes that profile the main window's current one, drawn with
// its characteristics, and closes the search.
void TestProfilsSearch::doubleClickShowsProfile()
{
    Fixture f;
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral("Bêta"));
    f.window->Command9_Click();
    SEEK_FOIL* search = f.window->searchWindow();
    QVERIFY(QTest::qWaitForWindowExposed(search));
    QTableView* grid = control<QTableView>(*search, "DBGrid1");
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Alpha"));
    const QPoint cell = grid->visualRect(grid->model()->index(0, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTRY_VERIFY(!f.window->searchWindow());
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral("Alpha"));
    QVERIFY(drawn.size() >= 1);
    QCOMPARE(control<QLineEdit>(*f.window, "Text9")->text(), QStringLiteral("12"));
    QCOMPARE(control<QLineEdit>(*f.window, "Text13")->text(), QStringLiteral("1.3"));
    if (!qEnvironmentVariableIsEmpty("PROFILS_SCREENSHOTS"))
        f.window->grab().save(qEnvironmentVariable("PROFILS_SCREENSHOTS") + QStringLiteral("/apres-double-clic.png"));
}

QTEST_MAIN(TestProfilsSearch)
#include "tst_profilssearch.moc"
