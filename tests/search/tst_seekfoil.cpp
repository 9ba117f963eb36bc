/*
 * Drives the profile search window through its widgets against a small seeded collection, checking
 * layout, the rankings, the gauge formed by the Min, Max and Value labels, name lookup, header
 * sorting, counts and error reporting. Each test builds its own Fixture, which enters six profiles
 * into a TestCollection and only then constructs SEEK_FOIL over ScriptedDialogs; any message the
 * window raises lands in dialogs.shown, which tests read to count warnings. Tests mostly act as a
 * user would, clicking options, grid cells, headers and buttons or typing in the name box, and
 * some call the window's handlers directly. Several edit the table with raw SQL between searches
 * to reach empty, failing or changed collections, then read the grid's model and the labels back.
 */
#include "Controls.h"
#include "DataSource.h"
#include "Statements.h"
#include "Database.h"
#include "SEEK_FOIL.h"
#include "ScriptedDialogs.h"
#include "TestCollection.h"
#include "WriteTransaction.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Six profiles. By name (folding capitals and accents) they come Alpha, bravo, Charlie, Delta,
// Foxtrot, Écho. Charlie has no thickness and no Czmax; only Delta has a Cm0.
struct Fixture
{
    // Declared before the window so it is built first and destroyed last; members are destroyed in
    // reverse order, so the window goes before the dialogs and the collection it uses.
    TestCollection collection;
    // The window takes this by reference in open(), so it must stay declared before window to
    // outlive it.
    ScriptedDialogs dialogs;
    // Empty until open(), so every helper that reaches the window needs open() to have been called
    // first.
    std::unique_ptr<SEEK_FOIL> window;

    // The values are chosen so each ranking leaves out a different set of profiles: Charlie lacks
    // Epaisseur and Czmax, bravo lacks Fmax, Charlie and Foxtrot lack Cxmin.
    Fixture()
    {
        collection.addCharacteristics("Alpha", {{"Epaisseur", 12.0}, {"Czmax", 1.3}, {"Fmax", 80.0}, {"Cxmin", 70.0}});
        collection.addCharacteristics("bravo", {{"Epaisseur", 9.0}, {"Czmax", 1.1}, {"Cxmin", 65.0}});
        collection.addCharacteristics("Charlie", {{"Fmax", 90.0}, {"Commentaire", "sans épaisseur"}});
        collection.addCharacteristics("Delta", {{"Epaisseur", 10.0}, {"Czmax", 1.5}, {"Fmax", 70.0}, {"Cxmin", 80.0},
                                                {"Cm0", -0.08}});
        collection.addCharacteristics("Écho", {{"Epaisseur", 11.0}, {"Czmax", 0.9}, {"Fmax", 60.0}, {"Cxmin", 90.0}});
        collection.addCharacteristics("Foxtrot", {{"Epaisseur", 14.0}, {"Czmax", 1.2}, {"Fmax", 75.0}});
        // Called once, after all six rows are added and before any window is opened.
        collection.enter();
    }
    // Builds a fresh window and runs Form_Load before showing it; the first search happens in that
    // call, so the grid and labels are filled as soon as open() returns.
    SEEK_FOIL& open()
    {
        window = std::make_unique<SEEK_FOIL>(dialogs);
        window->Form_Load();
        window->show();
        return *window;
    }
    // Looks the view's model up on every call, so it reads whatever model the grid holds after a
    // search or a sort.
    QAbstractItemModel* grid() const { return control<QTableView>(*window, "DBGrid1")->model(); }
    QString cell(int row, int column) const { return grid()->index(row, column).data().toString(); }
    // Reads every row the model currently reports; with an incrementally fetched ranking that can
    // be fewer than the list holds.
    QStringList column(int column) const
    {
        QStringList values;
        for (int row = 0; row < grid()->rowCount(); ++row)
            values.append(cell(row, column));
        return values;
    }
    // Reads the model's display-role header texts, which are the field names, not the option
    // captions.
    QStringList headers() const
    {
        QStringList names;
        for (int c = 0; c < grid()->columnCount(); ++c)
            names.append(grid()->headerData(c, Qt::Horizontal).toString());
        return names;
    }
    // Zero-based: index 0 gives OptionButton1 (Nom) and index 5 gives OptionButton6 (Cm0); returns
    // null when no such button exists.
    QRadioButton* option(int index) const
    {
        return window->findChild<QRadioButton*>(QStringLiteral("OptionButton%1").arg(index + 1));
    }
    // The user clicks a column's header.
    void clickHeader(int column)
    {
        QTableView* view = control<QTableView>(*window, "DBGrid1");
        // With no rows there is no valid index to scroll to, so the scroll is skipped and the
        // column must already be in view.
        if (grid()->rowCount() > 0)
            view->scrollTo(grid()->index(0, column));
        QHeaderView* header = view->horizontalHeader();
        // The click lands at the centre of the section, horizontally and vertically, in viewport
        // coordinates.
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        // A failed check here returns from this helper only; the failure is still recorded for the
        // calling test.
        QVERIFY(header->viewport()->rect().contains(middle));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }
    QString label(const char* name) const { return control<QLabel>(*window, name)->text(); }
    // The user clicks a cell of the grid.
    void selectRow(int row)
    {
        QTableView* view = control<QTableView>(*window, "DBGrid1");
        // Clicks column 1 rather than the name column; the row must be within the viewport for the
        // click to reach that cell.
        const QRect cellRect = view->visualRect(grid()->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellRect.center());
    }
};

} // namespace

