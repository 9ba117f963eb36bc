/*
 * Tests the criteria dialog that the search window opens from its Command1 button, driving it only
 * through its widgets. Each test builds a Fixture of six foils, may pick a ranking option, types
 * into the four fields and then presses OK or the close box. It checks the window's record source
 * against Statements::ranking, the listed names, the Min/Max captions and any message caught by
 * ScriptedDialogs. Data-driven rows fix how typed text becomes a SearchCriteria. Other tests cover
 * layout, modality, refusal of numbers beyond the double range, session memory and re-sorting a
 * filtered list.
 */
#include "Controls.h"
#include "DataSource.h"
#include "SEEK_FOIL.h"
#include "SEEK_FOIL_CRITERE.h"
#include "SearchCriteria.h"
#include "SearchMemory.h"
#include "ScriptedDialogs.h"
#include "Statements.h"
#include "TestCollection.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {

// Thicknesses 9 to 14 around the bounds of the range tests; Czmax 0.9 to 1.5.
struct Fixture
{
    // Holds the six foils. Its data is entered before the window is built, so the first Form_Load
    // already lists them.
    TestCollection collection;
    // Records each message box the window or dialog asks for, so tests can assert that none was
    // shown or that exactly one warning was shown.
    ScriptedDialogs dialogs;
    // Held by unique_ptr so criteriaKeptForSession can replace it with a fresh window that shares
    // the same dialogs and collection.
    std::unique_ptr<SEEK_FOIL> window;

    // Charlie has no Epaisseur or Czmax, and Foxtrot has no Cxmin. This is why the Cz max ranking
    // lists five names, not six, and why some captions keep their text.
    Fixture()
    {
        collection.addCharacteristics("Alpha", {{"Epaisseur", 12.0}, {"Czmax", 1.3}, {"Cxmin", 70.0}});
        collection.addCharacteristics("bravo", {{"Epaisseur", 9.0}, {"Czmax", 1.1}, {"Cxmin", 65.0}});
        collection.addCharacteristics("Charlie", {{"Cxmin", 60.0}});
        collection.addCharacteristics("Delta", {{"Epaisseur", 10.0}, {"Czmax", 1.5}, {"Cxmin", 80.0}});
        collection.addCharacteristics("Écho", {{"Epaisseur", 11.0}, {"Czmax", 0.9}, {"Cxmin", 90.0}});
        collection.addCharacteristics("Foxtrot", {{"Epaisseur", 14.0}, {"Czmax", 1.2}});
        collection.enter();
        window = std::make_unique<SEEK_FOIL>(dialogs);
        window->Form_Load();
        window->show();
    }
    // Takes the zero-based ranking index that Statements::ranking uses. The buttons are named from
    // 1, so index 2 finds OptionButton3.
    QRadioButton* option(int index) const
    {
        return window->findChild<QRadioButton*>(QStringLiteral("OptionButton%1").arg(index + 1));
    }
    // The user opens the dialog with "&Recherche" and types into its fields.
    SEEK_FOIL_CRITERE* openCriteria(const QStringList& texts = {})
    {
        // Clicking goes through the window's own handler, so the dialog is created and parented
        // exactly as a user would get it.
        control<QPushButton>(*window, "Command1")->click();
        SEEK_FOIL_CRITERE* dialog = window->criteriaDialog();
        // Yields null when the click opened no dialog. Callers QVERIFY the result before touching
        // fields.
        if (!dialog)
            return nullptr;
        // texts may hold at most four entries, one per field in order Text1 to Text4. An empty
        // string types nothing into its field.
        QLineEdit* fields[] = {control<QLineEdit>(*dialog, "Text1"), control<QLineEdit>(*dialog, "Text2"), control<QLineEdit>(*dialog, "Text3"), control<QLineEdit>(*dialog, "Text4")};
        // keyClicks appends to whatever the field already holds. With a SearchMemory set, the
        // typed text follows the prefilled text.
        for (int i = 0; i < texts.size(); ++i)
            QTest::keyClicks(fields[i], texts[i]);
        return dialog;
    }
    // Reads column 0 of the grid in the order the view's model currently shows it. This reflects
    // both the chosen ranking and any later header sort.
    QStringList names() const
    {
        QStringList values;
        const QAbstractItemModel* model = control<QTableView>(*window, "DBGrid1")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            values.append(model->index(row, 0).data().toString());
        return values;
    }
};

} // namespace

