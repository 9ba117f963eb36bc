/*
 * Tests the main window's help menu and the tooltips of its fields and captions. Each test builds
 * its own Fixture holding the single profile Alpha. It then either opens the window or shows it on
 * screen when keys, exposure or grabs are needed. The guide and about windows are reached through
 * the main window's accessors, and their text is read from a QTextBrowser named TextGuide.
 * Pictures of the guide, the about box and a tooltip are saved only when PROFILS_SCREENSHOTS names
 * a directory.
 */
#include "MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTextBrowser>
#include <QToolTip>
#include <QtTest>

// The menu "Aide" of the main window (the guide, F1, and "À propos") and the tooltips of its
// fields and captions.
class TestProfilsHelp : public QObject
{
    Q_OBJECT

private slots:
    void helpMenuLast();
    void guideOnF1();
    void about();
    void tooltips_data();
    void tooltips();
    void tooltipShown();
};

namespace {

// Alpha is added with thickness 12 and camber 0, and the collection is entered in the constructor,
// so it happens before open() or show() builds the window.
struct Fixture : MainWindowFixture
{
    Fixture()
    {
        collection.addProfile("Alpha", diamond(0.12), {{"Epaisseur", 12.0}, {"Courbure", 0.0}});
        collection.enter();
    }
};

// Does nothing unless PROFILS_SCREENSHOTS is set and non-empty. A failed save fails the test, but
// QVERIFY only returns from shot, so the calling test goes on.
void shot(const QImage& image, const char* name)
{
    if (const QString dir = qEnvironmentVariable("PROFILS_SCREENSHOTS"); !dir.isEmpty())
        QVERIFY(image.save(QDir(dir).filePath(QLatin1String(name))));
}

// Both the guide and the about window must hold a QTextBrowser named TextGuide for this to find
// it.
QString documentText(QWidget* window)
{
    return control<QTextBrowser>(*window, "TextGuide")->toPlainText();
}

} // namespace

