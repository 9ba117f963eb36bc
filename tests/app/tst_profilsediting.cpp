/*
 * Drives the profile-editing mode of the Profils window through its own widgets and actions, then
 * checks the results in the PROFILES and TYPE_PROFILS tables and in the plot's pixels. Each test
 * builds a fresh Fixture holding two profiles and shows the window. Clicking Command8 swaps the
 * Frame9 panel for the DBGrid1 grid of the current profile's points. The step buttons and grid
 * rows move a current point whose marker is drawn on the plot. Typed cells are checked, stored and
 * redrawn, and insert, delete, undo and redo act on the stored outline. Drawing is checked by
 * mapping user coordinates to device pixels and reading their colours from the plot image.
 */
#include "MainWindowFixture.h"
#include "Conversions.h"
#include "Bindings.h"
#include "Colours.h"
#include "CurrentProfile.h"
#include "DataSource.h"
#include "PlotWidget.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Alpha, the profile shown at start, comes last in the table, so a point added to it is the
// last row of PROFILES and is drawn at the end of its outline.
const QVector<QPointF> AlphaPoints = {{1, 0}, {0.5, 0.06}, {0.25, 0.05}, {0, 0}, {0.5, -0.03}, {1, 0}};

// Fixture with two stored profiles, plus helpers that read the grid, the plot image and the
// database.
struct Fixture : MainWindowFixture
{
    // Alpha's Epaisseur of 20 is typed in by hand, so the insert and typed-cell tests can tell
    // that it was measured again, since they expect about 9 or 11.
    Fixture()
    {
        collection.addPoints("Non Documenté", diamond(0.1));
        collection.addPoints("Alpha", AlphaPoints);
        collection.addCharacteristics("Alpha", {{"Epaisseur", 20.0}});
        collection.addCharacteristics("Non Documenté", {{"Epaisseur", 10.0}});
        collection.enter();
        show();
    }
    // The mode is judged only by whether the grid is visible.
    bool editing() { return control<QTableView>(*window, "DBGrid1")->isVisible(); }
    QAbstractItemModel* grid() { return control<QTableView>(*window, "DBGrid1")->model(); }
    // Reads a single pixel of the plot image and maps it to a Colours value.
    int colourAt(const QPoint& p) { return Colours::fromQColor(QColor(control<PlotWidget>(*window, "Frame1")->picture().pixel(p))); }
    // Maps user coordinates to device pixels through the plot's surface, truncating toward zero.
    QPoint pixelOf(double x, double y)
    {
        const QPointF d = control<PlotWidget>(*window, "Frame1")->surface().toDevice(x, y);
        return {int(d.x()), int(d.y())};
    }
    // A pixel of the colour within a pixel of a user point.
    bool colourNear(double x, double y, int colour, int reach = 1)
    {
        // Scans a square of (2·reach+1)² pixels, so 9 for the default reach of 1 and 49 for reach
        // 3. Pixels outside the image are skipped rather than read.
        const QImage image = control<PlotWidget>(*window, "Frame1")->picture();
        const QPoint c = pixelOf(x, y);
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint p = c + QPoint(dx, dy);
                if (image.rect().contains(p) && Colours::fromQColor(QColor(image.pixel(p))) == colour)
                    return true;
            }
        }
        return false;
    }
    // The marker circle around a user point: its extremes that lie on the plot, at a radius
    // of 0.1 x units, have the colour.
    bool markerAt(double x, double y, int colour)
    {
        // Vertical radius in user units for the same marker, scaled by the widget's width and
        // height. For a 400×300 widget it is 0.1·400/10·8/300 ≈ 0.107.
        const double ry = 0.1 * control<PlotWidget>(*window, "Frame1")->width() / 10 * 8 / control<PlotWidget>(*window, "Frame1")->height();
        const QRect plot = control<PlotWidget>(*window, "Frame1")->rect();
        // Extremes that fall outside the widget are skipped, so a marker at the plot's edge, such
        // as (10, 4), is judged only by the points that remain on it.
        for (const QPointF& e :
             {QPointF(x + 0.1, y), QPointF(x - 0.1, y), QPointF(x, y + ry), QPointF(x, y - ry)}) {
            if (plot.contains(pixelOf(e.x(), e.y())) && !colourNear(e.x(), e.y(), colour))
                return false;
        }
        return true;
    }
    // Types into a grid cell through its editor, as the user does, and presses Enter.
    void typeInCell(int row, int column, const QString& text)
    {
        ::typeInCell(*window, QStringLiteral("DBGrid1"), row, column, text);
    }
    // Alpha's Y values in cpteur order, so index 1 is the second point, (0.5, 0.06).
    QVariantList storedY()
    {
        return collection.column("SELECT Y FROM PROFILES WHERE Nom = 'Alpha' ORDER BY cpteur");
    }
    // Counts the rows of both profiles, which is why the expected totals add diamond().size().
    int storedPoints() { return collection.scalar("SELECT COUNT(*) FROM PROFILES").toInt(); }
};

} // namespace