// Each slot builds its own Fixture, so no window, dialog or typed text carries over between tests
// or data rows. The _data slots feed their matching test one row at a time.
class TestSeekFoilCritere : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void opensModalOverSearch();
    void statement_data();
    void statement();
    void filters_data();
    void filters();
    void emptyRangeKeepsCaptions();
    void pointWhateverUserFormat();
    void outOfRangeRefused_data();
    void outOfRangeRefused();
    void closeBoxSearchesNothing();
    void fieldsUsedOnce();
    void unitsBesideFields();
    void criteriaKeptForSession();
    void headerSortKeepsFilter();
};

void TestSeekFoilCritere::layout()
{
    Fixture f;
    // Opened with no typed text, so the emptiness check on every field at the end tests the
    // dialog's initial state.
    SEEK_FOIL_CRITERE* d = f.openCriteria();
    QVERIFY(d);
    QCOMPARE(d->objectName(), QStringLiteral("SEEK_FOIL_CRITERE"));
    QCOMPARE(d->windowTitle(), QStringLiteral("RECHERCHE SUR CRITERES"));
    QCOMPARE(d->size(), QSize(394, 248));
    QCOMPARE(control<QGroupBox>(*d, "Frame1")->geometry(), QRect(24, 34, 349, 152));
    QCOMPARE(control<QLabel>(*d, "Label1")->text(), QStringLiteral("Epaisseur Relative comprise entre"));
    QCOMPARE(control<QLabel>(*d, "Label1")->geometry(), QRect(13, 26, 182, 17));
    QCOMPARE(control<QLineEdit>(*d, "Text1")->geometry(), QRect(197, 21, 40, 21));
    QCOMPARE(control<QLabel>(*d, "Label2")->text(), QStringLiteral("Et"));
    QCOMPARE(control<QLabel>(*d, "Label2")->geometry(), QRect(252, 24, 24, 17));
    QCOMPARE(control<QLineEdit>(*d, "Text2")->geometry(), QRect(292, 22, 40, 21));
    QCOMPARE(control<QLabel>(*d, "Label3")->text(), QStringLiteral("Cz max >"));
    QCOMPARE(control<QLabel>(*d, "Label3")->geometry(), QRect(13, 56, 154, 17));
    QCOMPARE(control<QLineEdit>(*d, "Text3")->geometry(), QRect(197, 58, 40, 21));
    QCOMPARE(control<QLabel>(*d, "Label4")->text(), QStringLiteral("Cx min <"));
    QCOMPARE(control<QLabel>(*d, "Label4")->geometry(), QRect(13, 90, 154, 17));
    QCOMPARE(control<QLineEdit>(*d, "Text4")->geometry(), QRect(196, 92, 40, 21));
    QCOMPARE(control<QPushButton>(*d, "Command1")->text(), QStringLiteral("&OK"));
    QCOMPARE(control<QPushButton>(*d, "Command1")->geometry(), QRect(168, 203, 76, 25));
    // Labels and the OK button share one bold 8.25-point font. The line edits are checked only for
    // their parent and their empty text.
    for (QWidget* w : std::initializer_list<QWidget*>{control<QLabel>(*d, "Label1"), control<QLabel>(*d, "Label2"), control<QLabel>(*d, "Label3"), control<QLabel>(*d, "Label4"), control<QPushButton>(*d, "Command1")}) {
        QVERIFY(w->font().bold());
        QCOMPARE(w->font().pointSizeF(), 8.25);
    }
    for (QLineEdit* field : {control<QLineEdit>(*d, "Text1"), control<QLineEdit>(*d, "Text2"), control<QLineEdit>(*d, "Text3"), control<QLineEdit>(*d, "Text4")}) {
        QCOMPARE(field->parentWidget(), control<QGroupBox>(*d, "Frame1"));
        QVERIFY(field->text().isEmpty());
    }
}