// The help menu must come last in the menu bar and Imprimer just before it. The menu holds exactly
// two actions: the guide on F1 and the about box.
void TestProfilsHelp::helpMenuLast()
{
    Fixture f;
    Profils& w = f.open();
    const QList<QAction*> bar = w.menuBar()->actions();
    QCOMPARE(bar.last()->text(), QStringLiteral("Ai&de"));
    QCOMPARE(bar.at(bar.size() - 2)->text(), QStringLiteral("&Imprimer"));
    QMenu* menu = control<QMenu>(w, "IM_AIDE");
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(control<QAction>(w, "IM_GUIDE")->text(), QStringLiteral("&Guide"));
    QCOMPARE(control<QAction>(w, "IM_GUIDE")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(control<QAction>(w, "IM_APROPOS")->text(), QStringLiteral("À &propos"));
}

// F1 shows the guide, a file of the program's data, beside the window; it stays one window.
void TestProfilsHelp::guideOnF1()
{
    Fixture f;
    Profils& w = f.show();
    // F1 is sent to the window as a key click, so the window must be shown, exposed and active for
    // its shortcut to fire.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QTest::keyClick(&w, Qt::Key_F1);
    // Polled, because the guide window may only appear once pending events are processed.
    QTRY_VERIFY(w.guideWindow() && w.guideWindow()->isVisible());
    QTextBrowser* browser = control<QTextBrowser>(*w.guideWindow(), "TextGuide");
    // Only the end of the local path is compared, so the test holds wherever the data directory
    // lies; the full source is printed on failure.
    QVERIFY2(browser->source().toLocalFile().endsWith(QStringLiteral("/guide/guide.html")),
             qPrintable(browser->source().toString()));
    const QString text = documentText(w.guideWindow());
    for (const char* part : {"Choisir un profil", "Imprimer un gabarit", "Les nervures d'une aile",
                             "Calculer les caractéristiques", "Importer et exporter", "Raccourcis", "F1",
                             "Ctrl+Z", "en centimètres", "bord d'attaque à droite"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    // Triggering the guide again must return the same window pointer: a second window would fail
    // this comparison.
    QWidget* first = w.guideWindow();
    control<QAction>(w, "IM_GUIDE")->trigger();
    QCOMPARE(w.guideWindow(), first);
    shot(first->grab().toImage(), "aide_guide.png");
}

void TestProfilsHelp::about()
{
    Fixture f;
    Profils& w = f.open();
    control<QAction>(w, "IM_APROPOS")->trigger();
    QVERIFY(w.aboutWindow() && w.aboutWindow()->isVisible());
    const QString text = documentText(w.aboutWindow());
    for (const QString& part :
         {QStringLiteral("Profils " PROFILS_VERSION), QStringLiteral("UIUC Airfoil Coordinates Database"),
          QStringLiteral("Michael S. Selig"), QStringLiteral("NACA Report 824"), QStringLiteral("XFoil 6.99"),
          QStringLiteral("Licences"), QStringLiteral("GNU LGPL")})
        QVERIFY2(text.contains(part), qPrintable(part));
    // The about text must hold no unreplaced placeholder.
    QVERIFY(!text.contains(QLatin1String("@VERSION@")) && !text.contains(QLatin1String("@DATA@")));
    shot(w.aboutWindow()->grab().toImage(), "aide_apropos.png");
}

// Each row names a widget by object name and lists phrases its tooltip must contain. The row title
// is the caption the user sees, for example Label6 is the caption Emplanture and Text2 its box.
void TestProfilsHelp::tooltips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("Emplanture") << "Label6" << QStringList{"en centimètres", "200 mm", "millimètres"};
    QTest::newRow("its box") << "Text2" << QStringList{"en centimètres", "200 mm"};
    QTest::newRow("Epaisseur of the drawing")
        << "Text3" << QStringList{"Exagération verticale", "1 donne ses vraies proportions"};
    QTest::newRow("Epaisseur du Tracé") << "Label2" << QStringList{"en pixels"};
    QTest::newRow("Grille") << "Option9(0)" << QStringList{"dixième de la corde"};
    QTest::newRow("Surimpression") << "Label4" << QStringList{"chacun dans sa", "couleur"};
    QTest::newRow("Vrillage") << "Label5" << QStringList{"Nervures de l'aile"};
    QTest::newRow("Gabarit") << "Label8" << QStringList{"socle"};
    QTest::newRow("Epaisseur %") << "LabelCaract0" << QStringList{"en % de la corde"};
    QTest::newRow("its measure") << "Text9" << QStringList{"en % de la corde", "Mesurée sur les points"};
    QTest::newRow("Courbure") << "Text10"
                              << QStringList{"Courbure", "en % de la corde", "Mesurée sur les points"};
    QTest::newRow("Alpha") << "LabelCaract2" << QStringList{"en degrés"};
    QTest::newRow("10000Cx à fmax") << "LabelCaract6" << QStringList{"multiplié par 10 000"};
    QTest::newRow("10000 Cxmin") << "LabelCaract7" << QStringList{"minimal", "multiplié par 10 000"};
    QTest::newRow("fmax") << "LabelCaract9" << QStringList{"Cz / Cx"};
    // Alpha has no polar: its values are empty and say why.
    QTest::newRow("fmax's box") << "Text18" << QStringList{"Cz / Cx", "Aucune valeur", "Re 200 000, Ncrit 9"};
    QTest::newRow("point X") << "Text4" << QStringList{"fraction de la corde", "bord d'attaque"};
    QTest::newRow("readout") << "Text5" << QStringList{"fraction de la corde"};
    QTest::newRow("name list") << "DBCombo1" << QStringList{"Entrée"};
}

void TestProfilsHelp::tooltips()
{
    QFETCH(QString, name);
    QFETCH(QStringList, says);
    Fixture f;
    Profils& w = f.open();
    // findChild searches recursively by object name. A null result means a misspelt or missing
    // name, so it is checked before use.
    QWidget* widget = w.findChild<QWidget*>(name);
    QVERIFY(widget);
    for (const QString& part : says)
        QVERIFY2(widget->toolTip().contains(part), qPrintable(widget->toolTip()));
    // The captions keep their texts.
    QCOMPARE(control<QLabel>(w, "Label6")->text(), QStringLiteral("Emplanture"));
    QCOMPARE(control<QLabel>(w, "LabelCaract6")->text(), QStringLiteral("10000Cx à fmax"));
}

// The tooltip of Emplanture as the user sees it, over the window.
void TestProfilsHelp::tooltipShown()
{
    Fixture f;
    Profils& w = f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLineEdit* box = control<QLineEdit>(w, "Text2");
    // The tooltip is shown at the centre of the Emplanture box, mapped to global coordinates, as
    // hovering would place it.
    QToolTip::showText(box->mapToGlobal(box->rect().center()), box->toolTip(), box);
    QWidget* tip = nullptr;
    // The lambda runs again on each QTRY_VERIFY attempt. It looks for a visible top-level widget
    // of Qt's tooltip class, which is matched by class name through inherits().
    QTRY_VERIFY([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible())
                tip = top;
        }
        return tip != nullptr;
    }());
    QCOMPARE(QToolTip::text(), box->toolTip());
    QImage picture = w.grab().toImage();
    QPainter painter(&picture);
    // A grab of the window does not contain the tooltip's own top-level window, so the tooltip is
    // painted over it at its position mapped into window coordinates.
    painter.drawImage(w.mapFromGlobal(tip->pos()), tip->grab().toImage());
    painter.end();
    shot(picture, "infobulle_emplanture.png");
    // Hidden at the end so the tooltip does not linger once the test is over.
    QToolTip::hideText();
}

QTEST_MAIN(TestProfilsHelp)
#include "tst_profilshelp.moc"
