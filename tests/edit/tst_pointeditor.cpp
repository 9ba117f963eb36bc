/*
 * Tests the point editor of the profile drawing: the reserved-name check, the panel and grid
 * toggle, and the step that moves a data cursor through one profile's points while marking the
 * current point on a pixel surface. Each step test builds a Fixture. Its table holds profile P's
 * three points and Q's one, and its data source reads one profile. The test then calls
 * PointEditor::step with the surface, the cursor, a thickness and a direction. Results are read
 * back from the cursor's index and fields and from pixel colours, with pixelAt turning user
 * coordinates into pixels and countNear and markerAt looking for colours around a point.
 */
#include "Colours.h"
#include "DataSource.h"
#include "ImageSurface.h"
#include "PointEditor.h"
#include "Statements.h"
#include "TestCollection.h"

#include <QWidget>
#include <QtTest>
#include <cmath>

namespace {

// 100 pixels to a unit of the drawing frame: user (x, y) is pixel ((10 - x) * 100, (8 - y) * 100).
constexpr int Unit = 100;
constexpr int Radius = 10; // the marker's 0.1 x units

QPoint pixelAt(double x, double y)
{
    // x runs right to left: (2.5, 5.35) lands on pixel (750, 265), and lround keeps a product such
    // as 2.65 * 100 from truncating one pixel short.
    return {int(std::lround((10 - x) * Unit)), int(std::lround((8 - y) * Unit))};
}

// Pixels of a colour within a square around a user point.
int countNear(ImageSurface& s, double x, double y, int colour, int half = Radius + 3)
{
    const QPoint c = pixelAt(x, y);
    int n = 0;
    // The square is 2 * half + 1 pixels a side, 27 by default; pixels off the surface are skipped,
    // so a point at the edge counts fewer.
    for (int py = c.y() - half; py <= c.y() + half; ++py) {
        for (int px = c.x() - half; px <= c.x() + half; ++px) {
            if (px >= 0 && py >= 0 && px < s.size().width() && py < s.size().height())
                n += s.pixel(px, py) == colour ? 1 : 0;
        }
    }
    return n;
}

// True when a circle of the marker's radius in that colour surrounds the user point: its
// extreme pixels (to a pixel) that lie on the plot have the colour and its centre does not.
bool markerAt(ImageSurface& s, double x, double y, int colour)
{
    const QPoint c = pixelAt(x, y);
    const QRect plot(QPoint(0, 0), s.size());
    auto near = [&](int px, int py) {
        // A probe off the plot counts as found, so a marker cut by the edge, such as the one at
        // user x 10 whose left extreme is pixel -10, still passes.
        if (!plot.contains(px, py))
            return true;
        // The 3 by 3 neighbourhood allows one pixel of rounding in where the circle is drawn.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (plot.contains(px + dx, py + dy) && s.pixel(px + dx, py + dy) == colour)
                    return true;
            }
        }
        return false;
    };
    // The centre test tells a ring from a filled patch of the colour.
    return near(c.x() + Radius, c.y()) && near(c.x() - Radius, c.y()) && near(c.x(), c.y() + Radius) &&
           near(c.x(), c.y() - Radius) && s.pixel(c.x(), c.y()) != colour;
}

// Profile P has three points, Q follows it in the table.
struct Fixture
{
    TestCollection collection;
    DataSource points{"Data_Edit"};
    // Width 1000 and height 800 match pixelAt's frame of 10 by 8 units; the surface starts all
    // black.
    ImageSurface plot{{10 * Unit, 8 * Unit}, Colours::Black};

    explicit Fixture(const QString& profile = "P")
    {
        // P's rows in order are index 0 (0.5, 0.06), 1 (0.25, 0.05) and 2 (1, 0); the tests rely
        // on this order.
        collection.addPoints("P", {{0.5, 0.06}, {0.25, 0.05}, {1, 0}});
        collection.addPoints("Q", {{0.4, -0.02}});
        points.setDatabaseName(collection.path());
        // Only the chosen profile's rows are read, so Q's point never appears in P's cursor, and a
        // profile without rows leaves it at eof.
        points.setRecordSource(Statements::profilePoints(profile));
        points.refresh();
    }
    double X() { return points.field("X").toDouble(); }
};

} // namespace

class TestPointEditor : public QObject
{
    Q_OBJECT

private slots:
    void reservedName_data();
    void reservedName();
    void toggleSwapsPanelAndGrid();
    void forwardAndBack_data();
    void forwardAndBack();
    void markerPlacing_data();
    void markerPlacing();
    void secondStepPaintsFirstMarkerBlack();
    void blackCirclePaintsOverTheDrawing();
    void wrapForwardSetsDarkRedDot();
    void wrapBackwardGoesToLastWithoutDot();
    void markerTakesLineWidth();
    void profileWithoutPoints();
};

