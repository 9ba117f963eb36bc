/*
 * Checks the Profils window against a collection that each test's Fixture fills with four profiles
 * and enters before the window opens. Tests find controls by object name, drive them with QTest or
 * direct calls to Form_Load and Form_Activate, and read back box texts, the count of green pixels
 * in the plot and the stored TYPE_PROFILS fields. Most tests use f.open(). Those about the first
 * showing build the window themselves, because the combo stays empty after Form_Load and is filled
 * only once the window is shown. Typed values are expected in the database only after a pick or a
 * quit command, so tests type first, then trigger one of those, then query the stored field.
 */
#include "MainWindowFixture.h"
#include "UserDialogs.h"
#include "Colours.h"
#include "DataSource.h"
#include "PixelCount.h"
#include "PlotWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QMessageBox>
#include <QtTest>

namespace {

// A collection whose first characteristics row is ALPHA; BÊTA has no thickness, GAMMA has
// points but no characteristics, DELTA characteristics but no points.
struct Fixture : MainWindowFixture
{
    // Alpha is added first with all three characteristics, so it is the row the window starts on.
    // Gamma has points only and Delta characteristics only, which lets the tests tell the points
    // table and the characteristics table apart. enter() is called after all four rows are in
    // place.
    Fixture()
    {
        collection.addProfile("Alpha", diamond(0.12),
                              {{"Epaisseur", 12.0}, {"Courbure", 2.0}, {"Commentaire", "a"}});
        collection.addProfile("Bêta", diamond(0.08), {{"Courbure", 1.0}});
        collection.addPoints("Gamma", diamond(0.2));
        collection.addCharacteristics("Delta", {{"Epaisseur", 15.0}});
        collection.enter();
    }
    // Counts Colours::Green pixels in Frame1's picture. Tests compare the count with a threshold
    // or with an earlier count, never with an exact figure, so a drawn section shows as a count
    // above 100 (or 50) and a thicker section as a larger count.
    int greenPixels() { return countPixels(control<PlotWidget>(*window, "Frame1")->picture(), Colours::Green); }
    QVariant stored(const QString& field, const QString& name)
    {
        // The query is built by plain text substitution, so the name must contain no single quote;
        // the fixture's names meet that. A field never written comes back null, which
        // quitRefusedStaysOpen relies on.
        return collection.scalar(
            QStringLiteral("SELECT %1 FROM TYPE_PROFILS WHERE Nom = '%2'").arg(field, name));
    }
};

} // namespace

class TestProfils : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void startupChoosesFirstCharacteristicsRow();
    void firstShowingActivates();
    void nameListFromPoints();
    void nameShownIsNotAPick();
    void pickAndActivationThickness();
    void pickWithoutCharacteristicsKeepsBoxes();
    void accentedNameMatchesAtActivation();
    void blankNameCountsAsEmpty();
    void missingCollection();
    void typedValueStoredOnPick();
    void refusedValueKeepsBoxAndRow();
    void quitStoresTypedValues();
    void quitRefusedStaysOpen();
    void quitCommands_data();
    void quitCommands();
    void enterInNameBox_data();
    void enterInNameBox();
    void frenchWhateverTheLocale();
};

void TestProfils::layout()
{
    Fixture f;
    Profils& w = f.open();
    // Only titles, geometry, default box texts, checked options and tool tips are compared here.
    // Text3 shows 12 because Alpha, the starting row, has Epaisseur 12, while Text2 keeps 20.
    QCOMPARE(w.windowTitle(), QString("Corvane - Profils"));
    // Places in twips, 15 to a pixel.
    QCOMPARE(control<PlotWidget>(w, "Frame1")->geometry(), QRect(104, 48, 457, 209));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->geometry(), QRect(102, 16, 153, 21));
    QCOMPARE(w.findChild<QWidget*>("Frame9")->geometry(), QRect(566, 2, 179, 444));
    QCOMPARE(w.findChild<QWidget*>("Text5")->geometry(), QRect(0, 0, 65, 19));
    QCOMPARE(w.findChild<QWidget*>("Text7")->geometry(), QRect(80, 0, 65, 19));
    QVERIFY(w.findChild<QWidget*>("DBGrid1")->isHidden());
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QString("12"));
    QCOMPARE(control<QLineEdit>(w, "Text2")->text(), QString("20"));
    for (const char* name : {"Option9(1)", "Option3", "Option2", "Option7", "Option5"})
        QVERIFY2(w.findChild<QAbstractButton*>(name)->isChecked(), name);
    QCOMPARE(w.findChild<QWidget*>("Command9")->toolTip(), QString("Recherche sur Critères"));
    QCOMPARE(w.findChild<QWidget*>("Command13")->toolTip(), QString("Quitter"));
    QCOMPARE(w.findChild<QWidget*>("Command8")->toolTip(), QString("Edition"));
    QCOMPARE(w.findChild<QAction*>("IM_PRINT")->text(), QString("&Imprimer"));
    QCOMPARE(w.findChild<QAction*>("IM_RECORD")->text(), QString("&Enregistrer sous"));
}