// Each private slot is run by QtTest as a test. A slot ending in _data supplies rows for the slot
// of the same name.
class TestProfilsEditing : public QObject
{
    Q_OBJECT

private slots:
    // editedYStoredAndDrawn sets fr_FR as the default locale, and this reset keeps later tests
    // formatting and parsing numbers with a point.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void editButtonGuard_data();
    void editButtonGuard();
    void reservedProfileKeepsTheMode();
    void toggleSwapsPanelsAndReloads();
    void stepButtonsMoveBoxesGridAndMarker();
    void wrapForwardDrawsDarkRedDot();
    void wrapBackwardToLastPoint();
    void gridRowMovesCurrentPoint();
    void editedYStoredAndDrawn_data();
    void editedYStoredAndDrawn();
    void badCellRefused_data();
    void badCellRefused();
    void newRowStoredUnderCurrentNameAndDrawnLast();
    void halfRowNeverStored();
    void rowsCannotBeDeleted();
    void insertDeleteUndoRedo();
    void typedPointJoinsHistory();
};

// Only the exact reserved name stops the button. A change of case or a trailing blank makes
// another name, so the mode is entered.
void TestProfilsEditing::editButtonGuard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("Alpha") << "Alpha" << true;
    QTest::newRow("reserved") << "Non Documenté" << false;
    QTest::newRow("reserved in capitals") << "NON DOCUMENTÉ" << true;
    QTest::newRow("reserved with a trailing blank") << "Non Documenté " << true;
}

void TestProfilsEditing::editButtonGuard()
{
    QFETCH(QString, name);
    QFETCH(bool, toggles);
    Fixture f;
    f.pick(name);
    // Enter writes a name of the list as the list does; typed again without Enter, the name
    // stays as typed for the button to read.
    f.nameList()->setEditText(name);
    // The window opens outside the editing mode.
    QVERIFY(!f.editing());
    QTest::mouseClick(control<QToolButton>(f.w(), "Command8"), Qt::LeftButton);
    QCOMPARE(f.editing(), toggles);
    // Frame9 is visible exactly when the grid is not.
    QCOMPARE(control<QFrame>(f.w(), "Frame9")->isVisible(), !toggles);
}

// Inside the mode, a click with the reserved profile picked keeps the mode on. Only with Alpha
// picked does the click leave it.
void TestProfilsEditing::reservedProfileKeepsTheMode()
{
    Fixture f;
    QTest::mouseClick(control<QToolButton>(f.w(), "Command8"), Qt::LeftButton);
    QVERIFY(f.editing());
    f.pick("Non Documenté");
    QTest::mouseClick(control<QToolButton>(f.w(), "Command8"), Qt::LeftButton);
    QVERIFY(f.editing());
    f.pick("Alpha");
    QTest::mouseClick(control<QToolButton>(f.w(), "Command8"), Qt::LeftButton);
    QVERIFY(!f.editing());
}