void TestSeekFoilCritere::opensModalOverSearch()
{
    Fixture f;
    SEEK_FOIL_CRITERE* d = f.openCriteria();
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QVERIFY(d->isModal());
    QCOMPARE(d->parentWidget(), f.window.get());
    // A second click while it is open does not open another.
    control<QPushButton>(*f.window, "Command1")->click();
    QCOMPARE(f.window->criteriaDialog(), d);
    QCOMPARE(f.window->findChildren<SEEK_FOIL_CRITERE*>().size(), 1);
}

namespace {

// The criteria a statement is narrowed by: a thickness range, a lift and a drag bound.
SearchCriteria narrowedBy(std::optional<SearchCriteria::Range> thickness, std::optional<double> lift = {},
                          std::optional<double> drag = {})
{
    // Each unset optional means "no condition of that kind". narrowedBy(anyThickness, 0) therefore
    // filters on lift alone.
    SearchCriteria criteria;
    criteria.thickness = thickness;
    criteria.liftAbove = lift;
    criteria.dragBelow = drag;
    return criteria;
}

// An empty range, named so that rows giving only a lift or drag bound read clearly.
const std::optional<SearchCriteria::Range> anyThickness;

} // namespace

// Columns: the ranking option, the texts typed into Text1 to Text4, the criteria expected in the
// statement, and Text2's text after OK. A lower bound of 0, a negative number, letters or nothing
// drops the thickness condition. Text2 is then left as typed.
void TestSeekFoilCritere::statement_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<SearchCriteria>("criteria");
    QTest::addColumn<QString>("text2");

    QTest::newRow("all empty") << 0 << QStringList{} << SearchCriteria{} << "";
    QTest::newRow("all empty, Cz max") << 2 << QStringList{} << SearchCriteria{} << "";
    QTest::newRow("Text1 0") << 0 << QStringList{"0", "14"} << SearchCriteria{} << "14";
    QTest::newRow("Text1 -3") << 0 << QStringList{"-3", "14"} << SearchCriteria{} << "14";
    QTest::newRow("Text1 letters") << 0 << QStringList{"abc", "14"} << SearchCriteria{} << "14";
    QTest::newRow("Text1 empty") << 0 << QStringList{"", "14"} << SearchCriteria{} << "14";
    QTest::newRow("range, Nom") << 0 << QStringList{"10", "14"}
                                << narrowedBy(SearchCriteria::Range{10, 14}) << "14";
    QTest::newRow("range after the not-null condition")
        << 1 << QStringList{"10", "14"} << narrowedBy(SearchCriteria::Range{10, 14})
        << "14";
    // An empty or smaller upper bound is replaced by the lower one, and Text2 is rewritten. For
    // example, typing 14 then 10 gives the range {14, 14} and shows "14".
    QTest::newRow("Text2 empty takes Text1") << 0 << QStringList{"12"}
                                             << narrowedBy(SearchCriteria::Range{12, 12})
                                             << "12";
    QTest::newRow("Text2 below Text1 takes Text1")
        << 0 << QStringList{"14", "10"} << narrowedBy(SearchCriteria::Range{14, 14})
        << "14";
    // Spaces inside the number are skipped, so "1 0.5" reads as 10.5. Text2 copies Text1's text
    // unchanged rather than a reformatted number.
    QTest::newRow("Text2 letters takes Text1 as typed")
        << 0 << QStringList{"1 0.5", "xyz"}
        << narrowedBy(SearchCriteria::Range{10.5, 10.5}) << "1 0.5";
    // Non-numeric lift text still makes a condition, with value 0. Text of spaces only, two rows
    // below, makes none.
    QTest::newRow("Cz max letters compare with 0") << 0 << QStringList{"", "", "beaucoup"}
                                                   << narrowedBy(anyThickness, 0) << "";
    // Reading stops at the comma, so "1,2" gives 1.
    QTest::newRow("Cz max 1,2 compares with 1") << 2 << QStringList{"", "", "1,2"}
                                                << narrowedBy(anyThickness, 1) << "";
    QTest::newRow("Cz max spaces only") << 0 << QStringList{"", "", "   "} << SearchCriteria{} << "";
    QTest::newRow("Cx min only, Nom") << 0 << QStringList{"", "", "", "80"}
                                      << narrowedBy(anyThickness, {}, 80) << "";
    QTest::newRow("Cx min only, Cx min") << 4 << QStringList{"", "", "", "80"}
                                         << narrowedBy(anyThickness, {}, 80) << "";
    // D is accepted as an exponent marker, so "1D2" gives 100.
    QTest::newRow("Cx min exponent D") << 0 << QStringList{"", "", "", "1D2"}
                                       << narrowedBy(anyThickness, {}, 100) << "";
    // The typed value is kept to 15 significant digits. The last digits 6789 round the ...2345
    // tail up to ...2346.
    QTest::newRow("15 significant digits") << 0 << QStringList{"", "", "0.1234567890123456789"}
                                           << narrowedBy(anyThickness, 0.123456789012346) << "";
    QTest::newRow("lift and drag") << 5 << QStringList{"", "", "-0.5", "1e-7"}
                                   << narrowedBy(anyThickness, -0.5, 1e-7) << "";
}

