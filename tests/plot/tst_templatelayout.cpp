#include "AirfoilGeometry.h"
#include "Colours.h"
#include "TemplateCanvas.h"
#include "TemplateLayout.h"

#include <QtTest>
#include <cmath>

namespace {

// Records what a layout draws.
class RecordingCanvas : public TemplateCanvas
{
public:
    struct Path
    {
        Layer layer;
        QVector<QPointF> points;
        bool closed;
        Pen pen;
    };
    struct Text
    {
        Layer layer;
        QPointF topLeft;
        QString text;
        double points;
        bool bold;
    };
    QList<Path> paths;
    QList<Text> texts;
    QList<QRectF> clips;

    void path(Layer layer, const QVector<QPointF>& points, bool closed, const Pen& pen) override
    {
        paths.append({layer, points, closed, pen});
    }
    void text(Layer layer, const QPointF& topLeft, const QString& text, double points, bool bold) override
    {
        texts.append({layer, topLeft, text, points, bold});
    }
    void clip(const QRectF& rect) override { clips.append(rect); }

    QList<Path> on(Layer layer) const
    {
        QList<Path> found;
        for (const Path& p : paths) {
            if (p.layer == layer)
                found.append(p);
        }
        return found;
    }
    const Text* find(const QString& text) const
    {
        for (const Text& t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }
};

RibTemplate naca2412(double chordMm, bool base = false)
{
    RibTemplate rib;
    rib.name = QStringLiteral("NACA 2412");
    rib.points = AirfoilGeometry::naca(QStringLiteral("2412"));
    rib.chordMm = chordMm;
    rib.base = base;
    return rib;
}

bool close(const QPointF& a, const QPointF& b, double within = 1e-9)
{
    return std::abs(a.x() - b.x()) <= within && std::abs(a.y() - b.y()) <= within;
}

} // namespace

class TestTemplateLayout : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void pages_data();
    void pages();
    void onePageAsAlways();
    void pagesOverlapAndCross();
    void wholeInOnePiece();
    void widthsInMillimetres();
};

void TestTemplateLayout::refused_data()
{
    QTest::addColumn<double>("chord");
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QString>("message");
    const QVector<QPointF> points = AirfoilGeometry::naca(QStringLiteral("0012"));
    QTest::newRow("zero") << 0.0 << points
                          << "Corde refusée : 0 mm. La corde doit être un nombre plus grand que 0.";
    QTest::newRow("negative") << -50.0 << points
                              << "Corde refusée : -50 mm. La corde doit être un nombre plus grand que 0.";
    QTest::newRow("not a number") << std::nan("") << points
                                  << "Corde refusée : nan mm. La corde doit être un nombre plus grand que 0.";
    QTest::newRow("over 5 m") << 5000.5 << points
                              << "Corde refusée : 5000.5 mm. Le gabarit va jusqu'à 5 m (5000 mm).";
    QTest::newRow("no points") << 200.0 << QVector<QPointF>{}
                               << "Le profil « P » n'a pas de points : pas de gabarit.";
    QTest::newRow("points in percent")
        << 200.0 << QVector<QPointF>{{100, 0}, {50, 6}, {0, 0}, {50, -4}, {100, 0}}
        << "Le profil « P » n'a pas ses points en fractions de la corde : son gabarit ferait plus de deux "
           "fois "
           "la corde.";
}

void TestTemplateLayout::refused()
{
    QFETCH(double, chord);
    QFETCH(QVector<QPointF>, points);
    QFETCH(QString, message);
    RibTemplate rib;
    rib.name = QStringLiteral(" P ");
    rib.points = points;
    rib.chordMm = chord;
    try {
        TemplateLayout layout(rib, Paper::A4, false);
        QFAIL("not refused");
    } catch (const TemplateError& e) {
        QCOMPARE(e.message(), message);
    }
}

