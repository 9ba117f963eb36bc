/*
 * Drives the WingRibsWindow through its named child widgets with the typeInto, typeIntoCombo and
 * control helpers, on a fresh collection that init builds for each test. Save dialogs are answered
 * from the ScriptedDialogs queue that the window receives at construction, so a path queued before
 * a click decides where the file goes. The tests read back the LabelCut text, the CoreCutView's
 * computed cut and its drawn colours, the written G-code, and a machine stored in the MACHINES
 * table and reloaded by a new window. Refused input must clear the cut, disable saving and write
 * no file.
 */
#include "AirfoilGeometry.h"
#include "Controls.h"
#include "CoreCutView.h"
#include "HotWireMachines.h"
#include "MachineJson.h"
#include "ScriptedDialogs.h"
#include "TestCollection.h"
#include "WingRibsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// The page "Noyaux au fil chaud" of "Nervures de l'aile", driven as the user drives it on a
// throw-away collection: the machine typed, the cut drawn and measured, the G-code written, the
// machine kept with the collection, a panel too large for the machine refused.
class TestFoamCores : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cutIsDrawnAndWritten();
    void machineIsSavedWithTheCollection();
    void refusalsAreSaid_data();
    void refusalsAreSaid();

private:
    // Each call builds a new window on the same database and dialogs, with NACA 2412 as the
    // opening profile. Releasing the unique_ptr closes that window.
    std::unique_ptr<WingRibsWindow> open();
    std::unique_ptr<TestCollection> m_collection;
    // Reset in init, so save answers left queued by one test cannot reach the next.
    ScriptedDialogs m_dialogs;
};

namespace {

// The panel of the command line's test, and the machine of the example file.
void typePanelAndMachine(QWidget& w)
{
    // These are the same values as the command-line test's panel, which is why both report the
    // same cut figures.
    typeIntoCombo(w, "ComboPanel", QStringLiteral("Aile"));
    typeIntoCombo(w, "ComboRootProfile", QStringLiteral("NACA 2412"));
    typeIntoCombo(w, "ComboTipProfile", QStringLiteral("NACA 0009"));
    typeInto(w, "TextRootChord", QStringLiteral("220"));
    typeInto(w, "TextTipChord", QStringLiteral("140"));
    typeInto(w, "TextSpan", QStringLiteral("600"));
    typeInto(w, "TextSweep", QStringLiteral("20"));
    typeInto(w, "TextWashout", QStringLiteral("2"));
    // Decimals are typed with a comma, the form the window shows back (TextKerfTip later reads
    // "1,2").
    typeInto(w, "TextSheeting", QStringLiteral("1,5"));
    // Switches to tab 2, whose title cutIsDrawnAndWritten checks as "Noyaux au fil chaud", before
    // the kerfs are typed.
    control<QTabWidget>(w, QStringLiteral("TabPreview"))->setCurrentIndex(2);
    typeInto(w, "TextKerfRoot", QStringLiteral("1"));
    typeInto(w, "TextKerfTip", QStringLiteral("1,2"));
}

QString cutText(const QWidget& w)
{
    // The same label carries the cut summary, the saved-file line, the saved-machine line or a
    // refusal message.
    return control<QLabel>(w, QStringLiteral("LabelCut"))->text();
}

// Pixels of about the colour in the picture.
int pixelsOf(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts only when all three channels differ by at most 29. For example, (100,
            // 190, 240) matches (90, 170, 255) with differences of 10, 20 and 15.
            if (std::abs(c.red() - colour.red()) < 30 && std::abs(c.green() - colour.green()) < 30 &&
                std::abs(c.blue() - colour.blue()) < 30)
                ++count;
        }
    }
    return count;
}

} // namespace