// Each slot creates its own Fixture, so no rows, locale or window state carry over from one test
// to the next; each _data slot feeds the rows of the slot named after it.
class TestSeekFoil : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void opensRankedByName();
    void rankingByCzmax();
    void rankedFieldIsSecondColumn_data();
    void rankedFieldIsSecondColumn();
    void gaugePositions_data();
    void gaugePositions();
    void gaugeWithMinEqualToMax();
    void gaugeKeepsCaptionForEmptyValue();
    void emptyResultKeepsCaptions();
    void nameBoxKeptAcrossSearches_data();
    void nameBoxKeptAcrossSearches();
    void nameLookup_data();
    void nameLookup();
    void nameLookupWithoutMatch();
    void userNumberFormat();
    void databaseFailureKeepsWindowUsable();
    void quitUnloads();
    void enterInNameBox_data();
    void enterInNameBox();
    void chosenProfile_data();
    void chosenProfile();
    void emptyRankingSaysWhy_data();
    void emptyRankingSaysWhy();
    void headersExplained();
    void namesReadAgainOnlyWhenChanged();
    void longRankingShownAsScrolled();
    void headerSort_data();
    void headerSort();
    void optionShowsItsOwnOrderAgain();
    void count_data();
    void count();
    void bestFirst_data();
    void bestFirst();
    void reynoldsShown();
};

void TestSeekFoil::layout()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    QCOMPARE(w.objectName(), QStringLiteral("SEEK_FOIL"));
    QCOMPARE(w.windowTitle(), QStringLiteral("RECHERCHE DE PROFILS"));
    QCOMPARE(w.centralWidget()->size(), QSize(794, 549));

    const QStringList captions = {"Nom", "Epaisseur", "Cz max", "Finesse max", "Cx min", "Cm0"};
    // Horizontal positions in units fifteen times a pixel; 165 / 15 rounds to 11 pixels, 7830 / 15
    // to 522.
    const int lefts[] = {165, 1245, 2805, 4395, 6270, 7830};
    for (int i = 0; i < 6; ++i) {
        QRadioButton* button = f.option(i);
        QVERIFY(button);
        QCOMPARE(button->text(), captions[i]);
        QCOMPARE(button->parentWidget(), control<QGroupBox>(w, "Frame1"));
        // Every option sits at y 15 except the second, at y 16.
        QCOMPARE(button->pos(), QPoint(qRound(lefts[i] / 15.0), i == 1 ? 16 : 15));
    }
    QVERIFY(control<QRadioButton>(w, "OptionButton1")->isChecked());
    QCOMPARE(control<QPushButton>(w, "Command1")->text(), QStringLiteral("&Recherche"));
    QCOMPARE(control<QPushButton>(w, "Command1")->geometry(), QRect(681, 13, 93, 23));
    QVERIFY(control<QPushButton>(w, "Command1")->font().bold());
    QCOMPARE(control<QPushButton>(w, "Command1")->font().pointSizeF(), 8.25);

    QCOMPARE(control<QGroupBox>(w, "Frame1")->geometry(), QRect(6, 4, 785, 40));
    QCOMPARE(control<QGroupBox>(w, "Frame2")->geometry(), QRect(6, 43, 785, 50));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->parentWidget(), control<QGroupBox>(w, "Frame2"));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->geometry(), QRect(12, 15, 167, 21));
    QCOMPARE(control<QLabel>(w, "Min")->geometry(), QRect(184, 21, 44, 14));
    QCOMPARE(control<QLabel>(w, "Max")->geometry(), QRect(733, 23, 38, 14));
    QCOMPARE(control<QLabel>(w, "Value")->geometry(), QRect(351, 21, 44, 14));
    QCOMPARE(control<QFrame>(w, "Line1")->geometry(), QRect(236, 29, 493, 3));
    for (QLabel* label : {control<QLabel>(w, "Min"), control<QLabel>(w, "Max"), control<QLabel>(w, "Value")}) {
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
    }
    // The marker: red on black.
    QCOMPARE(control<QLabel>(w, "Value")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(control<QLabel>(w, "Value")->palette().color(QPalette::Window), QColor(0, 0, 0));
    // These gauge ends are in the same units as the option lefts: 2760 / 15 = 184 and 10995 / 15 =
    // 733, the x of the Min and Max labels.
    QCOMPARE(w.MinLeft(), 2760.f);
    QCOMPARE(w.MaxLeft(), 10995.f);

    QCOMPARE(control<QTableView>(w, "DBGrid1")->geometry(), QRect(6, 103, 778, 404));
    QCOMPARE(control<QTableView>(w, "DBGrid1")->palette().color(QPalette::Base), QColor(0xff, 0xe0, 0xc0));
    QCOMPARE(control<QTableView>(w, "DBGrid1")->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Checks the model itself refuses edits, not only the view's triggers; row 0 exists because
    // Form_Load already searched.
    QVERIFY(!(control<QTableView>(w, "DBGrid1")->model()->flags(control<QTableView>(w, "DBGrid1")->model()->index(0, 1)) & Qt::ItemIsEditable));

    const QList<QAction*> menu = w.menuBar()->actions();
    QCOMPARE(menu.size(), 1);
    QCOMPARE(menu.first(), control<QAction>(w, "IM_QUIT"));
    QCOMPARE(control<QAction>(w, "IM_QUIT")->text(), QStringLiteral("&Quitter"));
    QCOMPARE(control<DataSource>(w, "Data_Temp")->databaseName(), QStringLiteral("Profils.mdb"));
    QCOMPARE(control<DataSource>(w, "Data_Temp1")->databaseName(), QStringLiteral("Profils.mdb"));
}

void TestSeekFoil::opensRankedByName()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    // Eleven fields, Commentaire never among them even though Charlie has one.
    QCOMPARE(f.headers(), QStringList({"Nom", "Epaisseur", "Courbure", "alpha", "Cm0", "Czmax", "Cz_a_fmax",
                                       "Cx_a_fmax", "Cxmin", "Cz_a_Cxmin", "Fmax"}));
    QCOMPARE(f.column(0), QStringList({"Alpha", "bravo", "Charlie", "Delta", "Foxtrot", "Écho"}));
    // Charlie's missing thickness shows as an empty cell, and numbers show with no trailing zeros,
    // 12.0 as "12".
    QCOMPARE(f.column(1), QStringList({"12", "9", "", "10", "14", "11"}));
    // The thicknesses of the first and the last name, not the extremes.
    QCOMPARE(control<QLabel>(w, "Min")->text(), QStringLiteral("12"));
    // Alpha is first with 12 and Écho last with 11, so Max shows a smaller number than Min.
    QCOMPARE(control<QLabel>(w, "Max")->text(), QStringLiteral("11"));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QStringLiteral("Alpha"));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->count(), 6);
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->itemText(5), QStringLiteral("Écho"));
    // The search does not place the marker.
    QCOMPARE(control<QLabel>(w, "Value")->text(), QStringLiteral("Value"));
    // 5265 / 15 = 351, the x the Value label has in the layout, so the marker still sits where the
    // layout put it.
    QCOMPARE(w.ValueLeft(), 5265.f);
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestSeekFoil::rankingByCzmax()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(2)->click();
    QVERIFY(control<QRadioButton>(w, "OptionButton3")->isChecked());
    // The data source's query must be exactly the statement Statements gives for option 2.
    QCOMPARE(control<DataSource>(w, "Data_Temp")->recordSource(), Statements::ranking(2));
    // Charlie has no Czmax and is left out; the rest ascend.
    QCOMPARE(f.column(0), QStringList({"Écho", "bravo", "Foxtrot", "Alpha", "Delta"}));
    // Ascending by Czmax: 0.9 Écho, 1.1 bravo, 1.2 Foxtrot, 1.3 Alpha, 1.5 Delta.
    QCOMPARE(f.column(1), QStringList({"0.9", "1.1", "1.2", "1.3", "1.5"}));
    QCOMPARE(f.headers().at(1), QStringLiteral("Czmax"));
    // Moving the ranked field into column 1 pushes Epaisseur from column 1 to column 2.
    QCOMPARE(f.headers().at(2), QStringLiteral("Epaisseur"));
    QCOMPARE(control<QLabel>(w, "Min")->text(), QStringLiteral("0.9"));
    QCOMPARE(control<QLabel>(w, "Max")->text(), QStringLiteral("1.5"));
    // A new ranking makes the first row current.
    QCOMPARE(control<DataSource>(w, "Data_Temp")->currentIndex(), 0);
}