void TestTemplateLayout::pages_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("upright");
    QTest::addColumn<double>("chord");
    QTest::addColumn<bool>("base");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // A sheet less 5 mm at each edge takes the outline, the base and the graduation.
    QTest::newRow("A4 across, 200 mm") << "A4" << false << 200.0 << false << 1 << 1;
    QTest::newRow("A4 upright, 200 mm, 5 mm from the edges") << "A4" << true << 200.0 << false << 1 << 1;
    QTest::newRow("A4 upright, 200 mm with its base") << "A4" << true << 200.0 << true << 2 << 1;
    QTest::newRow("A4 across, 287 mm") << "A4" << false << 287.0 << false << 1 << 1;
    QTest::newRow("A4 across, 300 mm") << "A4" << false << 300.0 << false << 2 << 1;
    QTest::newRow("A4 across, 600 mm") << "A4" << false << 600.0 << false << 3 << 1;
    QTest::newRow("A3 across, 600 mm") << "a3" << false << 600.0 << false << 2 << 1;
    QTest::newRow("Letter across, 600 mm") << "Letter" << false << 600.0 << false << 3 << 1;
    QTest::newRow("A4 upright, 5 m") << "A4" << true << 5000.0 << false << 27 << 3;
}

void TestTemplateLayout::pages()
{
    QFETCH(QString, paper);
    QFETCH(bool, upright);
    QFETCH(double, chord);
    QFETCH(bool, base);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const std::optional<Paper> named = TemplateLayout::paperNamed(paper);
    QVERIFY(named);
    const TemplateLayout layout(naca2412(chord, base), *named, upright);
    QCOMPARE(layout.columns(), columns);
    QCOMPARE(layout.rows(), rows);
    QCOMPARE(layout.pageCount(), columns * rows);
    // Every page holds its part of the template within its printable area.
    const QRectF extent = layout.wholeExtent();
    const QRectF first = layout.pageArea(0);
    QVERIFY(first.contains(layout.onPage(0, extent.topLeft())) || layout.pageCount() == 1);
    const int last = layout.pageCount() - 1;
    QVERIFY(layout.pageArea(last).contains(layout.onPage(last, extent.bottomRight())) ||
            layout.pageCount() == 1);
}

// On one sheet: mid-chord in the middle of the sheet, the chord line half-way down, the name and
// the chord at the left of the printable width, a quarter and a sixth of the height from the
// bottom; no page number, no crosses, nothing cut.
void TestTemplateLayout::onePageAsAlways()
{
    const TemplateLayout layout(naca2412(200), Paper::A4, false);
    QCOMPARE(layout.sheetMm(), QSizeF(297, 210));
    RecordingCanvas canvas;
    layout.drawPage(0, canvas);
    QVERIFY(canvas.clips.isEmpty());
    const QList<RecordingCanvas::Path> outline = canvas.on(TemplateCanvas::Layer::Outline);
    QCOMPARE(outline.size(), 1);
    QVERIFY(outline.first().closed);
    // The leading edge on the right, 100 mm from the middle; the upper surface above.
    double right = 0;
    for (const QPointF& p : outline.first().points)
        right = std::max(right, p.x());
    QVERIFY(std::abs(right - 248.5) < 1e-9);
    QVERIFY(close(layout.onPage(0, layout.place(1, 0)), {48.5, 105}));
    QVERIFY(close(layout.onPage(0, layout.place(0.5, 0.06)), {148.5, 93}));

    const auto* name = canvas.find(QStringLiteral("NACA 2412"));
    QVERIFY(name);
    QVERIFY(close(name->topLeft, {6.625, 157.5}));
    QCOMPARE(name->points, 32.0);
    const auto* chord = canvas.find(QStringLiteral("Corde :  200 mm"));
    QVERIFY(chord);
    QVERIFY(close(chord->topLeft, {6.625, 175}));
    QCOMPARE(chord->points, 16.0);
    // The graduation: 10 at the leading edge, 0 at the trailing edge, 0.2 of a tenth of the
    // printable width to the left of each tick, at its lower end.
    const auto* ten = canvas.find(QStringLiteral("10"));
    QVERIFY(ten && ten->bold);
    QVERIFY(close(ten->topLeft, {248.5 - 0.02 * 283.75, 105 + 20 - 200 * layout.rib().points.last().y()}));
    QVERIFY(!canvas.find(QStringLiteral("page 1 / 1")));
}