void TestProfils::startupChoosesFirstCharacteristicsRow()
{
    Fixture f;
    Profils& w = f.open();
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("Alpha"));
    // Data_Edit holds one row per point of diamond(), and Text9, Text10 and Text8 show Alpha's
    // Epaisseur, Courbure and Commentaire respectively.
    QCOMPARE(control<DataSource>(w, "Data_Edit")->rowCount(), diamond().size());
    QCOMPARE(control<QLineEdit>(w, "Text9")->text(), QString("12"));
    QCOMPARE(control<QLineEdit>(w, "Text10")->text(), QString("2"));
    QCOMPARE(control<QPlainTextEdit>(w, "Text8")->toPlainText(), QString("a"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QString("12"));
    QVERIFY(f.greenPixels() > 100);
}

void TestProfils::firstShowingActivates()
{
    Fixture f;
    // The window is built by hand instead of through f.open() so the state between Form_Load and
    // show can be checked. QTRY_COMPARE polls because the first row may be chosen only after
    // show() returns.
    f.window = std::make_unique<Profils>(f.dialogs);
    f.window->Form_Load();
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QString());
    f.window->show();
    QTRY_COMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QString("Alpha"));
    QVERIFY(f.greenPixels() > 100);
}

void TestProfils::nameListFromPoints()
{
    Fixture f;
    Profils& w = f.open();
    QStringList names;
    for (int i = 0; i < control<QComboBox>(w, "DBCombo1")->count(); ++i)
        names.append(control<QComboBox>(w, "DBCombo1")->itemText(i));
    // Gamma, which has points but no characteristics, is listed, and Delta, which has
    // characteristics but no points, is not, so the list comes from profiles that have points.
    QCOMPARE(names, (QStringList{"Alpha", "Bêta", "Gamma"}));
}

void TestProfils::nameShownIsNotAPick()
{
    Fixture f;
    // Moving Alpha's rowid to 10 makes Bêta the first characteristics row, so the window starts on
    // Bêta and, with no Epaisseur, Text3 shows 20.
    f.collection.db().exec("UPDATE TYPE_PROFILS SET rowid = 10 WHERE Nom = 'Alpha'");
    f.window = std::make_unique<Profils>(f.dialogs);
    Profils& w = *f.window;
    w.Form_Load();
    // The spy is attached before show() so that any activated signal sent during startup would
    // also be counted.
    QSignalSpy picks(control<QComboBox>(w, "DBCombo1"), &QComboBox::activated);
    w.show();
    QTRY_COMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("Bêta"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QString("20"));
    // The name the program put in the list is not taken for a pick when the list loses focus.
    control<QComboBox>(w, "DBCombo1")->setFocus();
    control<QLineEdit>(w, "Text2")->setFocus();
    control<QComboBox>(w, "DBCombo1")->clearFocus();
    QCOMPARE(picks.count(), 0);
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QString("20"));
}

void TestProfils::pickAndActivationThickness()
{
    Fixture f;
    Profils& w = f.open();
    // Bêta has no Epaisseur. A pick blanks Text9 and sets Text3 to 10, yet Form_Activate on the
    // same row sets it to 20, so the two paths give different values. Picking Alpha afterwards
    // brings back 12, which shows the value is taken from the row and does not carry over from
    // Bêta.
    f.pick("Bêta");
    QCOMPARE(control<QLineEdit>(w, "Text9")->text(), QString());
    QCOMPARE(control<QLineEdit>(w, "Text10")->text(), QString("1"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QString("10"));
    w.Form_Activate();
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QString("20"));
    f.pick("Alpha");
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QString("12"));
}