// The QPointer at 212 lets the test tell a dialog that was hidden apart from one that was deleted.
// Text2 is read afterwards to see the rewrite made during OK.
void TestSeekFoilCritere::statement()
{
    QFETCH(int, index);
    QFETCH(QStringList, typed);
    QFETCH(SearchCriteria, criteria);
    QFETCH(QString, text2);
    Fixture f;
    f.option(index)->click();
    SEEK_FOIL_CRITERE* d = f.openCriteria(typed);
    QVERIFY(d);
    QPointer<SEEK_FOIL_CRITERE> dialog(d);
    QSignalSpy finished(d, &QDialog::finished);
    clickControl(*d, "Command1");
    // The record source is compared as a whole, including bound values, with the statement the
    // same option and criteria produce directly.
    QCOMPARE(control<DataSource>(*f.window, "Data_Temp")->recordSource(), Statements::ranking(index, criteria));
    QVERIFY(dialog);
    QCOMPARE(control<QLineEdit>(*d, "Text2")->text(), text2);
    // The dialog is gone after OK, and nothing went wrong on the way.
    QCOMPARE(finished.size(), 1);
    QVERIFY(!d->isVisible());
    QVERIFY(!f.window->criteriaDialog());
    QVERIFY(f.dialogs.shown.isEmpty());
}

// Adds the expected grid names in shown order, and the Min and Max captions after the search.
// Names are ordered by name for option 0, by Czmax for 2, and by thickness for 1.
void TestSeekFoilCritere::filters_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<SearchCriteria>("criteria");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");

    // Thickness strictly between 10 and 14 keeps Alpha, Delta and Écho. Czmax above 1.2 drops
    // Écho. Cxmin below 80 drops Delta, which has 80 exactly, leaving Alpha.
    QTest::newRow("worked example 1")
        << 0 << QStringList{"10", "14", "1.2", "80"}
        << narrowedBy(SearchCriteria::Range{10, 14}, 1.2, 80)
        << QStringList{"Alpha"} << "12" << "12";
    // Czmax above 1.2 keeps Alpha (1.3) and Delta (1.5). Foxtrot, at exactly 1.2, is excluded.
    QTest::newRow("worked example 2")
        << 2 << QStringList{"", "", "1.2"}
        << narrowedBy(anyThickness, 1.2)
        << QStringList{"Alpha", "Delta"} << "1.3" << "1.5";
    // 10 and 12 themselves are not listed.
    QTest::newRow("range excludes its bounds")
        << 1 << QStringList{"10", "12"}
        << narrowedBy(SearchCriteria::Range{10, 12})
        << QStringList{"Écho"} << "11" << "11";
    // bravo (9) and Foxtrot (14) sit on the bounds and drop out. By name, Min shows the first
    // row's thickness (Alpha, 12) and Max the last row's (Écho, 11).
    QTest::newRow("wider range, by name")
        << 0 << QStringList{"9", "14"}
        << narrowedBy(SearchCriteria::Range{9, 14})
        << QStringList{"Alpha", "Delta", "Écho"} << "12" << "11";
    // Read as 1, not 1.2: bravo (1.1) and Foxtrot (1.2) are listed.
    QTest::newRow("comma-typed 1,2 compared as 1")
        << 2 << QStringList{"", "", "1,2"}
        << narrowedBy(anyThickness, 1)
        << QStringList{"bravo", "Foxtrot", "Alpha", "Delta"} << "1.1" << "1.5";
    // Charlie has no Czmax and so no place in the ranking; by name it passes on Cxmin alone.
    QTest::newRow("drag bound, by name")
        << 0 << QStringList{"", "", "", "70"}
        << narrowedBy(anyThickness, {}, 70)
        << QStringList{"bravo", "Charlie"} << "9" << "Max";
}