void TestSeekFoil::rankedFieldIsSecondColumn_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");

    // By thickness: 9 bravo, 10 Delta, 11 Écho, 12 Alpha, 14 Foxtrot; Charlie has none and is left
    // out.
    QTest::newRow("Epaisseur") << 1 << "Epaisseur" << QStringList{"bravo", "Delta", "Écho", "Alpha", "Foxtrot"} << "9"
                               << "14";
    // Charlie is listed here because it has an Fmax, 90, the largest.
    QTest::newRow("Finesse max") << 3 << "Fmax" << QStringList{"Écho", "Delta", "Foxtrot", "Alpha", "Charlie"}
                                 << "60" << "90";
    QTest::newRow("Cx min") << 4 << "Cxmin" << QStringList{"bravo", "Alpha", "Delta", "Écho"} << "65" << "90";
    // Only Delta has a Cm0, so the single row gives Min and Max the same value.
    QTest::newRow("Cm0") << 5 << "Cm0" << QStringList{"Delta"} << "-0.08" << "-0.08";
}

void TestSeekFoil::rankedFieldIsSecondColumn()
{
    QFETCH(int, index);
    QFETCH(QString, field);
    QFETCH(QStringList, names);
    QFETCH(QString, min);
    QFETCH(QString, max);
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(index)->click();
    QCOMPARE(f.column(0), names);
    QCOMPARE(f.headers().at(1), field);
    // The column count stays 11 whichever field is ranked; only the order changes.
    QCOMPARE(f.headers().size(), 11);
    QVERIFY(!f.headers().contains("Commentaire"));
    QCOMPARE(control<QLabel>(w, "Min")->text(), min);
    QCOMPARE(control<QLabel>(w, "Max")->text(), max);
}

void TestSeekFoil::gaugePositions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<float>("left");

    // Finesse max ranks 60, 70, 75, 80, 90.
    QTest::newRow("smallest at Min") << 0 << "60" << 2760.f;
    // 75 is halfway between 60 and 90: (10995 − 2760) × 0.5 + 2760 = 4117.5 + 2760 = 6877.5.
    QTest::newRow("halfway") << 2 << "75" << 6877.5f;
    QTest::newRow("largest at Max") << 4 << "90" << 10995.f;
    // (70 − 60) / (90 − 60) is a third: 8235 / 3 + 2760 = 2745 + 2760 = 5505.
    QTest::newRow("a third") << 1 << "70" << 5505.f;
}

void TestSeekFoil::gaugePositions()
{
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(float, left);
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(3)->click();
    // Finesse max gives five rows, so rows 0 to 4 are all valid here.
    f.selectRow(row);
    QCOMPARE(control<DataSource>(w, "Data_Temp")->currentIndex(), row);
    QCOMPARE(control<QLabel>(w, "Value")->text(), value);
    QCOMPARE(w.ValueLeft(), left);
    // The label's pixel x is the stored position divided by fifteen and rounded; 6877.5 gives
    // 458.5, which qRound takes to 459.
    QCOMPARE(control<QLabel>(w, "Value")->x(), qRound(left / 15.0));
}

void TestSeekFoil::gaugeWithMinEqualToMax()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(4)->click();
    // Row 3 of the Cx min ranking is Écho at 90, the largest, so the marker goes to MaxLeft.
    f.selectRow(3);
    QCOMPARE(w.ValueLeft(), 10995.f);
    // One row: Min = Max and the marker goes to the left edge of Min.
    f.option(5)->click();
    QCOMPARE(control<QLabel>(w, "Min")->text(), QStringLiteral("-0.08"));
    QCOMPARE(control<QLabel>(w, "Max")->text(), QStringLiteral("-0.08"));
    f.selectRow(0);
    QCOMPARE(control<QLabel>(w, "Value")->text(), QStringLiteral("-0.08"));
    // With Min equal to Max no fraction is taken; the marker goes to MinLeft, 2760, which is 184
    // pixels.
    QCOMPARE(w.ValueLeft(), 2760.f);
    QCOMPARE(control<QLabel>(w, "Value")->x(), 184);
}

