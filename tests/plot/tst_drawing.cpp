/*
 * Tests drawProfile, which finds a named profile in a ProfilePoints source and draws its outline,
 * grid, centre line, start marker and overlaid profiles on an ImageSurface, and also tests
 * PlotFrame's placing of points. ListPoints stands in for the source: findProfile moves it to the
 * first row with a matching name, then drawing reads name, x and y and calls next() until atEnd().
 * failAt makes one row throw partway through. Checks read pixel colours at plot coordinates
 * through pixelAt(), and near() allows for a line's pixels rounding one way or the other.
 */
#include "AirfoilGeometry.h"
#include "Colours.h"
#include "ImageSurface.h"
#include "ProfileDrawing.h"

#include <QSet>
#include <QtTest>
#include <stdexcept>

namespace {

// One stored point together with the name of the profile it belongs to.
struct Row
{
    QString name;
    double X, Y;
};

// The collection's points in stored order, as a plain list.
class ListPoints : public ProfilePoints
{
public:
    explicit ListPoints(QVector<Row> rows) : m_rows(std::move(rows)) {}
    // The throw comes from row(), so name(), x() and y() all throw on that row. Because m_at
    // starts at 0 and only increases, -1 never matches.
    int failAt = -1; // reading this row throws

    // Stored names are trimmed and compared without regard to capitals; the first match becomes
    // the current row. On false, m_at is left where it was.
    bool findProfile(const QString& name) override
    {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                m_at = i;
                return true;
            }
        }
        return false;
    }
    // Only the end of the whole list counts as the end: rows under other names are still returned,
    // so ending at another profile depends on the caller comparing name().
    bool atEnd() const override { return m_at >= m_rows.size(); }
    QString name() const override { return row().name; }
    double x() const override { return row().X; }
    double y() const override { return row().Y; }
    void next() override { ++m_at; }

private:
    const Row& row() const
    {
        if (m_at == failAt)
            throw std::runtime_error("lost");
        return m_rows.at(m_at);
    }
    QVector<Row> m_rows;
    int m_at = 0;
};

// 100 pixels to a unit: user (x, y) is pixel ((10 - x) * 100, (8 - y) * 100).
constexpr int Unit = 100;

// Truncates to int. Example: (5, 5.35) gives ((10 - 5) × 100, (8 - 5.35) × 100) = (500, 265).
// Larger x lands further left, and larger y lands higher on the image.
QPoint pixelAt(double x, double y)
{
    return {int((10 - x) * Unit), int((8 - y) * Unit)};
}

int colourAt(ImageSurface& s, double x, double y)
{
    const QPoint p = pixelAt(x, y);
    return s.pixel(p.x(), p.y());
}

// Whether a colour lies within a pixel of the place: a line's pixels may round either way.
bool near(ImageSurface& s, double x, double y, int colour)
{
    const QPoint p = pixelAt(x, y);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (s.pixel(p.x() + dx, p.y() + dy) == colour)
                return true;
        }
    }
    return false;
}

// Thickness defaults to 20; the expected places in the tests below are worked out for that value.
DrawSettings settingsFor(const QString& name, double T = 20)
{
    DrawSettings s;
    s.listText = name;
    s.thickness = T;
    return s;
}

} // namespace

class TestDrawing : public QObject
{
    Q_OBJECT

private slots:
    void placing_data();
    void placing();
    void outlineDrawnInGreen();
    void penLift_data();
    void penLift();
    void realSectionsUnbroken_data();
    void realSectionsUnbroken();
    void otherProfileEndsOutline();
    void namesMatchIgnoringCapitalsAndBlanks();
    void gridAndCentreLine_data();
    void gridAndCentreLine();
    void lineWidthAppliesToGrid();
    void overlaidProfilesInTheirColours();
    void startMarker();
    void printerNotReady();
    void failureStopsSilently();
    void profileWithoutPoints();
};

