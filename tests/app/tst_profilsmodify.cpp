/*
 * Tests the Edition menu's profile modification window. The fixture stores two profiles in one
 * transaction and enters the collection. The test picks NACA 2412, triggers IM_MODIFY and sets a
 * thickness of 10. It then saves under a name taken from the queued dialog answers, and checks the
 * proposed name, the name list and the original profile's points.
 */
#include "AirfoilGeometry.h"
#include "MainWindowFixture.h"
#include "ModifyProfileWindow.h"
#include "ProfileStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

class TestProfilsModify : public QObject
{
    Q_OBJECT

private slots:
    void menuOpensWindowOnCurrentProfile();
};

namespace {

struct Fixture : MainWindowFixture
{
    Fixture()
    {
        // One transaction: a write of its own for each point would take seconds.
        QSqlDatabase db = collection.db();
        db.transaction();
        collection.addProfile("NACA 2412", AirfoilGeometry::naca("2412"), {{"Epaisseur", 12.0}});
        collection.addProfile("Non Documenté", AirfoilGeometry::naca("0012"));
        // Committed before enter(), so the window sees both profiles.
        db.commit();
        collection.enter();
    }
};

} // namespace

// "Edition > Modifier le profil…" opens the window on the current profile; what it stores joins
// the name list and becomes the current profile.
void TestProfilsModify::menuOpensWindowOnCurrentProfile()
{
    Fixture f;
    Profils& w = f.open();
    f.pick("NACA 2412");
    QAction* modify = w.findChild<QAction*>("IM_MODIFY");
    QVERIFY(modify);
    QCOMPARE(modify->text(), QString("&Modifier le profil…"));
    QVERIFY(control<QMenu>(w, "IM_EDITION")->actions().contains(modify));

    modify->trigger();
    auto* window = w.findChild<ModifyProfileWindow*>("MODIFIER_PROFIL");
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QString("Modifier le profil NACA 2412"));
    QTest::mouseClick(control<QCheckBox>(*window, "CheckThickness"), Qt::LeftButton);
    control<QLineEdit>(*window, "TextThickness")->setText("10");

    // Queued before the click: the save's name prompt takes this answer instead of waiting for the
    // user.
    f.dialogs.inputAnswers.enqueue("NACA 2410");
    QTest::mouseClick(control<QPushButton>(*window, "CommandSave"), Qt::LeftButton);
    // The last prompt shown must have proposed this name, derived from the source profile and the
    // thickness typed.
    QCOMPARE(f.dialogs.shown.last().proposed, QString("NACA 2412 e10"));
    QCOMPARE(f.nameList()->currentText(), QString("NACA 2410"));
    QVERIFY(f.nameList()->findText("NACA 2410") >= 0);
    // The source profile's stored points are still those of the NACA 2412 generator: saving under
    // a new name leaves it untouched.
    QCOMPARE(ProfileStore::points(f.collection.db(), "NACA 2412"), AirfoilGeometry::naca("2412"));
    window->close();
}

QTEST_MAIN(TestProfilsModify)
#include "tst_profilsmodify.moc"