void TestSeekFoil::gaugeKeepsCaptionForEmptyValue()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    // By name: Min 12 (Alpha), Max 11 (Écho). Bravo at 9 lies outside the span of the labels.
    f.selectRow(1);
    QCOMPARE(control<QLabel>(w, "Value")->text(), QStringLiteral("9"));
    // Max − Min is 11 − 12 = −1, so 9 gives (9 − 12) / −1 = 3: 8235 × 3 + 2760 = 27465, well past
    // the right end.
    QCOMPARE(w.ValueLeft(), float((10995.0 - 2760.0) * ((9.0 / -1 * 100 - 12.0 / -1 * 100) / 100) + 2760.0));
    QCOMPARE(w.ValueLeft(), 27465.f);
    // Charlie has no thickness: the caption stays and places the marker again.
    f.selectRow(2);
    // The row does change even though the marker stays.
    QCOMPARE(control<DataSource>(w, "Data_Temp")->currentIndex(), 2);
    QCOMPARE(control<QLabel>(w, "Value")->text(), QStringLiteral("9"));
    QCOMPARE(w.ValueLeft(), 27465.f);
}

void TestSeekFoil::emptyResultKeepsCaptions()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(2)->click();
    f.selectRow(1);
    QCOMPARE(control<QLabel>(w, "Value")->text(), QStringLiteral("1.1"));
    const float left = w.ValueLeft();
    // Writes through the collection's own connection, so the window's next search sees every Cxmin
    // cleared.
    QSqlQuery q(f.collection.db());
    QVERIFY(q.exec("UPDATE TYPE_PROFILS SET Cxmin = NULL"));
    f.option(4)->click();
    // Cx min then lists no profile at all.
    QCOMPARE(f.grid()->rowCount(), 0);
    QCOMPARE(f.headers().at(1), QStringLiteral("Cxmin"));
    // Min and Max keep the Cz max captions, since an empty ranking has no first or last row to
    // read.
    QCOMPARE(control<QLabel>(w, "Min")->text(), QStringLiteral("0.9"));
    QCOMPARE(control<QLabel>(w, "Max")->text(), QStringLiteral("1.5"));
    QCOMPARE(control<QLabel>(w, "Value")->text(), QStringLiteral("1.1"));
    // The marker keeps the position it had for bravo's 1.1.
    QCOMPARE(w.ValueLeft(), left);
    // The row-change handler is called directly, since the grid has no row to click.
    w.DBGrid1_RowColChange();
    QCOMPARE(control<QLabel>(w, "Value")->text(), QStringLiteral("1.1"));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestSeekFoil::nameBoxKeptAcrossSearches_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");

    QTest::newRow("a name") << "Delta" << "Delta";
    // Surrounding spaces are kept, so the text is not trimmed when it is not blank.
    QTest::newRow("spaces kept") << "  Delta " << "  Delta ";
    // A name absent from the list is kept as typed.
    QTest::newRow("a name the list lacks") << "Zephyr 2" << "Zephyr 2";
    // Text of spaces only counts as empty and is replaced by the first name of the list.
    QTest::newRow("only spaces: first name") << "   " << "Alpha";
    QTest::newRow("empty: first name") << "" << "Alpha";
}

void TestSeekFoil::nameBoxKeptAcrossSearches()
{
    QFETCH(QString, typed);
    QFETCH(QString, after);
    Fixture f;
    SEEK_FOIL& w = f.open();
    // Clears the box first, so the keys typed replace "Alpha" instead of being added to it.
    control<QComboBox>(w, "DBCombo1")->setEditText(QString());
    QTest::keyClicks(control<QComboBox>(w, "DBCombo1")->lineEdit(), typed);
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), typed);
    f.option(1)->click();
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), after);
    f.option(2)->click();
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), after);
    // Searching never adds what was typed as an item; the box still holds the six names.
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->count(), 6);
}

void TestSeekFoil::nameLookup_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");

    QTest::newRow("by name, exact") << 0 << "Delta" << 3 << "10";
    QTest::newRow("capitals ignored") << 0 << "DELTA" << 3 << "10";
    // Capital É must match the stored é, so the match folds accents as well as letter case.
    QTest::newRow("accented capitals") << 0 << "ÉCHO" << 5 << "11";
    QTest::newRow("accented small letters") << 0 << "écho" << 5 << "11";
    // In the Cz max ranking, Écho, bravo, Foxtrot, Alpha, Delta, Alpha is row 3.
    QTest::newRow("ranked by Cz max") << 2 << "alpha" << 3 << "1.3";
    QTest::newRow("ranked by Cz max, last") << 2 << "DELTA" << 4 << "1.5";
}

void TestSeekFoil::nameLookup()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(int, row);
    QFETCH(QString, value);
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(index)->click();
    control<QComboBox>(w, "DBCombo1")->setEditText(typed);
    // The handler is called directly, as a pick in the list would; the row is found in the current
    // ranking, not in the box's own list.
    w.DBCombo1_Click();
    QCOMPARE(control<DataSource>(w, "Data_Temp")->currentIndex(), row);
    QCOMPARE(control<QTableView>(w, "DBGrid1")->currentIndex().row(), row);
    // The grid's change of row moves the marker.
    QCOMPARE(control<QLabel>(w, "Value")->text(), value);
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestSeekFoil::nameLookupWithoutMatch()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(2)->click();
    // Row 2 of the Cz max ranking is Foxtrot, made current before the failed lookup.
    f.selectRow(2);
    // Charlie has no Czmax, so the ranked list does not hold it; a picked name goes through
    // the list's own signal.
    const int charlie = control<QComboBox>(w, "DBCombo1")->findText("Charlie");
    // The name box lists all six names by name, so Charlie is its third item even though the
    // ranking lacks it.
    QCOMPARE(charlie, 2);
    QSignalSpy picked(control<QComboBox>(w, "DBCombo1"), &QComboBox::activated);
    control<QComboBox>(w, "DBCombo1")->setCurrentIndex(charlie);
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's pick, so the
    // test emits it to take that path.
    emit control<QComboBox>(w, "DBCombo1")->activated(charlie);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(control<DataSource>(w, "Data_Temp")->currentIndex(), 2);
    QCOMPARE(control<QTableView>(w, "DBGrid1")->currentIndex().row(), 2);
    // No match leaves the current row, and the marker, where they were.
    QCOMPARE(f.cell(2, 0), QStringLiteral("Foxtrot"));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestSeekFoil::userNumberFormat()
{
    // Sets French number formats, with a comma as the decimal mark, for the window built below.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Restores the C locale when the test leaves, even when a check fails part way.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(2)->click();
    QCOMPARE(control<QLabel>(w, "Min")->text(), QStringLiteral("0,9"));
    QCOMPARE(control<QLabel>(w, "Max")->text(), QStringLiteral("1,5"));
    // Grid cells follow the same locale as the labels.
    QCOMPARE(f.cell(2, 1), QStringLiteral("1,2"));
    // Captions are read back in the user's format: 1.2 lies halfway.
    f.selectRow(2);
    QCOMPARE(control<QLabel>(w, "Value")->text(), QStringLiteral("1,2"));
    // 1.2 sits halfway between 0.9 and 1.5, so 6877.5 as in gaugePositions; the tolerance allows
    // for float rounding.
    QVERIFY(qAbs(w.ValueLeft() - 6877.5f) < 0.01f);
}