void TestProfils::pickWithoutCharacteristicsKeepsBoxes()
{
    Fixture f;
    Profils& w = f.open();
    const int alpha = f.greenPixels();
    // Gamma has no characteristics row: the pick redraws the section but leaves Text9, Text8 and
    // Text3 holding Alpha's values. The green count must rise because Gamma is built with
    // diamond(0.2) and Alpha with diamond(0.12).
    f.pick("Gamma");
    QCOMPARE(control<QLineEdit>(w, "Text9")->text(), QString("12"));
    QCOMPARE(control<QPlainTextEdit>(w, "Text8")->toPlainText(), QString("a"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), QString("12"));
    QCOMPARE(control<DataSource>(w, "Data_Edit")->rowCount(), diamond().size());
    QVERIFY(f.greenPixels() > alpha); // the thicker section
}

void TestProfils::accentedNameMatchesAtActivation()
{
    Fixture f;
    Profils& w = f.open();
    // The edit text differs from the stored 'Bêta' in case, accented letter included, and
    // Form_Activate must still find Bêta's row, filling Courbure 1 and loading its points.
    control<QComboBox>(w, "DBCombo1")->setEditText("BÊTA");
    w.Form_Activate();
    QCOMPARE(control<QLineEdit>(w, "Text10")->text(), QString("1"));
    QCOMPARE(control<DataSource>(w, "Data_Edit")->rowCount(), diamond().size());
    QVERIFY(f.greenPixels() > 50);
}

void TestProfils::blankNameCountsAsEmpty()
{
    Fixture f;
    Profils& w = f.open();
    f.pick("Bêta");
    // After Bêta is picked, the characteristics source is moved back to its first row and the name
    // is set to spaces. Form_Activate treats that name as empty and selects Alpha instead of
    // keeping Bêta.
    control<DataSource>(w, "Data_TypeProfil")->moveFirst();
    control<QComboBox>(w, "DBCombo1")->setEditText("   ");
    w.Form_Activate();
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("Alpha"));
}

void TestProfils::missingCollection()
{
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    // The test runs in an empty temporary directory so that Profils.mdb cannot be found. The
    // previous directory is restored only after the window's scope closes, so the window never
    // sees it.
    QDir::setCurrent(empty.path());
    ScriptedDialogs dialogs;
    {
        Profils w(dialogs);
        w.Form_Load();
        // Form_Load fills no list and shows no message. The single message, naming the file and
        // the native path, must be present once the window is gone, with endedWith 1 and no
        // database file created in the directory.
        QCOMPARE(control<QComboBox>(w, "DBCombo1")->count(), 0);
        QVERIFY(dialogs.shown.isEmpty());
        w.Form_Activate();
    }
    QDir::setCurrent(previous);
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY(dialogs.messages().first().contains("Profils.mdb"));
    QVERIFY(dialogs.messages().first().contains(QDir::toNativeSeparators(empty.path())));
    QCOMPARE(dialogs.endedWith, 1);
    QVERIFY(!QFileInfo::exists(empty.filePath("Profils.mdb")));
}

void TestProfils::typedValueStoredOnPick()
{
    Fixture f;
    Profils& w = f.open();
    // Text11 is typed into while Alpha is current. Picking Bêta must store 4.5 in Alpha's alpha
    // field, with no dialog shown.
    control<QLineEdit>(w, "Text11")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "Text11"), "4.5");
    f.pick("Bêta");
    QCOMPARE(f.stored("alpha", "Alpha").toDouble(), 4.5);
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestProfils::refusedValueKeepsBoxAndRow()
{
    Fixture f;
    Profils& w = f.open();
    control<QLineEdit>(w, "Text9")->selectAll();
    // 'douze' is not a number, so the pick is refused. A message names Epaisseur, the box keeps
    // the text, Alpha's stored 12 is untouched, and endedWith stays -1, as it does after a refused
    // quit.
    QTest::keyClicks(control<QLineEdit>(w, "Text9"), "douze");
    f.pick("Bêta");
    QVERIFY(!f.dialogs.messages().isEmpty());
    QVERIFY(f.dialogs.messages().first().contains("Epaisseur"));
    QCOMPARE(control<QLineEdit>(w, "Text9")->text(), QString("douze"));
    QCOMPARE(f.stored("Epaisseur", "Alpha").toDouble(), 12.0);
    QCOMPARE(f.dialogs.endedWith, -1);
}