// Over several pages the same point of the template lies on two pages by the overlap; the
// crosses stand in the overlaps; each page says which it is.
void TestTemplateLayout::pagesOverlapAndCross()
{
    const TemplateLayout layout(naca2412(600), Paper::A4, false);
    QCOMPARE(layout.pageCount(), 3);
    const QPointF p = layout.place(0.6, 0);
    QVERIFY(close(layout.onPage(0, p) - layout.onPage(1, p), {287 - 10, 0}));
    QVERIFY(close(layout.onPage(1, p) - layout.onPage(2, p), {287 - 10, 0}));
    for (int page = 0; page < 3; ++page) {
        RecordingCanvas canvas;
        layout.drawPage(page, canvas);
        QCOMPARE(canvas.clips, (QList<QRectF>{QRectF(5, 5, 287, 200), QRectF()}));
        QVERIFY(canvas.find(QStringLiteral("page %1 / 3").arg(page + 1)));
        QCOMPARE(canvas.on(TemplateCanvas::Layer::Outline).size(), 1);
        // Two crosses in each of the two overlaps, of two strokes each.
        int crossStrokes = 0;
        for (const RecordingCanvas::Path& path : canvas.on(TemplateCanvas::Layer::Marks)) {
            if (path.pen.colour == Colours::Black && !path.pen.dashed &&
                QLineF(path.points.first(), path.points.last()).length() == 8) {
                ++crossStrokes;
                const double x =
                    path.points.first().x() + (path.points.first().y() == path.points.last().y() ? 4 : 0);
                // On the sheet: the middle of the overlap at the right edge (10 mm wide from
                // 292 mm) or at the left edge (from 5 mm).
                QVERIFY2(std::abs(x - 287) < 1e-9 || std::abs(x - 10) < 1e-9 || x < 0 || x > 297,
                         qPrintable(QString::number(x)));
            }
        }
        QCOMPARE(crossStrokes, 8);
    }
}

void TestTemplateLayout::wholeInOnePiece()
{
    RibTemplate rib = naca2412(200);
    rib.base = true;
    const TemplateLayout layout(rib, Paper::A4, false);
    RecordingCanvas canvas;
    layout.drawWhole(canvas);
    QVERIFY(canvas.clips.isEmpty());
    const QList<RecordingCanvas::Path> outline = canvas.on(TemplateCanvas::Layer::Outline);
    QCOMPARE(outline.size(), 1);
    QVERIFY(outline.first().closed);
    // Selig order with an open trailing edge: the outline is the stored points, closed across
    // the trailing edge.
    QCOMPARE(outline.first().points.size(), rib.points.size());
    for (int i = 0; i < outline.first().points.size(); ++i)
        QVERIFY(close(outline.first().points[i], {200 * (1 - rib.points[i].x()), -200 * rib.points[i].y()},
                      1e-9));
    QVERIFY(canvas.find(QStringLiteral("NACA 2412"))->layer == TemplateCanvas::Layer::Text);
    QVERIFY(canvas.find(QStringLiteral("Corde :  200 mm"))->layer == TemplateCanvas::Layer::Text);
    QVERIFY(canvas.find(QStringLiteral("5"))->layer == TemplateCanvas::Layer::Marks);
    // The base: 10 mm beyond each end, 20 mm under the chord line.
    bool base = false;
    for (const RecordingCanvas::Path& p : canvas.on(TemplateCanvas::Layer::Marks))
        base =
            base || (p.closed && p.points.contains(QPointF(-10, 20)) && p.points.contains(QPointF(210, 20)));
    QVERIFY(base);
    for (const RecordingCanvas::Path& p : canvas.paths) {
        for (const QPointF& q : p.points)
            QVERIFY(layout.wholeExtent().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(q));
    }
}

void TestTemplateLayout::widthsInMillimetres()
{
    RibTemplate rib = naca2412(200);
    rib.outlineMm = 0.6;
    const TemplateLayout layout(rib, Paper::A4, true);
    RecordingCanvas canvas;
    layout.drawPage(0, canvas);
    for (const RecordingCanvas::Path& p : canvas.paths)
        QCOMPARE(p.pen.widthMm, p.layer == TemplateCanvas::Layer::Outline ? 0.6 : 0.2);
}

QTEST_MAIN(TestTemplateLayout)
#include "tst_templatelayout.moc"