void TestSeekFoil::databaseFailureKeepsWindowUsable()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    QSqlQuery q(f.collection.db());
    // Renaming the table makes the next search's query fail.
    QVERIFY(q.exec("ALTER TABLE TYPE_PROFILS RENAME TO TYPE_PROFILS_ASIDE"));
    f.option(1)->click();
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("RECHERCHE DE PROFILS"));
    QVERIFY(f.dialogs.shown[0].text.startsWith(QStringLiteral("La recherche n'a pas pu être faite :\n")));
    QVERIFY(f.dialogs.shown[0].text.contains(QStringLiteral("TYPE_PROFILS")));
    QCOMPARE(f.dialogs.shown[0].icon, UserDialogs::Icon::Warning);
    QVERIFY(w.isVisible());
    // The failed search leaves the grid empty, yet Min keeps the caption of the previous search.
    QCOMPARE(f.grid()->rowCount(), 0);
    QCOMPARE(control<QLabel>(w, "Min")->text(), QStringLiteral("12"));
    // No count for a list that could not be read.
    QCOMPARE(control<QLabel>(w, "LabelNombre")->text(), QString());
    // Looking a name up or moving the marker over no rows reports nothing more.
    control<QComboBox>(w, "DBCombo1")->setEditText("Delta");
    w.DBCombo1_Click();
    w.DBGrid1_RowColChange();
    // Still the one warning from the failed search; neither handler raised another.
    QCOMPARE(f.dialogs.shown.size(), 1);

    // Putting the table back lets the next search succeed, with no new warning.
    QVERIFY(q.exec("ALTER TABLE TYPE_PROFILS_ASIDE RENAME TO TYPE_PROFILS"));
    f.option(1)->click();
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.column(0), QStringList({"bravo", "Delta", "Écho", "Alpha", "Foxtrot"}));
    QCOMPARE(control<QLabel>(w, "Min")->text(), QStringLiteral("9"));
    QCOMPARE(control<QLabel>(w, "LabelNombre")->text(), QStringLiteral("5 profils"));
    // The name typed during the failure survives the successful search, as in
    // nameBoxKeptAcrossSearches.
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QStringLiteral("Delta"));
}

void TestSeekFoil::quitUnloads()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    QSignalSpy unloaded(&w, &SEEK_FOIL::unloaded);
    // The menu action is triggered directly rather than through the menu.
    control<QAction>(w, "IM_QUIT")->trigger();
    QVERIFY(!w.isVisible());
    QCOMPARE(unloaded.size(), 1);
    // Nothing was written.
    QCOMPARE(f.collection.scalar("SELECT COUNT(*) FROM TYPE_PROFILS").toInt(), 6);
}

// Enter in the name box looks the name up whatever its capitals, as a pick in the list does.
void TestSeekFoil::enterInNameBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    QTest::newRow("as listed") << "Delta" << 3;
    QTest::newRow("other capitals") << "dELTA" << 3;
    QTest::newRow("accented capitals") << "ÉCHO" << 5;
}

void TestSeekFoil::enterInNameBox()
{
    QFETCH(QString, typed);
    QFETCH(int, row);
    Fixture f;
    SEEK_FOIL& w = f.open();
    QComboBox* box = control<QComboBox>(w, "DBCombo1");
    // Sets the line edit's text directly and then presses Return in it.
    box->lineEdit()->setText(typed);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(control<DataSource>(w, "Data_Temp")->currentIndex(), row);
    QCOMPARE(control<QTableView>(w, "DBGrid1")->currentIndex().row(), row);
    // The box then shows the name as the grid spells it: "dELTA" becomes "Delta".
    QCOMPARE(box->currentText(), f.cell(row, 0));
}

// A double-click on a row, or the button Afficher, hands the profile over and closes the window.
void TestSeekFoil::chosenProfile_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("double-click") << true;
    QTest::newRow("Afficher") << false;
}

void TestSeekFoil::chosenProfile()
{
    QFETCH(bool, doubleClick);
    Fixture f;
    SEEK_FOIL& w = f.open();
    QSignalSpy chosen(&w, &SEEK_FOIL::profileChosen);
    QSignalSpy unloaded(&w, &SEEK_FOIL::unloaded);
    f.option(2)->click();
    // In the Cz max ranking row 2 is Foxtrot, the profile that should be handed over.
    f.selectRow(2);
    if (doubleClick) {
        QTableView* view = control<QTableView>(w, "DBGrid1");
        // Double-clicks the same cell selectRow clicked, column 1 of row 2.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(f.grid()->index(2, 1)).center());
    } else {
        control<QPushButton>(w, "CommandShow")->click();
    }
    QCOMPARE(chosen.size(), 1);
    // The signal's single argument is the name from column 0 of the current row.
    QCOMPARE(chosen.first().first().toString(), f.cell(2, 0));
    QCOMPARE(unloaded.size(), 1);
    QVERIFY(!w.isVisible());
}