void TestDrawing::placing_data()
{
    // In every row, place() gives x = 10·X and y = 4 + K·Y, where K = thicknessFactor(T) comes to
    // 17 + T/2. For example, T 20 gives K 27, so Y 0.05 lands at 4 + 1.35 = 5.35.
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("X");
    QTest::addColumn<double>("Y");
    QTest::addColumn<QPointF>("placed");
    QTest::newRow("T 20, quarter chord") << 20.0 << 0.25 << 0.05 << QPointF(2.5, 5.35);
    QTest::newRow("T 0") << 0.0 << 0.25 << 0.05 << QPointF(2.5, 4.85);
    QTest::newRow("T 20, mid chord") << 20.0 << 0.5 << 0.06 << QPointF(5, 5.62);
    QTest::newRow("trailing edge") << 20.0 << 1.0 << 0.0 << QPointF(10, 4);
    QTest::newRow("leading edge") << 20.0 << 0.0 << 0.0 << QPointF(0, 4);
    // T -34 makes K 0, so every point falls on the chord line y = 4. T -40 makes K -3, which turns
    // the shape over: 4 - 0.3 = 3.7.
    QTest::newRow("T -34 flattens") << -34.0 << 0.3 << 0.08 << QPointF(3, 4);
    QTest::newRow("T -40 turns over") << -40.0 << 0.3 << 0.1 << QPointF(3, 3.7);
}

void TestDrawing::placing()
{
    QFETCH(double, T);
    QFETCH(double, X);
    QFETCH(double, Y);
    QFETCH(QPointF, placed);
    const QPointF p = PlotFrame::place(X, Y, PlotFrame::thicknessFactor(T));
    QVERIFY2(qAbs(p.x() - placed.x()) < 1e-12 && qAbs(p.y() - placed.y()) < 1e-12,
             qPrintable(QString("%1, %2").arg(p.x()).arg(p.y())));
}

void TestDrawing::outlineDrawnInGreen()
{
    // 1000 × 800 pixels, which is the 10 × 8 plot units that pixelAt() covers.
    ImageSurface s({10 * Unit, 8 * Unit});
    ListPoints points({{"A", 0.8, 0.05}, {"A", 0.2, 0.05}});
    drawProfile(s, points, settingsFor("A"));
    // The only step runs from X 0.8 to 0.2 at Y 0.05; its middle at X 0.5 lands at (5, 5.35). 0.65
    // above it must stay empty.
    QVERIFY(near(s, 5, 5.35, Colours::Green));
    QVERIFY(!near(s, 5, 6, Colours::Green) && !near(s, 5, 6, Colours::Red));
}

void TestDrawing::penLift_data()
{
    QTest::addColumn<QVector<QPointF>>("outline");
    QTest::addColumn<QPointF>("probe"); // the middle of the step looked at, in fractions of the chord
    QTest::addColumn<bool>("drawn");
    // The pen lifts only on the jump from the end of one run back to the start of the next.
    const QVector<QPointF> selig = {{1, 0},        {0.6, 0.06}, {0.4, 0.065}, {0.06, 0.03},
                                    {0.04, 0.025}, {0, 0},      {0.5, -0.04}, {1, 0}};
    QTest::newRow("one run, 5 % of the chord crossed") << selig << QPointF(0.05, 0.0275) << true;
    QTest::newRow("one run, mid-chord crossed") << selig << QPointF(0.5, 0.0625) << true;
    const QVector<QPointF> twoRuns = {{0, 0}, {0.3, 0.06}, {1, 0.02}, {0, 0}, {0.3, -0.04}, {1, 0.02}};
    // In twoRuns the step from (1, 0.02) back to (0, 0) is the jump between runs; its middle (0.5,
    // 0.01) must stay empty.
    QTest::newRow("two runs, the jump back lifted") << twoRuns << QPointF(0.5, 0.01) << false;
    // The middle of the second run's step from (0.3, -0.04) to (1, 0.02).
    QTest::newRow("two runs, the second run drawn") << twoRuns << QPointF(0.65, -0.01) << true;
    const QVector<QPointF> backwards = {{1, 0}, {0.5, 0.06}, {0, 0}, {1, -0.02}, {0.5, -0.04}, {0, 0}};
    // In backwards the jump runs from the nose (0, 0) out to (1, -0.02), so it is lifted when
    // going aft too; its middle is (0.5, -0.01).
    QTest::newRow("two runs from the trailing edge, the jump lifted")
        << backwards << QPointF(0.5, -0.01) << false;
    const QVector<QPointF> coarse = {{1, 0}, {0.3, 0.06}, {0, 0}, {0.3, -0.04}, {1, 0}};
    // The first step goes from 1 to 0.3, 0.7 of the chord, and the last goes from 0.3 to 1. Both
    // are drawn: an end step is never taken for a jump.
    QTest::newRow("coarse, long first step drawn") << coarse << QPointF(0.65, 0.03) << true;
    QTest::newRow("coarse, long last step drawn") << coarse << QPointF(0.65, -0.02) << true;
    const QVector<QPointF> loop = {{0, 0}, {0.3, 0.05}, {1, 0}, {0.2, -0.03}, {0, 0}};
    // From the nose, the step from (1, 0) to (0.2, -0.03) continues the loop and is drawn; its
    // middle is (0.6, -0.015).
    QTest::newRow("loop from the nose, long step on drawn") << loop << QPointF(0.6, -0.015) << true;
    QTest::newRow("two points, 0.06 to 0.04")
        << QVector<QPointF>{{0.06, 0.05}, {0.04, 0.05}} << QPointF(0.05, 0.05) << true;
    QTest::newRow("two points, trailing edge to the nose")
        << QVector<QPointF>{{1, 0.05}, {0.02, 0.05}} << QPointF(0.51, 0.05) << true;
}