void TestFoamCores::init()
{
    // init runs before every test, so each test starts from an empty collection holding only the
    // two sections.
    m_collection = std::make_unique<TestCollection>();
    m_dialogs = ScriptedDialogs{};
    QSqlDatabase db = m_collection->db();
    // The two inserts are grouped in one transaction, and the commit must succeed before any
    // window opens.
    QVERIFY(db.transaction());
    for (const char* digits : {"2412", "0009"})
        m_collection->addProfile(QStringLiteral("NACA ") + QLatin1String(digits),
                                 AirfoilGeometry::naca(QLatin1String(digits)));
    QVERIFY(db.commit());
}

std::unique_ptr<WingRibsWindow> TestFoamCores::open()
{
    return std::make_unique<WingRibsWindow>(m_dialogs, m_collection->db(), QStringLiteral("NACA 2412"), nullptr);
}

void TestFoamCores::cutIsDrawnAndWritten()
{
    const auto w = open();
    QCOMPARE(control<QTabWidget>(*w, QStringLiteral("TabPreview"))->tabText(2), QStringLiteral("Noyaux au fil chaud"));
    typePanelAndMachine(*w);
    // The same cut as profils-cli foam gives for this panel and machine.
    QCOMPARE(cutText(*w), QStringLiteral("Coupe : 588,8 mm en 2 min 21 s à 250 mm/min"));
    CoreCutView* view = control<CoreCutView>(*w, QStringLiteral("PreviewCores"));
    // cut() holds a value only when every input was accepted; the kerfs 1.0 and 1.2 come from the
    // typed text.
    QVERIFY(view->cut().has_value());
    QCOMPARE(view->cut()->root.kerf, 1.0);
    QCOMPARE(view->cut()->tip.kerf, 1.2);

    // The window is sized and shown, and the test waits for it to be exposed, so grab() renders
    // the view at a real size.
    w->resize(1400, 800);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // When PROFILS_SCREENSHOTS is set, the whole window is also saved as noyaux.png in that
    // folder.
    if (!qEnvironmentVariableIsEmpty("PROFILS_SCREENSHOTS"))
        w->grab().save(qEnvironmentVariable("PROFILS_SCREENSHOTS") + QStringLiteral("/noyaux.png"));
    const QImage picture = view->grab().toImage();
    // Both faces' paths and both towers' paths are drawn.
    for (const QColor colour : {QColor(90, 170, 255), QColor(255, 120, 90), QColor(110, 220, 110), QColor(220, 120, 230)})
        QVERIFY2(pixelsOf(picture, colour) > 20, qPrintable(QStringLiteral("%1: %2 pixels").arg(colour.name()).arg(pixelsOf(picture, colour))));

    const QString path = m_collection->folder() + QStringLiteral("/aile.gcode");
    // The queued path is the answer the scripted save dialog gives when the button is clicked.
    m_dialogs.saveAnswers.enqueue(path);
    control<QPushButton>(*w, QStringLiteral("CommandSaveGcode"))->click();
    QCOMPARE(cutText(*w), QStringLiteral("G-code écrit : %1\nCoupe : 588,8 mm en 2 min 21 s à 250 mm/min").arg(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Here lines[1] carries the panel name typed in ComboPanel, where the command line writes the
    // panel's file name.
    QCOMPARE(lines[0], QStringLiteral("(Profils 1.0 - noyau au fil chaud)"));
    QCOMPARE(lines[1], QStringLiteral("(Panneau : Aile)"));
    QVERIFY(lines.contains(QStringLiteral("G21 G90 G94")));
    // G21 G90 G94 sets millimetres, absolute coordinates and feed per minute; the very next line
    // must be the rapid move to the start.
    QVERIFY(lines[lines.indexOf(QStringLiteral("G21 G90 G94")) + 1].startsWith(QStringLiteral("G0 X")));
}

void TestFoamCores::machineIsSavedWithTheCollection()
{
    {
        // The inner block closes the first window before the database is read.
        const auto w = open();
        typePanelAndMachine(*w);
        // The axes are typed in lower case and come back from the saved JSON as "XYZA".
        typeInto(*w, "TextAxes", QStringLiteral("xyza"));
        typeInto(*w, "TextFeed", QStringLiteral("180"));
        control<QCheckBox>(*w, QStringLiteral("CheckMirror"))->setChecked(true);
        typeIntoCombo(*w, "ComboMachine", QStringLiteral("Atelier"));
        control<QPushButton>(*w, QStringLiteral("CommandSaveMachine"))->click();
        QCOMPARE(cutText(*w), QStringLiteral("Machine « Atelier » enregistrée dans la collection."));
    }
    QCOMPARE(HotWireMachines::names(m_collection->db()), QStringList{QStringLiteral("Atelier")});
    // The machine is kept as JSON in the Description column and read back with the same parser the
    // command line uses.
    const Foam::HotWireMachine saved = Foam::machineFromJson(
        m_collection->scalar(QStringLiteral("SELECT Description FROM MACHINES WHERE Nom = 'Atelier'")).toByteArray());
    QCOMPARE(saved.axes, QStringLiteral("XYZA"));
    QCOMPARE(saved.feed, 180.0);
    // The kerf typed by typePanelAndMachine is part of the saved machine, not of the panel.
    QCOMPARE(saved.kerfTip, 1.2);
    QVERIFY(saved.mirror);

    // Opened again, the window shows the saved machine.
    const auto w = open();
    // A new window selects the only saved machine and fills its fields, with decimals shown with a
    // comma.
    QCOMPARE(control<QComboBox>(*w, QStringLiteral("ComboMachine"))->currentText(), QStringLiteral("Atelier"));
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("TextFeed"))->text(), QStringLiteral("180"));
    QCOMPARE(control<QLineEdit>(*w, QStringLiteral("TextKerfTip"))->text(), QStringLiteral("1,2"));
    QVERIFY(control<QCheckBox>(*w, QStringLiteral("CheckMirror"))->isChecked());
}