void TestSeekFoil::emptyRankingSaysWhy_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<QString>("why");
    QTest::newRow("Cz max") << 2 << "Czmax"
                            << "Aucun profil n'a de valeur pour Cz max : calculez les caractéristiques (menu Analyse)";
    QTest::newRow("Cx min") << 4 << "Cxmin"
                            << "Aucun profil n'a de valeur pour Cx min : calculez les caractéristiques (menu Analyse)";
    QTest::newRow("Epaisseur") << 1 << "Epaisseur" << "Aucun profil n'a de valeur pour Epaisseur.";
    // Clearing Czmax does not empty the Finesse max ranking, so no reason is shown.
    QTest::newRow("a ranking that lists") << 3 << "Czmax" << "";
}

void TestSeekFoil::emptyRankingSaysWhy()
{
    QFETCH(int, index);
    QFETCH(QString, cleared);
    QFETCH(QString, why);
    Fixture f;
    SEEK_FOIL& w = f.open();
    QSqlQuery q(f.collection.db());
    QVERIFY(q.exec(QStringLiteral("UPDATE TYPE_PROFILS SET %1 = NULL").arg(cleared)));
    f.option(index)->click();
    QCOMPARE(control<QLabel>(w, "LabelEmpty")->text(), why);
    // The button Afficher is enabled exactly when there is no reason to show, that is, when the
    // ranking lists profiles.
    QCOMPARE(control<QPushButton>(w, "CommandShow")->isEnabled(), why.isEmpty());
    // The reason goes into a label, not into a message box.
    QVERIFY(f.dialogs.shown.isEmpty());
}

// The headers keep the field names and explain them with the main window's captions; the name
// column is as wide as its names.
void TestSeekFoil::headersExplained()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(4)->click();
    QCOMPARE(f.headers().mid(0, 3), (QStringList{"Nom", "Cxmin", "Epaisseur"}));
    // The tooltip role carries the explanation, while the display role keeps the field name.
    QCOMPARE(f.grid()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("10000 Cxmin"));
    QCOMPARE(f.grid()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Nom du profil"));
    QTableView* view = control<QTableView>(w, "DBGrid1");
    // The width needed by the name Foxtrot, measured in the grid's own font.
    const int needed = view->fontMetrics().horizontalAdvance(QStringLiteral("Foxtrot"));
    QVERIFY2(view->columnWidth(0) >= needed, qPrintable(QString::number(view->columnWidth(0))));
}

// A search reads the name box's names again only when the collection changed since.
void TestSeekFoil::namesReadAgainOnlyWhenChanged()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    // Counts how often the name box's data source reads its rows again.
    QSignalSpy read(control<DataSource>(w, "Data_Temp1"), &DataSource::rowsReset);
    f.option(1)->click();
    f.option(2)->click();
    // Two searches over an unchanged collection must not read the names again.
    QCOMPARE(read.count(), 0);
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QStringLiteral("Alpha"));
    // Golf has only a thickness, 8, the smallest.
    f.collection.addCharacteristics("Golf", {{"Epaisseur", 8.0}});
    f.option(1)->click();
    // One read after the change, which also brings the box to seven names.
    QCOMPARE(read.count(), 1);
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->count(), 7);
    // Golf's 8 puts it first in the Epaisseur ranking.
    QCOMPARE(f.column(0).first(), QStringLiteral("Golf"));
}

// A ranking of many profiles is handed to the grid as it scrolls; the gauge's ends and a name
// looked up far down the list are there all the same.
void TestSeekFoil::longRankingShownAsScrolled()
{
    Fixture f;
    {
        const QSqlDatabase db = f.collection.db();
        // The inner block ends the query and the transaction before the window opens.
        WriteTransaction t(db);
        QSqlQuery q(db);
        q.prepare("INSERT INTO TYPE_PROFILS (Nom, Epaisseur, NomPlie) VALUES (?, ?, ?)");
        for (int i = 0; i < 600; ++i) {
            // Names Z000 to Z599, zero-padded to three digits, so they sort in insertion order.
            const QString name = QStringLiteral("Z%1").arg(i, 3, 10, QLatin1Char('0'));
            q.addBindValue(name);
            // Thickness 20.0 for Z000 up to 79.9 for Z599, in steps of 0.1.
            q.addBindValue(20.0 + i / 10.0);
            // NomPlie is filled with the folded name, so the lookup by folded name can find these
            // rows.
            q.addBindValue(Database::foldName(name));
            q.exec();
        }
        // Releases the prepared statement before the commit.
        q.finish();
        t.commit();
    }
    SEEK_FOIL& w = f.open();
    f.option(1)->click();
    // 605 profiles have a thickness, Charlie being the only one without, but the grid has not yet
    // been handed them all.
    QVERIFY(f.grid()->rowCount() < 605);
    // The count is the list's, not what the grid has been handed so far.
    QCOMPARE(control<QLabel>(w, "LabelNombre")->text(), QStringLiteral("605 profils"));
    QCOMPARE(control<QLabel>(w, "Max")->text(), QStringLiteral("79.9"));
    control<QComboBox>(w, "DBCombo1")->setEditText("z550");
    w.DBCombo1_Click();
    // Five fixture profiles come before Z000, so Z550 is row 5 + 550 = 555, with thickness 20 + 55
    // = 75.
    QCOMPARE(control<DataSource>(w, "Data_Temp")->currentIndex(), 555);
    QCOMPARE(control<QTableView>(w, "DBGrid1")->currentIndex().row(), 555);
    QCOMPARE(control<QLabel>(w, "Value")->text(), QStringLiteral("75"));
    // Ctrl+End goes to the list's last row at once.
    QTableView* view = control<QTableView>(w, "DBGrid1");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    // Row 604 is the last of 605 rows, Z599, thickness 79.9.
    QCOMPARE(view->currentIndex().row(), 604);
    QCOMPARE(control<DataSource>(w, "Data_Temp")->currentIndex(), 604);
    QCOMPARE(control<QLabel>(w, "Value")->text(), QStringLiteral("79.9"));
    // Reaching the last row has made the grid fetch the whole list.
    QCOMPARE(f.grid()->rowCount(), 605);
    QCOMPARE(f.cell(604, 0), QStringLiteral("Z599"));
    // From the largest thickness: the first rows are at hand, the gauge keeps its scale.
    f.clickHeader(1);
    QCOMPARE(f.cell(0, 0), QStringLiteral("Z599"));
    QCOMPARE(f.cell(1, 0), QStringLiteral("Z598"));
    // Min and Max still show the ranking's first and last values, 9 and 79.9, not those of the
    // reversed rows.
    QCOMPARE(control<QLabel>(w, "Min")->text(), QStringLiteral("9"));
    QCOMPARE(control<QLabel>(w, "Max")->text(), QStringLiteral("79.9"));
    QCOMPARE(control<QLabel>(w, "LabelNombre")->text(), QStringLiteral("605 profils"));
}