void TestPointEditor::reservedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("editable");
    QTest::newRow("reserved") << QString("Non Documenté") << false;
    QTest::newRow("capitals") << QString("NON DOCUMENTÉ") << true;
    QTest::newRow("small letter") << QString("Non documenté") << true;
    QTest::newRow("no accent") << QString("Non Documente") << true;
    QTest::newRow("trailing blank") << QString("Non Documenté ") << true;
    QTest::newRow("leading blank") << QString(" Non Documenté") << true;
    QTest::newRow("other") << QString("NACA 2412") << true;
    QTest::newRow("empty") << QString() << true;
}

void TestPointEditor::reservedName()
{
    QFETCH(QString, name);
    QFETCH(bool, editable);
    // Only the exact spelling is refused: rows that change the case, the accent or the surrounding
    // blanks stay editable, as does an empty name.
    QCOMPARE(PointEditor::mayEdit(name), editable);
}

void TestPointEditor::toggleSwapsPanelAndGrid()
{
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* button = new QWidget(panel);
    auto* grid = new QWidget(&window);
    grid->hide();
    // The window must be shown, since isVisible is true only when every ancestor is visible.
    window.show();
    // toggle returns true when it leaves the grid showing and false when it brings back the panel;
    // the button, a child of the panel, follows the panel.
    QVERIFY(PointEditor::toggle(panel, grid));
    QVERIFY(grid->isVisible());
    QVERIFY(!panel->isVisible());
    QVERIFY(!button->isVisible());
    QVERIFY(!PointEditor::toggle(panel, grid));
    QVERIFY(!grid->isVisible());
    QVERIFY(panel->isVisible());
    QVERIFY(button->isVisible());
}

void TestPointEditor::forwardAndBack_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("end");
    QTest::newRow(">> from the first") << 0 << 1 << 1;
    QTest::newRow(">> from the second") << 1 << 1 << 2;
    QTest::newRow(">> from the last wraps") << 2 << 1 << 0;
    QTest::newRow("<< from the last") << 2 << 0 << 1;
    QTest::newRow("<< from the first wraps") << 0 << 0 << 2;
    // Directions 0, -1 and 2 all step back; only 1 steps forward in these rows.
    QTest::newRow("-1 goes back") << 1 << -1 << 0;
    QTest::newRow("2 goes back") << 1 << 2 << 0;
}

void TestPointEditor::forwardAndBack()
{
    QFETCH(int, start);
    QFETCH(int, direction);
    QFETCH(int, end);
    Fixture f;
    f.points.moveTo(start);
    PointEditor::step(f.plot, f.points, 20, direction);
    QCOMPARE(f.points.currentIndex(), end);
    // Stepping, wrap included, never leaves profile P's rows.
    QCOMPARE(f.points.field("Nom").toString(), QString("P"));
}

void TestPointEditor::markerPlacing_data()
{
    QTest::addColumn<double>("thickness");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // 4 + (17 + T / 2) * Y
    QTest::newRow("T 20, (0.25, 0.05)") << 20.0 << 1 << 2.5 << 5.35;
    // With T 0: 4 + 17 * 0.05 = 4.85; x is ten times the point's X, so 0.25 gives 2.5.
    QTest::newRow("T 0, (0.25, 0.05)") << 0.0 << 1 << 2.5 << 4.85;
    QTest::newRow("T 20, (1, 0) on the centre line's left end") << 20.0 << 2 << 10.0 << 4.0;
    // 4 + 27 * 0.06 = 5.62.
    QTest::newRow("T 20, (0.5, 0.06)") << 20.0 << 0 << 5.0 << 5.62;
}

void TestPointEditor::markerPlacing()
{
    QFETCH(double, thickness);
    QFETCH(int, row);
    QFETCH(double, x);
    QFETCH(double, y);
    Fixture f;
    // One step back from the row after lands on the row.
    f.points.moveTo((row + 1) % 3);
    // For row 2 the start is index 0, so this case also goes through the backward wrap.
    PointEditor::step(f.plot, f.points, thickness, 0);
    QCOMPARE(f.points.currentIndex(), row);
    QVERIFY(markerAt(f.plot, x, y, Colours::Yellow));
}