void TestFoamCores::refusalsAreSaid_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("too large for the machine")
        << "TextRootChord" << "560"
        << "Le noyau ne tient pas dans la course de la machine : l'axe X irait à 680,7 mm, 80,7 mm au-delà de la fin "
           "de sa course (600 mm)";
    QTest::newRow("feed not a number") << "TextFeed"
                                       << "vite"
                                       << "Vitesse : « vite » n'est pas un nombre";
    // Lowering this travel to 200 mm refuses the cut: axis U would reach 250,5 mm, which is 50,5
    // mm beyond.
    QTest::newRow("travel of U") << "TextLimitHigh3" << "200"
                                 << "Le noyau ne tient pas dans la course de la machine : l'axe U irait à 250,5 mm, "
                                    "50,5 mm au-delà de la fin de sa course (200 mm)";
    QTest::newRow("panel refused") << "TextSpan"
                                   << "-5"
                                   << "Envergure -5 mm : doit être supérieure à 0";
}

void TestFoamCores::refusalsAreSaid()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const auto w = open();
    typePanelAndMachine(*w);
    // typeInto takes a C string, so the field name taken from the data row is converted with
    // qPrintable.
    typeInto(*w, qPrintable(field), text);
    QCOMPARE(cutText(*w), message);
    QVERIFY(!control<CoreCutView>(*w, QStringLiteral("PreviewCores"))->cut().has_value());
    QPushButton* save = control<QPushButton>(*w, QStringLiteral("CommandSaveGcode"));
    // Clicking a disabled QPushButton does nothing, so the queued path is never asked for and no
    // file appears.
    QVERIFY(!save->isEnabled());
    const QString path = m_collection->folder() + QStringLiteral("/refus.gcode");
    m_dialogs.saveAnswers.enqueue(path);
    save->click();
    QVERIFY(!QFile::exists(path));
}

// QTEST_MAIN creates a full application, which the widgets need.
QTEST_MAIN(TestFoamCores)
#include "tst_foamcores.moc"