void TestDrawing::penLift()
{
    QFETCH(QVector<QPointF>, outline);
    QFETCH(QPointF, probe);
    QFETCH(bool, drawn);
    ImageSurface s({10 * Unit, 8 * Unit});
    QVector<Row> rows;
    for (const QPointF& p : outline)
        rows.append({"A", p.x(), p.y()});
    ListPoints points(rows);
    drawProfile(s, points, settingsFor("A"));
    // Placed at T 20, the same thickness that settingsFor() gives the drawing.
    const QPointF at = PlotFrame::place(probe.x(), probe.y(), PlotFrame::thicknessFactor(20));
    QCOMPARE(near(s, at.x(), at.y(), Colours::Green), drawn);
    // Every point is drawn, even after a lift.
    for (const QPointF& p : outline) {
        const QPointF placed = PlotFrame::place(p.x(), p.y(), PlotFrame::thicknessFactor(20));
        QVERIFY(near(s, placed.x(), placed.y(), Colours::Green));
    }
}

// Real sections, stored as one run (Selig) and as two runs from the leading edge: every line of
// the outline is on the screen, and nothing joins the trailing edge back to the nose.
void TestDrawing::realSectionsUnbroken_data()
{
    QTest::addColumn<QVector<QPointF>>("outline");
    QTest::addColumn<int>("jump"); // the step not drawn, -1 for none
    const QVector<QPointF> selig = AirfoilGeometry::naca(QStringLiteral("2412"));
    // twoRuns repeats selig from the nose back to index 0, then from the nose to the end, so the
    // nose appears twice. Its step at index nose goes from selig[0], the trailing edge, back to
    // the nose, and that is the only step expected to be missing.
    const int nose = AirfoilGeometry::leadingEdge(selig);
    QVector<QPointF> twoRuns;
    for (int i = nose; i >= 0; --i)
        twoRuns.append(selig[i]);
    for (int i = nose; i < selig.size(); ++i)
        twoRuns.append(selig[i]);
    QTest::newRow("NACA 2412, one run") << selig << -1;
    QTest::newRow("NACA 2412, two runs") << twoRuns << nose;
}

void TestDrawing::realSectionsUnbroken()
{
    QFETCH(QVector<QPointF>, outline);
    QFETCH(int, jump);
    ImageSurface s({10 * Unit, 8 * Unit});
    QVector<Row> rows;
    for (const QPointF& p : outline)
        rows.append({"NACA 2412", p.x(), p.y()});
    ListPoints points(rows);
    drawProfile(s, points, settingsFor("NACA 2412"));
    const double K = PlotFrame::thicknessFactor(20);
    // Checks the middle of every step: green for each one except the step at jump, or for all of
    // them when jump is -1.
    for (int i = 0; i + 1 < outline.size(); ++i) {
        const QPointF middle = PlotFrame::place((outline[i].x() + outline[i + 1].x()) / 2,
                                                (outline[i].y() + outline[i + 1].y()) / 2, K);
        QVERIFY2(near(s, middle.x(), middle.y(), Colours::Green) == (i != jump),
                 qPrintable(QStringLiteral("step %1").arg(i)));
    }
    // Mid-chord on the chord line is the centre line's, not the outline's.
    QCOMPARE(colourAt(s, 5, 4), Colours::DarkRed);
    // When PROFILS_PICTURES names a folder, the picture is saved there as screen-selig.png or
    // screen-two-runs.png, so it can be looked at.
    const QByteArray pictures = qgetenv("PROFILS_PICTURES");
    if (!pictures.isEmpty())
        s.image().save(QString::fromLocal8Bit(pictures) +
                       QStringLiteral("/screen-%1.png").arg(jump < 0 ? "selig" : "two-runs"));
}