// A click on a header orders the same rows by that column, read from SQLite; a second click
// reverses the order. Empty values stay last either way; Min and Max keep the ranking's scale.
void TestSeekFoil::headerSort_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("firstClick");
    QTest::addColumn<QStringList>("secondClick");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");

    // The ranked column is already in ascending order: the first click reverses it.
    QTest::newRow("Finesse max") << 3 << 1 << QStringList{"Charlie", "Alpha", "Foxtrot", "Delta", "Écho"}
                                 << QStringList{"Écho", "Delta", "Foxtrot", "Alpha", "Charlie"} << "60" << "90";
    // The name column is already ascending in the Nom ranking, so the first click gives the
    // reverse.
    QTest::newRow("Nom") << 0 << 0 << QStringList{"Écho", "Foxtrot", "Delta", "Charlie", "bravo", "Alpha"}
                         << QStringList{"Alpha", "bravo", "Charlie", "Delta", "Foxtrot", "Écho"} << "12" << "11";
    // Another column: from its smallest value first.
    QTest::newRow("Cz max list by Epaisseur") << 2 << 2 << QStringList{"bravo", "Delta", "Écho", "Alpha", "Foxtrot"}
                                              << QStringList{"Foxtrot", "Alpha", "Écho", "Delta", "bravo"} << "0.9"
                                              << "1.5";
    // Cz max list: Nom, Czmax, Epaisseur, Courbure, alpha, Cm0, Cz_a_fmax, Cx_a_fmax, Cxmin,
    // Cz_a_Cxmin, Fmax. bravo has no Fmax.
    QTest::newRow("Cz max list by Fmax, empty last")
        << 2 << 10 << QStringList{"Écho", "Delta", "Foxtrot", "Alpha", "bravo"}
        << QStringList{"Alpha", "Foxtrot", "Delta", "Écho", "bravo"} << "0.9" << "1.5";
    // Charlie has no thickness and stays last in both orders.
    QTest::newRow("Nom list by thickness, Charlie last")
        << 0 << 1 << QStringList{"bravo", "Delta", "Écho", "Alpha", "Foxtrot", "Charlie"}
        << QStringList{"Foxtrot", "Alpha", "Écho", "Delta", "bravo", "Charlie"} << "12" << "11";
}

void TestSeekFoil::headerSort()
{
    QFETCH(int, option);
    QFETCH(int, column);
    QFETCH(QStringList, firstClick);
    QFETCH(QStringList, secondClick);
    QFETCH(QString, min);
    QFETCH(QString, max);
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(option)->click();
    QHeaderView* header = control<QTableView>(w, "DBGrid1")->horizontalHeader();
    // The arrow shows the ranking's own order.
    QCOMPARE(header->sortIndicatorSection(), option == 0 ? 0 : 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    const int count = f.grid()->rowCount();

    // A click on the column the ranking already sorts ascending reverses it; any other column
    // starts ascending.
    f.clickHeader(column);
    QCOMPARE(f.column(0), firstClick);
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(w.sortColumn(), column);
    QCOMPARE(f.label("Min"), min);
    QCOMPARE(f.label("Max"), max);
    // Sorting reorders the same rows and neither adds nor drops any.
    QCOMPARE(f.grid()->rowCount(), count);
    // The grid lands on the first row, and the gauge follows the rows picked.
    QCOMPARE(control<DataSource>(w, "Data_Temp")->currentIndex(), 0);
    f.selectRow(1);
    QCOMPARE(control<DataSource>(w, "Data_Temp")->field(0).toString(), firstClick[1]);
    // The Value label shows the new row's value, or keeps its caption "Value" when that cell is
    // empty.
    QCOMPARE(f.label("Value"), f.cell(1, 1).isEmpty() ? QStringLiteral("Value") : f.cell(1, 1));

    // The second click on the same column reverses the first click's order.
    f.clickHeader(column);
    QCOMPARE(f.column(0), secondClick);
    // The window's own sort direction must agree with the header's arrow.
    QCOMPARE(w.sortDescending(), header->sortIndicatorOrder() == Qt::DescendingOrder);
    QCOMPARE(f.label("Min"), min);
    QCOMPARE(f.label("Max"), max);
    QVERIFY(f.dialogs.shown.isEmpty());
}

// A click on an option ranks in its own order again, whatever order was on show.
void TestSeekFoil::optionShowsItsOwnOrderAgain()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(3)->click();
    // Finesse max is already ascending, so this click reverses it and puts Charlie, at 90, first.
    f.clickHeader(1);
    QCOMPARE(f.column(0).first(), QStringLiteral("Charlie"));
    // Clicking the same option again restores ascending order and the ranking's own statement.
    f.option(3)->click();
    QCOMPARE(f.column(0), (QStringList{"Écho", "Delta", "Foxtrot", "Alpha", "Charlie"}));
    QCOMPARE(control<DataSource>(w, "Data_Temp")->recordSource(), Statements::ranking(3));
    QCOMPARE(control<QTableView>(w, "DBGrid1")->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QVERIFY(!w.sortDescending());
}

// The number of profiles listed, as SQLite counts the rows that meet the same conditions.
void TestSeekFoil::count_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("text");

    // The condition 1 holds for every row, so the Nom ranking counts all six profiles.
    QTest::newRow("Nom") << 0 << "1" << "6 profils";
    QTest::newRow("Epaisseur") << 1 << "Epaisseur IS NOT NULL" << "5 profils";
    QTest::newRow("Finesse max") << 3 << "Fmax IS NOT NULL" << "5 profils";
    QTest::newRow("Cx min") << 4 << "Cxmin IS NOT NULL" << "4 profils";
    // One profile reads "1 profil", with no final s.
    QTest::newRow("Cm0: one") << 5 << "Cm0 IS NOT NULL" << "1 profil";
}