void TestSeekFoilCritere::filters()
{
    QFETCH(int, index);
    QFETCH(QStringList, typed);
    QFETCH(SearchCriteria, criteria);
    QFETCH(QStringList, names);
    QFETCH(QString, min);
    QFETCH(QString, max);
    Fixture f;
    // Option 0 is the one already checked after Form_Load, so it is not clicked. The check at 283
    // still confirms that the right option is selected.
    if (index != 0)
        f.option(index)->click();
    // "Max" stays when the last row has no value and no search has yet shown one.
    control<QLabel>(*f.window, "Max")->setText(QStringLiteral("Max"));
    SEEK_FOIL_CRITERE* d = f.openCriteria(typed);
    QVERIFY(d);
    // A real mouse click, unlike clickControl elsewhere, checks that OK answers pointer input too.
    QTest::mouseClick(control<QPushButton>(*d, "Command1"), Qt::LeftButton);
    QCOMPARE(control<DataSource>(*f.window, "Data_Temp")->recordSource(), Statements::ranking(index, criteria));
    QCOMPARE(f.names(), names);
    QCOMPARE(control<QLabel>(*f.window, "Min")->text(), min);
    QCOMPARE(control<QLabel>(*f.window, "Max")->text(), max);
    QVERIFY(f.window->findChild<QRadioButton*>(QStringLiteral("OptionButton%1").arg(index + 1))->isChecked());
    QVERIFY(!f.window->criteriaDialog());
    QVERIFY(f.dialogs.shown.isEmpty());
}

// Typing only 12 gives the range {12, 12}. Since bounds are excluded, no foil can match. The empty
// result must leave the captions and the combo's edit text as they were.
void TestSeekFoilCritere::emptyRangeKeepsCaptions()
{
    Fixture f;
    f.option(2)->click();
    QCOMPARE(control<QLabel>(*f.window, "Min")->text(), QStringLiteral("0.9"));
    QCOMPARE(control<QLabel>(*f.window, "Max")->text(), QStringLiteral("1.5"));
    // The leading space checks that the combo text is kept character for character, not trimmed or
    // re-selected.
    control<QComboBox>(*f.window, "DBCombo1")->setEditText(QStringLiteral(" Delta"));
    SEEK_FOIL_CRITERE* d = f.openCriteria({"12"});
    QVERIFY(d);
    clickControl(*d, "Command1");
    QCOMPARE(control<QLineEdit>(*d, "Text2")->text(), QStringLiteral("12"));
    QVERIFY(f.names().isEmpty());
    QCOMPARE(control<QLabel>(*f.window, "Min")->text(), QStringLiteral("0.9"));
    QCOMPARE(control<QLabel>(*f.window, "Max")->text(), QStringLiteral("1.5"));
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral(" Delta"));
}

void TestSeekFoilCritere::pointWhateverUserFormat()
{
    // The French locale uses a comma as its decimal separator. The point-typed numbers below must
    // still read as 9.5 and 1.05.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Runs on every exit from the test, including a failed QCOMPARE, so the French locale never
    // leaks into later tests.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    Fixture f;
    f.option(1)->click();
    SEEK_FOIL_CRITERE* d = f.openCriteria({"9.5", "", "1.05"});
    QVERIFY(d);
    clickControl(*d, "Command1");
    QCOMPARE(control<DataSource>(*f.window, "Data_Temp")->recordSource(),
             Statements::ranking(1, narrowedBy(SearchCriteria::Range{9.5, 9.5}, 1.05)));
    // Checks the bound values themselves: both range bounds, then the lift bound, in that order.
    QCOMPARE(control<DataSource>(*f.window, "Data_Temp")->recordSource().values, QVariantList({9.5, 9.5, 1.05}));
    QCOMPARE(control<QLineEdit>(*d, "Text2")->text(), QStringLiteral("9.5"));
}