void TestDrawing::otherProfileEndsOutline()
{
    ImageSurface s({10 * Unit, 8 * Unit});
    // The B row ends A's outline: the later A row at 0.3 is not drawn, even though its name
    // matches again.
    ListPoints points({{"A", 0.9, 0.05}, {"A", 0.7, 0.05}, {"B", 0.6, 0.05}, {"A", 0.3, 0.05}});
    drawProfile(s, points, settingsFor("A"));
    QVERIFY(near(s, 8, 5.35, Colours::Green));
    // X 0.5 and X 0.3 lie on the steps after the B row; neither outline colour nor marker colour
    // may be there.
    QVERIFY(!near(s, 5, 5.35, Colours::Green) && !near(s, 5, 5.35, Colours::Red));
    QVERIFY(!near(s, 3, 5.35, Colours::Green) && !near(s, 3, 5.35, Colours::Red));
}

void TestDrawing::namesMatchIgnoringCapitalsAndBlanks()
{
    ImageSurface s({10 * Unit, 8 * Unit});
    // The stored names and the asked name differ only in capitals (É and é included) and in blanks
    // around them.
    ListPoints points({{"Éole", 0.9, 0.05}, {" ÉOLE ", 0.7, 0.05}, {"éole", 0.5, 0.05}});
    drawProfile(s, points, settingsFor(" éole "));
    QVERIFY(near(s, 8, 5.35, Colours::Green));
    // 8 and 6 are the middles of the two steps, at X 0.8 and X 0.6.
    QVERIFY(near(s, 6, 5.35, Colours::Green));
}

void TestDrawing::gridAndCentreLine_data()
{
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("gridColour");
    // With the grid hidden, the grid's places keep the black background.
    QTest::newRow("grid shown") << true << Colours::Red;
    QTest::newRow("grid hidden") << false << Colours::Black;
}

void TestDrawing::gridAndCentreLine()
{
    QFETCH(bool, grid);
    QFETCH(int, gridColour);
    ImageSurface s({10 * Unit, 8 * Unit});
    // A single point gives no step to draw, so the probes see only the grid and the centre line.
    ListPoints points({{"A", 0.9, 0.2}});
    DrawSettings settings = settingsFor("A");
    settings.gridShown = grid;
    drawProfile(s, points, settings);
    // x = 3 is a vertical grid line and y = 6 a horizontal one.
    QCOMPARE(colourAt(s, 3, 1), gridColour);   // vertical line x = 3
    QCOMPARE(colourAt(s, 3.5, 6), gridColour); // horizontal line y = 6
    QVERIFY(!near(s, 3.5, 5, Colours::Green) && !near(s, 3.5, 5, Colours::Red));
    // The drawing's own centre line lies over the grid's red one.
    QCOMPARE(colourAt(s, 3.5, 4), Colours::DarkRed);
}

void TestDrawing::lineWidthAppliesToGrid()
{
    ImageSurface s({10 * Unit, 8 * Unit});
    // Counts dark red pixels in an 11-pixel column across the centre line y = 4; a width of 4 must
    // give exactly 4.
    s.setLineWidth(4);
    // No rows, so findProfile fails; the grid and centre line are still drawn.
    ListPoints points({});
    DrawSettings settings = settingsFor("A");
    settings.gridShown = true;
    drawProfile(s, points, settings);
    const QPoint p = pixelAt(3.5, 4);
    int width = 0;
    for (int y = p.y() - 5; y <= p.y() + 5; ++y)
        width += s.pixel(p.x(), y) == Colours::DarkRed ? 1 : 0;
    QCOMPARE(width, 4);
}