void TestSeekFoil::count()
{
    QFETCH(int, option);
    QFETCH(QString, condition);
    QFETCH(QString, text);
    Fixture f;
    f.open();
    f.option(option)->click();
    QCOMPARE(f.label("LabelNombre"), text);
    const int counted = f.collection.scalar("SELECT count(*) FROM TYPE_PROFILS WHERE " + condition).toInt();
    // The number is the label's first word, compared with SQLite's count under the same condition.
    QCOMPARE(f.label("LabelNombre").section(' ', 0, 0).toInt(), counted);
    QCOMPARE(f.grid()->rowCount(), counted);
}

// "Meilleurs" puts the best value first (largest Cz max and Finesse max, smallest Cx
// min) and makes it the current row; the other rankings have no best.
void TestSeekFoil::bestFirst_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("value");

    // Descending Czmax: 1.5 Delta, 1.3 Alpha, 1.2 Foxtrot, 1.1 bravo, 0.9 Écho.
    QTest::newRow("Cz max") << 2 << QStringList{"Delta", "Alpha", "Foxtrot", "bravo", "Écho"} << "1.5";
    QTest::newRow("Finesse max") << 3 << QStringList{"Charlie", "Alpha", "Foxtrot", "Delta", "Écho"} << "90";
    // For Cx min the best is the smallest, so the order is the ascending one, 65 bravo first.
    QTest::newRow("Cx min") << 4 << QStringList{"bravo", "Alpha", "Delta", "Écho"} << "65";
    // "Value" here means no best: the button is disabled, the order unchanged and the marker keeps
    // its caption.
    QTest::newRow("Nom: none") << 0 << QStringList{"Alpha", "bravo", "Charlie", "Delta", "Foxtrot", "Écho"} << "Value";
    QTest::newRow("Epaisseur: none") << 1 << QStringList{"bravo", "Delta", "Écho", "Alpha", "Foxtrot"} << "Value";
    QTest::newRow("Cm0: none") << 5 << QStringList{"Delta"} << "Value";
}

void TestSeekFoil::bestFirst()
{
    QFETCH(int, option);
    QFETCH(QStringList, names);
    QFETCH(QString, value);
    Fixture f;
    SEEK_FOIL& w = f.open();
    f.option(option)->click();
    QPushButton* best = control<QPushButton>(w, "CommandBest");
    QCOMPARE(best->text(), QStringLiteral("&Meilleurs"));
    // The button and the Cm0 option each need their full text width, and neither may overlap the
    // other nor the Recherche button.
    QVERIFY2(best->sizeHint().width() <= best->width(), qPrintable(QString::number(best->sizeHint().width())));
    QVERIFY(f.option(5)->sizeHint().width() <= f.option(5)->width());
    QVERIFY(!best->geometry().intersects(f.option(5)->geometry()));
    QVERIFY(!best->geometry().intersects(control<QPushButton>(w, "Command1")->geometry()));
    QVERIFY(!best->toolTip().isEmpty());
    // The button is enabled only for the three rankings with a best.
    QCOMPARE(best->isEnabled(), value != QLatin1String("Value"));
    // A click on a disabled button does nothing, so the rows stay in the ranking's order.
    QTest::mouseClick(best, Qt::LeftButton);
    QCOMPARE(f.column(0), names);
    QCOMPARE(f.label("Value"), value);
    if (best->isEnabled()) {
        // The best row becomes current, row 0.
        QCOMPARE(control<QTableView>(w, "DBGrid1")->currentIndex().row(), 0);
        // The keyboard does the same: Alt+M.
        f.option(option)->click();
        w.activateWindow();
        // The key event needs the window active for the Alt+M shortcut to reach the button.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.windowHandle(), Qt::Key_M, Qt::AltModifier);
        // The button shows itself pressed a moment, then acts.
        QTRY_COMPARE(f.column(0), names);
    }
}

// The Reynolds number of the characteristics ranked is on show under the grid, the count in the
// status bar below.
void TestSeekFoil::reynoldsShown()
{
    Fixture f;
    SEEK_FOIL& w = f.open();
    // Waits until the window is on screen, so visibility and geometry checks are meaningful.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLabel* label = control<QLabel>(w, "LabelReynolds");
    QVERIFY(label->isVisible());
    // The characteristics ranked are those of Reynolds number 200 000.
    QCOMPARE(label->text(), QStringLiteral("Re 200 000"));
    QVERIFY(!label->toolTip().isEmpty());
    QVERIFY(!label->geometry().intersects(control<QLabel>(w, "LabelEmpty")->geometry()));
    // The whole text must fit in the label's width, unclipped.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    QLabel* count = control<QLabel>(w, "LabelNombre");
    QVERIFY(count->isVisible());
    QCOMPARE(count->text(), QStringLiteral("6 profils"));
    // The count sits below the bottom of the central widget, in the status bar.
    QVERIFY(count->mapTo(&w, QPoint(0, 0)).y() >= w.centralWidget()->geometry().bottom());
    QVERIFY(count->fontMetrics().horizontalAdvance(count->text()) <= count->width());
}

// Generates main, which creates the application object the widgets need and runs every private
// slot in declaration order.
QTEST_MAIN(TestSeekFoil)
#include "tst_seekfoil.moc"