// Each row overflows one field: 1e400, 9e999 and 1e309 exceed the largest double, and -2E308 is
// below the most negative one. The message must name that field between guillemets.
void TestSeekFoilCritere::outOfRangeRefused_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("field");

    QTest::newRow("lower thickness") << QStringList{"1e400", "14"} << "Epaisseur Relative (borne basse)";
    QTest::newRow("upper thickness") << QStringList{"10", "9e999"} << "Epaisseur Relative (borne haute)";
    QTest::newRow("Cz max") << QStringList{"", "", "1e309"} << "Cz max >";
    // The valid 1.2 in Text3 shows that a good lift bound does not mask the bad drag bound after
    // it.
    QTest::newRow("Cx min, negative") << QStringList{"", "", "1.2", "-2E308"} << "Cx min <";
}

void TestSeekFoilCritere::outOfRangeRefused()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, field);
    Fixture f;
    f.option(2)->click();
    // Snapshot of the Cz max ranking taken before the dialog opens, so any search that runs after
    // a refusal would show as a difference.
    const Statement before = control<DataSource>(*f.window, "Data_Temp")->recordSource();
    SEEK_FOIL_CRITERE* d = f.openCriteria(typed);
    QVERIFY(d);
    clickControl(*d, "Command1");
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("RECHERCHE SUR CRITERES"));
    QCOMPARE(f.dialogs.shown[0].icon, UserDialogs::Icon::Warning);
    QVERIFY2(f.dialogs.shown[0].text.contains(QStringLiteral("« %1 »").arg(field)), qPrintable(f.dialogs.shown[0].text));
    QVERIFY(f.dialogs.shown[0].text.contains(QStringLiteral("Aucune recherche n'a été faite.")));
    // Along with the unchanged record source below, this confirms that OK stopped at the warning.
    QVERIFY(d->wasRefused());
    // No search ran; the dialog stays open with what was typed.
    QCOMPARE(control<DataSource>(*f.window, "Data_Temp")->recordSource(), before);
    // The unfiltered Cz max ranking, ascending from Écho's 0.9. Charlie has no Czmax and is
    // absent.
    QCOMPARE(f.names(), QStringList({"Écho", "bravo", "Foxtrot", "Alpha", "Delta"}));
    QCOMPARE(f.window->criteriaDialog(), d);
    QVERIFY(d->isVisible());
    // typed.value(0) returns the first text, or an empty string if the list has none, to compare
    // with what Text1 still holds.
    QCOMPARE(control<QLineEdit>(*d, "Text1")->text(), typed.value(0));
}

void TestSeekFoilCritere::closeBoxSearchesNothing()
{
    Fixture f;
    f.option(2)->click();
    const Statement before = control<DataSource>(*f.window, "Data_Temp")->recordSource();
    SEEK_FOIL_CRITERE* d = f.openCriteria({"10", "14", "1.2"});
    QVERIFY(d);
    // Closing is not OK, so the typed range and lift must neither run a search nor be held for
    // later.
    d->close();
    QVERIFY(!f.window->criteriaDialog());
    QCOMPARE(control<DataSource>(*f.window, "Data_Temp")->recordSource(), before);
    // The next search has no criteria.
    f.option(1)->click();
    // ranking with no criteria: option 1's statement is built exactly as if no dialog had ever
    // been opened.
    QCOMPARE(control<DataSource>(*f.window, "Data_Temp")->recordSource(), Statements::ranking(1));
}