void TestProfils::quitStoresTypedValues()
{
    Fixture f;
    Profils& w = f.open();
    QTest::keyClicks(control<QLineEdit>(w, "Text13"), "1.35");
    control<QPlainTextEdit>(w, "Text8")->setFocus();
    // Ctrl+End puts the cursor after Alpha's 'a', so the typed 'b' gives 'ab'. Command13 must
    // store both Text13 as Czmax and Text8 as Commentaire, then end with 0.
    QTest::keyClick(control<QPlainTextEdit>(w, "Text8"), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(control<QPlainTextEdit>(w, "Text8"), "b");
    clickControl(w, "Command13");
    QCOMPARE(f.stored("Czmax", "Alpha").toDouble(), 1.35);
    QCOMPARE(f.stored("Commentaire", "Alpha").toString(), QString("ab"));
    QCOMPARE(f.dialogs.endedWith, 0);
}

void TestProfils::quitRefusedStaysOpen()
{
    Fixture f;
    Profils& w = f.open();
    w.show();
    // 'x1' cannot be stored as Czmax. The quit is refused: the window stays visible, exactly one
    // message is shown, and Czmax stays null.
    QTest::keyClicks(control<QLineEdit>(w, "Text13"), "x1");
    clickControl(w, "Command13");
    QCOMPARE(f.dialogs.endedWith, -1);
    QVERIFY(w.isVisible());
    QCOMPARE(f.dialogs.messages().size(), 1);
    QVERIFY(f.stored("Czmax", "Alpha").isNull());
}

void TestProfils::quitCommands_data()
{
    // fromMenu chooses between triggering the IM_QUIT action and clicking the Command13 button;
    // both must behave the same.
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Command13 button") << false;
    QTest::newRow("IM_QUIT menu command") << true;
}

void TestProfils::quitCommands()
{
    QFETCH(bool, fromMenu);
    Fixture f;
    Profils& w = f.open();
    w.show();
    // Whichever way the quit is made, Text14 must reach Cz_a_fmax, the window must end with 0 and
    // be hidden, and no dialog may be shown.
    QTest::keyClicks(control<QLineEdit>(w, "Text14"), "0.6");
    if (fromMenu)
        w.findChild<QAction*>("IM_QUIT")->trigger();
    else
        QTest::mouseClick(w.findChild<QAbstractButton*>("Command13"), Qt::LeftButton);
    QCOMPARE(f.stored("Cz_a_fmax", "Alpha").toDouble(), 0.6);
    QCOMPARE(f.dialogs.endedWith, 0);
    QVERIFY(w.hasEnded());
    QVERIFY(!w.isVisible());
    QVERIFY(f.dialogs.shown.isEmpty());
}

// Enter in the name list goes to the profile named, whatever its capitals, as a pick does.
void TestProfils::enterInNameBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("as listed") << "Bêta" << "Bêta";
    QTest::newRow("other capitals") << "BÊTA" << "Bêta";
    QTest::newRow("small letters") << "gamma" << "Gamma";
}

void TestProfils::enterInNameBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    Profils& w = f.open();
    const int before = f.greenPixels();
    QComboBox* box = f.nameList();
    box->lineEdit()->setText(typed);
    // The spy is created after the opening drawing, so only drawings caused by Return are counted.
    QSignalSpy drawn(&w, &Profils::profileDrawn);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QVERIFY(drawn.size() >= 1);
    // The list shows the listed spelling, whatever was typed. The green count differs from
    // Alpha's, and Data_Edit's first field holds the chosen name.
    QCOMPARE(box->currentText(), shown);
    QVERIFY(f.greenPixels() != before);
    QCOMPARE(control<DataSource>(w, "Data_Edit")->field(0).toString(), shown);
}

// Qt's own boxes and buttons speak French even where the system does not (the tests run under
// the C locale).
void TestProfils::frenchWhateverTheLocale()
{
    // The translations must install before the box is built, so that its standard buttons take the
    // French texts.
    QVERIFY(installFrenchTranslations());
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Oui"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Non"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Annuler"));
}

QTEST_MAIN(TestProfils)
#include "tst_profils.moc"