void TestPointEditor::secondStepPaintsFirstMarkerBlack()
{
    Fixture f;
    PointEditor::step(f.plot, f.points, 20, 1);
    QVERIFY(markerAt(f.plot, 2.5, 5.35, Colours::Yellow));
    // The second step must cover row 1's yellow marker, leaving none in the 27-pixel square, and
    // mark row 2 at (10, 4).
    PointEditor::step(f.plot, f.points, 20, 1);
    QCOMPARE(countNear(f.plot, 2.5, 5.35, Colours::Yellow), 0);
    QVERIFY(markerAt(f.plot, 10, 4, Colours::Yellow));
    QCOMPARE(f.X(), 1.0);
}

void TestPointEditor::blackCirclePaintsOverTheDrawing()
{
    Fixture f;
    // Sets the drawing frame so that line() takes the same user coordinates the checks use.
    f.plot.scale(10, 8, 0, 0);
    // A green area where the first point lies stands for the profile line and the grid: lines
    // less than a pixel apart, so that no row is left out however the line positions round.
    for (double y = 5.4; y <= 5.85; y += 0.004)
        f.plot.line(5.3, y, 4.7, y, Colours::Green);
    // The square round (5, 5.62) spans about 5.49 to 5.75 in y, inside the green band, so before
    // the step it holds no black.
    QCOMPARE(countNear(f.plot, 5, 5.62, Colours::Black), 0);
    // Stepping off index 0 draws a black ring round its point; the green left inside shows the
    // ring covers only its own pixels.
    PointEditor::step(f.plot, f.points, 20, 1);
    QVERIFY(markerAt(f.plot, 5, 5.62, Colours::Black));
    QVERIFY(countNear(f.plot, 5, 5.62, Colours::Green) > 0);
}

void TestPointEditor::wrapForwardSetsDarkRedDot()
{
    Fixture f;
    f.points.moveTo(2);
    const QPoint dot = pixelAt(10, 4);
    // The dot's pixel is (0, 400), on the surface's left edge, and it starts black.
    QCOMPARE(f.plot.pixel(dot.x(), dot.y()), Colours::Black);
    PointEditor::step(f.plot, f.points, 20, 1);
    QCOMPARE(f.points.currentIndex(), 0);
    QCOMPARE(f.X(), 0.5);
    QCOMPARE(f.plot.pixel(dot.x(), dot.y()), Colours::DarkRed);
    // A count of 1 shows the dot is a single pixel.
    QCOMPARE(countNear(f.plot, 10, 4, Colours::DarkRed), 1);
    QVERIFY(markerAt(f.plot, 5, 5.62, Colours::Yellow));
}

void TestPointEditor::wrapBackwardGoesToLastWithoutDot()
{
    Fixture f;
    PointEditor::step(f.plot, f.points, 20, 0);
    QCOMPARE(f.points.currentIndex(), 2);
    QCOMPARE(f.X(), 1.0);
    // Unlike the forward wrap, wrapping backward leaves no dark red dot.
    QCOMPARE(countNear(f.plot, 10, 4, Colours::DarkRed), 0);
    QVERIFY(markerAt(f.plot, 10, 4, Colours::Yellow));
}

void TestPointEditor::markerTakesLineWidth()
{
    Fixture thin, thick;
    thick.plot.setLineWidth(3);
    PointEditor::step(thin.plot, thin.points, 20, 1);
    PointEditor::step(thick.plot, thick.points, 20, 1);
    const int one = countNear(thin.plot, 2.5, 5.35, Colours::Yellow);
    const int three = countNear(thick.plot, 2.5, 5.35, Colours::Yellow);
    // A ring three pixels wide must hold more than 2.5 times the one-pixel ring's yellow; both
    // counts are printed on failure.
    QVERIFY2(three > 2.5 * one, qPrintable(QString("%1 %2").arg(one).arg(three)));
}

// Without points there is nothing to mark; the steps still run and the wrap sets its dot.
void TestPointEditor::profileWithoutPoints()
{
    Fixture f("Absent");
    QVERIFY(f.points.eof());
    // Both directions are tried on the empty cursor; neither may move it off eof or draw yellow
    // anywhere on the 1000 by 800 surface.
    PointEditor::step(f.plot, f.points, 20, 1);
    PointEditor::step(f.plot, f.points, 20, 0);
    QVERIFY(f.points.eof());
    int yellow = 0;
    for (int y = 0; y < 8 * Unit; ++y) {
        for (int x = 0; x < 10 * Unit; ++x)
            yellow += f.plot.pixel(x, y) == Colours::Yellow ? 1 : 0;
    }
    QCOMPARE(yellow, 0);
}

QTEST_MAIN(TestPointEditor)
#include "tst_pointeditor.moc"