void TestSeekFoilCritere::fieldsUsedOnce()
{
    Fixture f;
    SEEK_FOIL_CRITERE* d = f.openCriteria({"", "", "1.2"});
    QVERIFY(d);
    clickControl(*d, "Command1");
    // Option 0 is in force, so the two matches (Czmax above 1.2) are listed by name.
    QCOMPARE(f.names(), QStringList({"Alpha", "Delta"}));
    // An option click keeps no filter; a new dialog starts empty.
    f.option(0)->click();
    QCOMPARE(f.names().size(), 6);
    SEEK_FOIL_CRITERE* again = f.openCriteria();
    QVERIFY(again);
    QVERIFY(control<QLineEdit>(*again, "Text3")->text().isEmpty());
    // Pressing OK on the empty dialog runs a search with no conditions, so all six foils are
    // listed again.
    clickControl(*again, "Command1");
    QCOMPARE(f.names().size(), 6);
}

// The units stand beside the fields, the captions as they were; the Reynolds number above.
void TestSeekFoilCritere::unitsBesideFields()
{
    Fixture f;
    SEEK_FOIL_CRITERE* d = f.openCriteria();
    QVERIFY(d);
    // Waits until the dialog is exposed so that visibility and final geometry are settled before
    // they are measured.
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QCOMPARE(control<QLabel>(*d, "Label1")->text(), QStringLiteral("Epaisseur Relative comprise entre"));
    QCOMPARE(control<QLabel>(*d, "Label4")->text(), QStringLiteral("Cx min <"));
    QLabel* percent = control<QLabel>(*d, "LabelUnite2");
    QLabel* drag = control<QLabel>(*d, "LabelUnite4");
    QCOMPARE(percent->text(), QStringLiteral("%"));
    QCOMPARE(drag->text(), QStringLiteral("(10 000 × Cx)"));
    QGroupBox* frame = control<QGroupBox>(*d, "Frame1");
    // Each unit right of its field, inside the frame, its text whole.
    const struct
    {
        QLabel* unit;
        QLineEdit* field;
    } pairs[] = {{percent, control<QLineEdit>(*d, "Text2")}, {drag, control<QLineEdit>(*d, "Text4")}};
    for (const auto& p : pairs) {
        QVERIFY(p.unit->isVisible());
        QCOMPARE(p.unit->parentWidget(), frame);
        // Right of the field means starting past its last pixel column. Centres may differ by at
        // most 3 pixels vertically.
        QVERIFY(p.unit->x() > p.field->geometry().right());
        QVERIFY(qAbs(p.unit->geometry().center().y() - p.field->geometry().center().y()) <= 3);
        QVERIFY(frame->rect().contains(p.unit->geometry()));
        // The unit label must be at least as wide as its text, so the text is not clipped.
        QVERIFY(p.unit->fontMetrics().horizontalAdvance(p.unit->text()) <= p.unit->width());
        QVERIFY(!p.field->toolTip().isEmpty());
    }
    QVERIFY(control<QLineEdit>(*d, "Text1")->toolTip().contains(QStringLiteral("%")));
    QVERIFY(control<QLineEdit>(*d, "Text4")->toolTip().contains(QStringLiteral("10 000")));
    QLabel* reynolds = control<QLabel>(*d, "LabelReynolds");
    QVERIFY(reynolds->isVisible());
    QCOMPARE(reynolds->text(), QStringLiteral("Critères à Re 200 000"));
    // Saves an image of the dialog only when PROFILS_SCREENSHOTS names a folder. Otherwise the
    // test writes nothing.
    if (!qEnvironmentVariableIsEmpty("PROFILS_SCREENSHOTS"))
        d->grab().save(qEnvironmentVariable("PROFILS_SCREENSHOTS") + QStringLiteral("/criteres-unites.png"));
}