void TestProfilsEditing::toggleSwapsPanelsAndReloads()
{
    Fixture f;
    // Two forward steps first move the current point to index 2, so the test can see that entering
    // the mode resets it.
    QTest::mouseClick(control<QPushButton>(f.w(), "Command6"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(f.w(), "Command6"), Qt::LeftButton);
    QCOMPARE(control<DataSource>(f.w(), "Data_Edit")->currentIndex(), 2);
    QVERIFY(control<QToolButton>(f.w(), "Command9")->isVisible());

    clickControl(f.w(), "Command8");
    QVERIFY(f.editing());
    QVERIFY(!control<QFrame>(f.w(), "Frame9")->isVisible());
    QVERIFY(!control<QToolButton>(f.w(), "Command9")->isVisible());
    QCOMPARE(control<QTableView>(f.w(), "DBGrid1")->geometry(), QRect(566, 2, 190, 441));
    QCOMPARE(control<DataSource>(f.w(), "Data_Edit")->currentIndex(), 0);
    // Text4 shows the first point's X, 1, once the mode resets to row 0.
    QCOMPARE(control<QLineEdit>(f.w(), "Text4")->text(), QString("1"));
    QCOMPARE(control<QTableView>(f.w(), "DBGrid1")->currentIndex().row(), 0);
    // Column 0 is hidden, column 1 holds X and column 2 holds Y, so index(1, 2) is the Y of (0.5,
    // 0.06).
    QVERIFY(control<QTableView>(f.w(), "DBGrid1")->isColumnHidden(0));
    // Six points plus the empty new-row line give 7 rows.
    QCOMPARE(f.grid()->rowCount(), AlphaPoints.size() + 1);
    QCOMPARE(f.grid()->headerData(1, Qt::Horizontal).toString(), QString("X"));
    QCOMPARE(f.grid()->index(1, 2).data().toString(), QString("0.06"));

    // A step made before leaving the mode moves to index 1, which is the index the final check
    // expects.
    QTest::mouseClick(control<QPushButton>(f.w(), "Command6"), Qt::LeftButton);
    clickControl(f.w(), "Command8");
    QVERIFY(!f.editing());
    QVERIFY(control<QFrame>(f.w(), "Frame9")->isVisible());
    QVERIFY(control<QToolButton>(f.w(), "Command9")->isVisible());
    // Leaving the mode only swaps the panels.
    QCOMPARE(control<DataSource>(f.w(), "Data_Edit")->currentIndex(), 1);
}

void TestProfilsEditing::stepButtonsMoveBoxesGridAndMarker()
{
    Fixture f;
    clickControl(f.w(), "Command8");
    // Stepping moves only the marker, so the spy must record no profileDrawn signal at all.
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    QTest::mouseClick(control<QPushButton>(f.w(), "Command6"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(f.w(), "Text4")->text(), QString("0.5"));
    QCOMPARE(control<QLineEdit>(f.w(), "Text1")->text(), QString("0.06"));
    QCOMPARE(control<QTableView>(f.w(), "DBGrid1")->currentIndex().row(), 1);
    // T 20: (0.5, 0.06) is placed at (5, 5.62).
    QVERIFY(f.markerAt(5, 5.62, Colours::Yellow));
    QTest::mouseClick(control<QPushButton>(f.w(), "Command6"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(f.w(), "Text4")->text(), QString("0.25"));
    // (0.25, 0.05) is placed at (2.5, 5.35), using the same mapping as (0.5, 0.06) to (5, 5.62).
    QVERIFY(f.markerAt(2.5, 5.35, Colours::Yellow));
    // The old marker's yellow is gone, even within three pixels, and the circle is drawn again in
    // black.
    QVERIFY(!f.colourNear(5.1, 5.62, Colours::Yellow, 3));
    QVERIFY(f.markerAt(5, 5.62, Colours::Black));
    QTest::mouseClick(control<QPushButton>(f.w(), "Command7"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(f.w(), "Text4")->text(), QString("0.5"));
    QCOMPARE(control<QTableView>(f.w(), "DBGrid1")->currentIndex().row(), 1);
    QVERIFY(f.markerAt(5, 5.62, Colours::Yellow));
    // After stepping back, no yellow remains around the marker at (2.5, 5.35).
    QVERIFY(!f.colourNear(2.6, 5.35, Colours::Yellow, 3));
    QCOMPARE(drawn.count(), 0);
}

void TestProfilsEditing::wrapForwardDrawsDarkRedDot()
{
    Fixture f;
    // Five steps from index 0 reach the last index, 5. The mode is never entered, so stepping
    // works outside it too.
    for (int i = 0; i < 5; ++i)
        clickControl(f.w(), "Command6");
    QCOMPARE(control<DataSource>(f.w(), "Data_Edit")->currentIndex(), 5);
    // The dot lands on the dark red centre line's end; on a cleared plot it shows alone.
    control<PlotWidget>(f.w(), "Frame1")->surface().clear();
    QVERIFY(!f.colourNear(10, 4, Colours::DarkRed));
    QTest::mouseClick(control<QPushButton>(f.w(), "Command6"), Qt::LeftButton);
    QCOMPARE(control<DataSource>(f.w(), "Data_Edit")->currentIndex(), 0);
    QCOMPARE(control<QLineEdit>(f.w(), "Text4")->text(), QString("1"));
    // Wrapping forward to index 0 draws the dark red dot at the first point, where (1, 0) maps to
    // (10, 4).
    QVERIFY(f.colourNear(10, 4, Colours::DarkRed));
    QVERIFY(f.markerAt(10, 4, Colours::Yellow));
}

// Stepping back from index 0 wraps to the last point, and the grid row follows. The last point is
// also (1, 0), yet no dark red dot is drawn.
void TestProfilsEditing::wrapBackwardToLastPoint()
{
    Fixture f;
    control<PlotWidget>(f.w(), "Frame1")->surface().clear();
    QTest::mouseClick(control<QPushButton>(f.w(), "Command7"), Qt::LeftButton);
    QCOMPARE(control<DataSource>(f.w(), "Data_Edit")->currentIndex(), 5);
    QCOMPARE(control<QTableView>(f.w(), "DBGrid1")->currentIndex().row(), 5);
    QVERIFY(!f.colourNear(10, 4, Colours::DarkRed));
    QVERIFY(f.markerAt(10, 4, Colours::Yellow));
}

void TestProfilsEditing::gridRowMovesCurrentPoint()
{
    Fixture f;
    clickControl(f.w(), "Command8");
    // Choosing grid row 4 makes point 4, (0.5, -0.03), the current point and fills Text4 and
    // Text1.
    control<QTableView>(f.w(), "DBGrid1")->setCurrentIndex(f.grid()->index(4, 1));
    QCOMPARE(control<DataSource>(f.w(), "Data_Edit")->currentIndex(), 4);
    QCOMPARE(control<QLineEdit>(f.w(), "Text4")->text(), QString("0.5"));
    QCOMPARE(control<QLineEdit>(f.w(), "Text1")->text(), QString("-0.03"));
    // The new row is not a point: the current point stays.
    control<QTableView>(f.w(), "DBGrid1")->setCurrentIndex(f.grid()->index(AlphaPoints.size(), 1));
    QCOMPARE(control<DataSource>(f.w(), "Data_Edit")->currentIndex(), 4);
}

void TestProfilsEditing::editedYStoredAndDrawn_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    // Every row must store 0.1. In a comma locale, both a comma and a point are accepted.
    QTest::newRow("point") << "C" << "0.1";
    QTest::newRow("comma in a comma locale") << "fr_FR" << "0,1";
    QTest::newRow("point in a comma locale") << "fr_FR" << "0.1";
}

void TestProfilsEditing::editedYStoredAndDrawn()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QLocale::setDefault(QLocale(locale));
    Fixture f;
    clickControl(f.w(), "Command8");
    // Before the edit, the outline passes (5, 5.62) and not (5, 6.7).
    QVERIFY(f.colourNear(5, 5.62, Colours::Green));
    QVERIFY(!f.colourNear(5, 6.7, Colours::Green));
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    // The redraw finds the value in the database.
    connect(f.window.get(), &Profils::profileDrawn, [&] { QCOMPARE(f.storedY().at(1).toDouble(), 0.1); });
    f.typeInCell(1, 2, typed);
    // An accepted edit causes exactly one redraw.
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(f.storedY().at(1).toDouble(), 0.1);
    // Editing a cell changes a value and neither adds nor removes a row.
    QCOMPARE(f.storedPoints(), AlphaPoints.size() + diamond().size());
    QCOMPARE(control<DataSource>(f.w(), "Data_Edit")->currentIndex(), 1);
    // Text1 uses the default locale's formatting, so it reads "0,1" under fr_FR.
    QCOMPARE(control<QLineEdit>(f.w(), "Text1")->text(), QLocale().toString(0.1));
    // T 20: (0.5, 0.1) is placed at (5, 6.7).
    QVERIFY(f.colourNear(5, 6.7, Colours::Green));
    QVERIFY(!f.colourNear(5, 5.62, Colours::Green));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestProfilsEditing::badCellRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "abc";
    QTest::newRow("number then letters") << "0.1x";
    QTest::newRow("two separators") << "0.1.2";
    QTest::newRow("emptied") << "";
}

void TestProfilsEditing::badCellRefused()
{
    QFETCH(QString, typed);
    Fixture f;
    clickControl(f.w(), "Command8");
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    f.typeInCell(1, 2, typed);
    QCOMPARE(drawn.count(), 0);
    // Both the database and the grid keep the previous 0.06.
    QCOMPARE(f.storedY().at(1).toDouble(), 0.06);
    QCOMPARE(f.grid()->index(1, 2).data().toString(), QString("0.06"));
    // One refused cell gives exactly one message, titled "Valeur refusée", which quotes the typed
    // text as it was entered.
    QCOMPARE(f.dialogs.messages().size(), 1);
    QCOMPARE(f.dialogs.shown.first().title, QString("Valeur refusée"));
    QCOMPARE(f.dialogs.messages().first(),
             QString("Le champ Y n'accepte que des nombres : « %1 » n'est pas enregistré.\n"
                     "La valeur précédente est conservée.")
                 .arg(typed));
    // The outline is still drawn through the unchanged point.
    QVERIFY(f.colourNear(5, 5.62, Colours::Green));
}

void TestProfilsEditing::newRowStoredUnderCurrentNameAndDrawnLast()
{
    Fixture f;
    clickControl(f.w(), "Command8");
    const int before = f.storedPoints();
    const int newRow = AlphaPoints.size();
    // The extra line at index 6, headed "*", is the new-row line.
    QCOMPARE(f.grid()->headerData(newRow, Qt::Vertical).toString(), QString("*"));
    // Last point (1, 0) to the new one (0.75, -0.05): the segment's middle is (8.75, 3.325).
    QVERIFY(!f.colourNear(8.75, 3.325, Colours::Green));
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    // X alone stores nothing and causes no redraw, but the grid keeps the typed text.
    f.typeInCell(newRow, 1, "0.75");
    QCOMPARE(f.storedPoints(), before);
    QCOMPARE(drawn.count(), 0);
    QCOMPARE(f.grid()->index(newRow, 1).data().toString(), QString("0.75"));
    f.typeInCell(newRow, 2, "-0.05");
    // Once Y is typed as well, the point is stored as a single row and drawn once.
    QCOMPARE(f.storedPoints(), before + 1);
    QCOMPARE(drawn.count(), 1);
    // Reads the row with the highest cpteur as one "name|X|Y" string.
    const QVariantList last = f.collection.column("SELECT Nom || '|' || X || '|' || Y FROM PROFILES "
                                                  "WHERE cpteur = (SELECT MAX(cpteur) FROM PROFILES)");
    QCOMPARE(last, QVariantList{"Alpha|0.75|-0.05"});
    // The grid grows to 8 rows: seven points plus a fresh empty new-row line.
    QCOMPARE(f.grid()->rowCount(), newRow + 2);
    QCOMPARE(f.grid()->index(newRow, 2).data().toString(), QString("-0.05"));
    QCOMPARE(f.grid()->index(newRow + 1, 1).data().toString(), QString());
    // The stored point becomes the current one, at index 6.
    QCOMPARE(control<DataSource>(f.w(), "Data_Edit")->currentIndex(), newRow);
    QCOMPARE(control<QLineEdit>(f.w(), "Text4")->text(), QString("0.75"));
    QVERIFY(f.colourNear(8.75, 3.325, Colours::Green));
    QVERIFY(f.dialogs.shown.isEmpty());

    // Reloaded, the grid lists the new point last.
    f.w().currentProfile().load();
    QCOMPARE(f.grid()->index(newRow, 1).data().toString(), QString("0.75"));
}

void TestProfilsEditing::halfRowNeverStored()
{
    Fixture f;
    clickControl(f.w(), "Command8");
    const int before = f.storedPoints();
    const int newRow = AlphaPoints.size();
    // A row with only Y typed stays unstored through moving to another grid row, a step, and
    // leaving and re-entering the mode.
    f.typeInCell(newRow, 2, "0.02");
    control<QTableView>(f.w(), "DBGrid1")->setCurrentIndex(f.grid()->index(2, 1));
    clickControl(f.w(), "Command6");
    clickControl(f.w(), "Command8");
    clickControl(f.w(), "Command8");
    QCOMPARE(f.storedPoints(), before);
    // A bad X in a new row has no previous value, so the message lacks the second line about
    // keeping it.
    f.typeInCell(newRow, 1, "abc");
    QCOMPARE(f.dialogs.messages().size(), 1);
    QCOMPARE(f.dialogs.messages().first(),
             QString("Le champ X n'accepte que des nombres : « abc » n'est pas enregistré."));
    f.typeInCell(newRow, 2, "0.02");
    // With the half row typed again, clicking Command13 must end the dialogs with 0 and still
    // store nothing.
    clickControl(f.w(), "Command13");
    QCOMPARE(f.dialogs.endedWith, 0);
    QCOMPARE(f.storedPoints(), before);
}

void TestProfilsEditing::rowsCannotBeDeleted()
{
    Fixture f;
    clickControl(f.w(), "Command8");
    // The grid model refuses row removal, and the Delete and Backspace keys on a selected row
    // change neither the table nor the grid.
    QVERIFY(!f.grid()->removeRows(0, 1));
    control<QTableView>(f.w(), "DBGrid1")->setCurrentIndex(f.grid()->index(1, 1));
    control<QTableView>(f.w(), "DBGrid1")->selectRow(1);
    QTest::keyClick(control<QTableView>(f.w(), "DBGrid1"), Qt::Key_Delete);
    QTest::keyClick(control<QTableView>(f.w(), "DBGrid1"), Qt::Key_Backspace);
    QCOMPARE(f.storedPoints(), AlphaPoints.size() + diamond().size());
    QCOMPARE(f.grid()->rowCount(), AlphaPoints.size() + 1);
}

namespace {

// Pairs X and Y from two queries that are both ordered by cpteur, so entry i of each list comes
// from the same row. The name is placed into the SQL text as it is given.
QVector<QPointF> storedPoints(const TestCollection& c, const QString& name)
{
    QVector<QPointF> points;
    const QVariantList xs = c.column(QStringLiteral("SELECT X FROM PROFILES WHERE Nom = '%1' ORDER BY cpteur").arg(name));
    const QVariantList ys = c.column(QStringLiteral("SELECT Y FROM PROFILES WHERE Nom = '%1' ORDER BY cpteur").arg(name));
    for (int i = 0; i < xs.size(); ++i)
        points.append({xs[i].toDouble(), ys[i].toDouble()});
    return points;
}

} // namespace

// A point inserted after the current one, and the current point deleted, land in PROFILES in
// the outline's order with the figures measured again; each change can be undone and redone.
void TestProfilsEditing::insertDeleteUndoRedo()
{
    Fixture f;
    Profils& w = f.w();
    QAction* insert = control<QAction>(w, "IM_INSERT_POINT");
    QAction* remove = control<QAction>(w, "IM_DELETE_POINT");
    QAction* undo = control<QAction>(w, "IM_UNDO");
    QAction* redo = control<QAction>(w, "IM_REDO");
    // The point actions are off outside the mode, and undo starts off because there is no history
    // yet.
    QVERIFY(!insert->isEnabled());
    clickControl(w, "Command8");
    QVERIFY(f.editing());
    QVERIFY(insert->isEnabled() && remove->isEnabled() && !undo->isEnabled());
    DataSource* edit = control<DataSource>(w, "Data_Edit");
    edit->moveTo(1);
    insert->trigger();
    QVector<QPointF> expected = AlphaPoints;
    // The point is inserted at the midpoint of points 1 and 2: ((0.5+0.25)/2, (0.06+0.05)/2) =
    // (0.375, 0.055). It goes at index 2 and becomes current.
    expected.insert(2, (AlphaPoints[1] + AlphaPoints[2]) / 2);
    QCOMPARE(storedPoints(f.collection, "Alpha"), expected);
    QCOMPARE(edit->currentIndex(), 2);
    QCOMPARE(f.grid()->rowCount(), expected.size() + 1); // and the new-row line
    // Thickness and camber measured again: no longer the 20 typed at first.
    const double thickness = f.collection.scalar("SELECT Epaisseur FROM TYPE_PROFILS WHERE Nom = 'Alpha'").toDouble();
    // The thickness is compared within 0.5 of the expected value, and Text9 shows it formatted by
    // NumberText.
    QVERIFY2(std::abs(thickness - 9) < 0.5, qPrintable(QString::number(thickness)));
    QCOMPARE(control<QLineEdit>(w, "Text9")->text(), NumberText(thickness));

    // Six points are too few to lose one.
    edit->moveTo(0);
    // Repeated inserts after the first point take the outline from 7 to 11 points.
    while (storedPoints(f.collection, "Alpha").size() < 11)
        insert->trigger();
    const QVector<QPointF> eleven = storedPoints(f.collection, "Alpha");
    edit->moveTo(3);
    remove->trigger();
    QVector<QPointF> ten = eleven;
    ten.remove(3);
    QCOMPARE(storedPoints(f.collection, "Alpha"), ten);
    remove->trigger();
    // The second delete is refused at 10 points, with a message and no change.
    QCOMPARE(f.dialogs.messages(), QStringList{"Le point n'a pas été supprimé : un contour garde au moins 10 points."});
    QCOMPARE(storedPoints(f.collection, "Alpha"), ten);

    QVERIFY(undo->isEnabled());
    // One undo returns to eleven points, so the refused delete left no entry in the history.
    undo->trigger();
    QCOMPARE(storedPoints(f.collection, "Alpha"), eleven);
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QCOMPARE(storedPoints(f.collection, "Alpha"), ten);
    // Undoing everything restores the original six points, and the row count shows that no extra
    // rows are left behind.
    while (undo->isEnabled())
        undo->trigger();
    QCOMPARE(storedPoints(f.collection, "Alpha"), AlphaPoints);
    QCOMPARE(f.collection.scalar("SELECT count(*) FROM PROFILES WHERE Nom = 'Alpha'").toInt(), AlphaPoints.size());
    // Another profile starts a history of its own.
    f.pick("Non Documenté");
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
}

// A point typed into the grid is part of the history too, with the figures measured again.
void TestProfilsEditing::typedPointJoinsHistory()
{
    Fixture f;
    Profils& w = f.w();
    clickControl(w, "Command8");
    // Changing point 1's Y from 0.06 to 0.08 moves the measured thickness to about 11.
    f.typeInCell(1, 2, "0.08");
    QCOMPARE(storedPoints(f.collection, "Alpha")[1], QPointF(0.5, 0.08));
    const double thickness = f.collection.scalar("SELECT Epaisseur FROM TYPE_PROFILS WHERE Nom = 'Alpha'").toDouble();
    QVERIFY2(std::abs(thickness - 11) < 0.5, qPrintable(QString::number(thickness)));
    // A single undo reverses the typed edit and restores Alpha's original outline.
    control<QAction>(w, "IM_UNDO")->trigger();
    QCOMPARE(storedPoints(f.collection, "Alpha"), AlphaPoints);
}

// Builds main() to run every test slot. The moc include is needed because the Q_OBJECT class is
// defined in this file.
QTEST_MAIN(TestProfilsEditing)
#include "tst_profilsediting.moc"