void TestDrawing::overlaidProfilesInTheirColours()
{
    // The colours tell the profiles apart on the black plot, from its red grid and marker.
    QSet<int> colours;
    // Every overlay colour must differ from the black background, the red grid and marker, and the
    // dark red centre line, and no two may be the same.
    for (const int c : Colours::Overlay) {
        QVERIFY(c != Colours::Black && c != Colours::Red && c != Colours::DarkRed);
        colours.insert(c);
    }
    QCOMPARE(colours.size(), Colours::OverlayCount);
    QCOMPARE(Colours::Overlay[0], Colours::Green);

    ImageSurface s({10 * Unit, 8 * Unit});
    // A lies above the chord line and B below it, so each can be probed at its own height.
    ListPoints points({{"A", 0.8, 0.05}, {"A", 0.6, 0.05}, {"B", 0.8, -0.05}, {"B", 0.6, -0.05}});
    drawProfile(s, points, settingsFor("A"));
    DrawSettings settings = settingsFor("B");
    settings.colour = Colours::Overlay[1];
    // The current profile among the overlaid ones is drawn once, as the current one.
    settings.overlaid = {{"A", {{0.8, 0.05}, {0.6, 0.05}}, Colours::Overlay[0]},
                         {"b ", {{0.8, 0.1}, {0.6, 0.1}}, Colours::Overlay[2]}};
    drawProfile(s, points, settings);
    QVERIFY(near(s, 7, 5.35, Colours::Overlay[0]));
    QVERIFY(near(s, 7, 2.65, Colours::Overlay[1]));
    QVERIFY(!near(s, 7, 6.7, Colours::Overlay[2]));
    QVERIFY(!near(s, 7, 2.65, Colours::Green));
    // Each drawing draws them all again: at another thickness value they all move.
    settings.thickness = 0;
    drawProfile(s, points, settings);
    QVERIFY(near(s, 7, 4.85, Colours::Overlay[0]));
    QVERIFY(!near(s, 7, 5.35, Colours::Overlay[0]));
    QVERIFY(near(s, 7, 3.15, Colours::Overlay[1]));
    // Without overlaid profiles the plot is cleared: only the current one is left.
    settings.overlaid.clear();
    drawProfile(s, points, settings);
    QVERIFY(!near(s, 7, 4.85, Colours::Overlay[0]) && !near(s, 7, 4.85, Colours::Red));
    QVERIFY(near(s, 7, 3.15, Colours::Overlay[1]));
}

void TestDrawing::startMarker()
{
    ImageSurface s({10 * Unit, 8 * Unit});
    // The first point (0.25, 0.05) lands at (2.5, 5.35); a circle of radius 0.1 around it has its
    // top at 5.45.
    ListPoints points({{"A", 0.25, 0.05}, {"A", 0.5, 0.05}});
    drawProfile(s, points, settingsFor("A"));
    // A circle of radius 0.1 around (2.5, 5.35); its top lies on an empty part of the plot.
    QVERIFY(near(s, 2.5, 5.45, Colours::Red));
    QVERIFY(!near(s, 2.5, 5.55, Colours::Green) && !near(s, 2.5, 5.55, Colours::Red));
}

void TestDrawing::printerNotReady()
{
    ImageSurface s({10 * Unit, 8 * Unit});
    ListPoints points({{"A", 0.25, 0.05}, {"A", 0.5, 0.05}});
    drawProfile(s, points, settingsFor("A"));
    // The screen drawing goes to its end, start marker included, whatever the printer: the
    // page is made apart from it (TemplatePrint).
    QVERIFY(near(s, 3.5, 5.35, Colours::Green));
    QVERIFY(near(s, 2.5, 5.45, Colours::Red));
}

void TestDrawing::failureStopsSilently()
{
    ImageSurface s({10 * Unit, 8 * Unit});
    ListPoints points({{"A", 0.9, 0.05}, {"A", 0.7, 0.05}, {"A", 0.3, 0.05}});
    // The third row throws: the first step, from 0.9 to 0.7, is drawn with its middle at 8, and
    // nothing after it. No exception reaches the test. No start marker is drawn around the first
    // point (9, 5.35), whose top would be at 5.45.
    points.failAt = 2;
    drawProfile(s, points, settingsFor("A"));
    QVERIFY(near(s, 8, 5.35, Colours::Green));
    QVERIFY(!near(s, 5, 5.35, Colours::Green) && !near(s, 5, 5.35, Colours::Red));
    QVERIFY(!near(s, 9, 5.45, Colours::Green) && !near(s, 9, 5.45, Colours::Red)); // no start marker
}

void TestDrawing::profileWithoutPoints()
{
    ImageSurface s({10 * Unit, 8 * Unit});
    // The list holds only B, and A is asked for: the centre line is still drawn, but there is no
    // outline and no marker.
    ListPoints points({{"B", 0.5, 0.05}});
    drawProfile(s, points, settingsFor("A"));
    QCOMPARE(colourAt(s, 5, 4), Colours::DarkRed);
    QVERIFY(!near(s, 5, 5.35, Colours::Green) && !near(s, 5, 5.35, Colours::Red));
    QVERIFY(!near(s, 5, 5.45, Colours::Green) && !near(s, 5, 5.45, Colours::Red));
}

// Creates the QApplication object that drawing on the surface may need.
QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