// With a memory for the session, the criteria typed come back when the dialog opens again, even
// in a search window opened anew; they filter only a search its "&OK" starts.
void TestSeekFoilCritere::criteriaKeptForSession()
{
    Fixture f;
    SearchMemory memory;
    // The memory outlives both windows made in this test, which lets the second window find what
    // the first one stored.
    f.window->setMemory(&memory);
    SEEK_FOIL_CRITERE* d = f.openCriteria({"12", "", "1.2", "80"});
    QVERIFY(d);
    clickControl(*d, "Command1");
    // Text2 is empty, so the range becomes {12, 12}, which excludes every foil, and the list is
    // empty.
    QCOMPARE(f.names(), QStringList{});
    // Text2 took the text of Text1, and is kept so.
    QCOMPARE(memory.criteria, (QStringList{"12", "12", "1.2", "80"}));

    // The new window is built before the old one is destroyed. Only the shared memory carries the
    // criteria across.
    f.window = std::make_unique<SEEK_FOIL>(f.dialogs);
    f.window->setMemory(&memory);
    f.window->Form_Load();
    f.window->show();
    // Stored criteria do not filter the load; they only fill the next dialog.
    QCOMPARE(f.names().size(), 6);
    SEEK_FOIL_CRITERE* again = f.openCriteria();
    QVERIFY(again);
    QCOMPARE(control<QLineEdit>(*again, "Text1")->text(), QStringLiteral("12"));
    QCOMPARE(control<QLineEdit>(*again, "Text2")->text(), QStringLiteral("12"));
    QCOMPARE(control<QLineEdit>(*again, "Text3")->text(), QStringLiteral("1.2"));
    QCOMPARE(control<QLineEdit>(*again, "Text4")->text(), QStringLiteral("80"));
    // Clearing Text1 drops the thickness condition even though Text2 still holds 12. Only the lift
    // bound 1.2 filters.
    control<QLineEdit>(*again, "Text1")->clear();
    control<QLineEdit>(*again, "Text4")->clear();
    clickControl(*again, "Command1");
    QCOMPARE(f.names(), (QStringList{"Alpha", "Delta"}));
    QCOMPARE(memory.criteria, (QStringList{"", "12", "1.2", ""}));
    // Closed by its close box, the dialog keeps what was kept.
    SEEK_FOIL_CRITERE* third = f.openCriteria({"x"});
    QVERIFY(third);
    third->close();
    QCOMPARE(memory.criteria, (QStringList{"", "12", "1.2", ""}));
}

// A new order of the list keeps its filter; an option click drops it.
void TestSeekFoilCritere::headerSortKeepsFilter()
{
    Fixture f;
    f.option(2)->click();
    // Czmax above 1.15 keeps Foxtrot (1.2), Alpha (1.3) and Delta (1.5), in ascending order.
    SEEK_FOIL_CRITERE* d = f.openCriteria({"", "", "1.15"});
    QVERIFY(d);
    clickControl(*d, "Command1");
    QCOMPARE(f.names(), (QStringList{"Foxtrot", "Alpha", "Delta"}));
    QCOMPARE(control<QLabel>(*f.window, "LabelNombre")->text(), QStringLiteral("3 profils"));
    // Passing true sorts column 1 descending, as the header's sort indicator confirms at 477. The
    // filtered rows are reordered without running a new search.
    f.window->SortByColumn(1, true);
    QCOMPARE(f.names(), (QStringList{"Delta", "Alpha", "Foxtrot"}));
    QCOMPARE(control<QLabel>(*f.window, "LabelNombre")->text(), QStringLiteral("3 profils"));
    // The captions keep the values from the search, 1.2 and 1.5, even though the rows now run from
    // Delta down to Foxtrot.
    QCOMPARE(control<QLabel>(*f.window, "Min")->text(), QStringLiteral("1.2"));
    QCOMPARE(control<QLabel>(*f.window, "Max")->text(), QStringLiteral("1.5"));
    QCOMPARE(control<QTableView>(*f.window, "DBGrid1")->horizontalHeader()->sortIndicatorOrder(),
             Qt::DescendingOrder);
    // Clicking the same option again reruns its ranking without criteria. All five foils that have
    // a Czmax come back in ascending order.
    f.option(2)->click();
    QCOMPARE(f.names(), (QStringList{"Écho", "bravo", "Foxtrot", "Alpha", "Delta"}));
    QCOMPARE(control<QLabel>(*f.window, "LabelNombre")->text(), QStringLiteral("5 profils"));
}

QTEST_MAIN(TestSeekFoilCritere)
#include "tst_seekfoilcritere.moc"
