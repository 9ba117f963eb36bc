#include "MainWindowFixture.h"
#include "AirfoilGeometry.h"
#include "Colours.h"
#include "ImageSurface.h"
#include "PageReader.h"
#include "PixelCount.h"
#include "PlotWidget.h"
#include "PrinterPage.h"
#include "ScriptedPrinters.h"
#include "TemplatePrint.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <stdexcept>

namespace {

const QString NotConnected = QStringLiteral("Imprimante non connectée");

// The printer's failures, told to the user as the main window tells them.
std::function<void(const QString&)> toUser(UserDialogs& dialogs)
{
    return [&dialogs](const QString& text) { dialogs.message(text, QString(), UserDialogs::Icon::None); };
}

// "A=1,B=x": printer A answers with orientation 1, B cannot be read.
QList<ScriptedPrinters::Printer> printersFrom(const QString& description)
{
    QList<ScriptedPrinters::Printer> list;
    for (const QString& item : description.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('='));
        ScriptedPrinters::Printer p;
        p.name = parts[0];
        p.answers = parts[1] != QLatin1String("x");
        p.orientation = p.answers ? parts[1].toInt() : 0;
        list.append(p);
    }
    return list;
}

// Points of the collection in stored order; reading row failAt throws, as a lost database does.
class ListPoints : public ProfilePoints
{
public:
    ListPoints(const QString& name, const QVector<QPointF>& points) : m_name(name), m_points(points) {}
    int failAt = -1;

    bool findProfile(const QString&) override
    {
        m_at = 0;
        return !m_points.isEmpty();
    }
    bool atEnd() const override { return m_at >= m_points.size(); }
    QString name() const override { return m_name; }
    double x() const override { return row().x(); }
    double y() const override { return row().y(); }
    void next() override { ++m_at; }

private:
    const QPointF& row() const
    {
        if (m_at == failAt)
            throw std::runtime_error("lost");
        return m_points.at(m_at);
    }
    QString m_name;
    QVector<QPointF> m_points;
    int m_at = 0;
};

// A main window on a collection with one profile, printing on scripted printers.
struct Fixture : MainWindowFixture
{
    ScriptedPrinters printers;

    explicit Fixture(const QString& printerSpec)
    {
        printers.printers = printersFrom(printerSpec);
        collection.addProfile(QStringLiteral("NACA 2412"), AirfoilGeometry::naca(QStringLiteral("2412")),
                              {{"Epaisseur", 12.0}});
        collection.enter();
        open(&printers);
    }
};

int countRed(const QImage& image)
{
    return countPixels(image, Colours::Red);
}

} // namespace

class TestTemplatePrint : public QObject
{
    Q_OBJECT

private slots:
    void searchOrder_data();
    void searchOrder();
    void uprightAndAcross_data();
    void uprightAndAcross();
    void acrossTheChordAtTheChordsScale();
    void noPrinterAtAll();
    void chordNotANumber();
    void paperPenLift();
    void failureAfterSetUpDropsThePage();
    void refusedPageIsSaid();
};

void TestTemplatePrint::searchOrder_data()
{
    QTest::addColumn<QString>("printers");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<bool>("ready");
    QTest::newRow("first answers upright") << "A=1,B=2"
                                           << "A" << QStringList{"A", "A"} << true;
    QTest::newRow("first answers across") << "A=2,B=1"
                                          << "A" << QStringList{"A", "A"} << true;
    QTest::newRow("unusable skipped") << "A=0,B=3,C=2"
                                      << "C" << QStringList{"A", "A", "B", "B", "C", "C"} << true;
    // Reading fails at once: the printer is taken, the user told, nothing printed.
    QTest::newRow("unreadable taken") << "A=x,B=1"
                                      << "A" << QStringList{"A"} << false;
    QTest::newRow("unusable, then unreadable") << "A=5,B=x,C=1"
                                               << "B" << QStringList{"A", "A", "B"} << false;
    QTest::newRow("none usable") << "A=0,B=4"
                                 << "" << QStringList{"A", "A", "B", "B"} << false;
    QTest::newRow("no printer") << ""
                                << "" << QStringList{} << false;
}

void TestTemplatePrint::searchOrder()
{
    QFETCH(QString, printers);
    QFETCH(QString, current);
    QFETCH(QStringList, reads);
    QFETCH(bool, ready);
    ScriptedPrinters scripted;
    scripted.printers = printersFrom(printers);
    ScriptedDialogs dialogs;
    TemplatePrint job(scripted, [] { return TemplateOptions(); }, toUser(dialogs));
    job.drawingBegins();
    QCOMPARE(job.setUp(20, 27), ready);
    QCOMPARE(scripted.current, current);
    QCOMPARE(scripted.reads, reads);
    QCOMPARE(dialogs.messages(), ready ? QStringList() : QStringList{NotConnected});
    QCOMPARE(job.printerFailed(), !ready);
    QCOMPARE(scripted.discarded, 0);
}

void TestTemplatePrint::uprightAndAcross_data()
{
    QTest::addColumn<bool>("upright");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<double>("paperHeight");
    QTest::addColumn<double>("x0");
    QTest::newRow("upright") << true << 1 << 19.675 << 29.7 << (10 - 200 / 19.675) / 2;
    QTest::newRow("across") << false << 2 << 28.375 << 21.0 << (10 - 200 / 28.375) / 2;
}

void TestTemplatePrint::uprightAndAcross()
{
    QFETCH(bool, upright);
    QFETCH(int, orientation);
    QFETCH(double, paperWidth);
    QFETCH(double, paperHeight);
    QFETCH(double, x0);
    ScriptedPrinters scripted;
    scripted.printers = printersFrom(QStringLiteral("P=1"));
    ScriptedDialogs dialogs;
    TemplateOptions options;
    options.upright = upright;
    TemplatePrint job(scripted, [&] { return options; }, toUser(dialogs));
    QVERIFY(job.setUp(20, 27));
    QCOMPARE(scripted.orientationsSet, QList<int>{orientation});
    QCOMPARE(job.paperWidth(), paperWidth);
    QCOMPARE(job.paperHeight(), paperHeight);
    QVERIFY(std::abs(job.leadingEdge() - x0) < 1e-12);

    PrinterPage& page = scripted.page();
    QCOMPARE(page.orientation(), orientation);
    QCOMPARE(page.paperSize(), QSizeF(paperWidth, paperHeight));
    QCOMPARE(page.font().family(), QStringLiteral("Arial"));
    QCOMPARE(page.lineWidth(), 4);
    QCOMPARE(page.lineStyle(), 0);
    // The set-up leaves the pen on the leading edge, on the chord line.
    QVERIFY(std::abs(page.currentX() - x0) < 1e-6);
    QCOMPARE(page.currentY(), 4.0);
    // The trailing edge lies 20 cm from the leading edge, on the sheet.
    const double dotsPerCm = 254 / 2.54;
    const QPointF le = page.toDevice(job.paperPlace(0, 0).x(), 4);
    const QPointF te = page.toDevice(job.paperPlace(1, 0).x(), 4);
    QVERIFY2(std::abs(te.x() - le.x() + 20 * dotsPerCm) < 0.01, qPrintable(QString::number(te.x() - le.x())));
    QVERIFY(std::abs(job.paperPlace(1, 0).x() - (10 - x0)) < 1e-12);
    // Mid-chord lies on the middle of the page.
    QCOMPARE(job.paperPlace(0.5, 0).x(), 5.0);
    QVERIFY(std::abs(page.toDevice(5, 4).x() - page.sheetSizeMm().width() / 2 * 10) < 0.01);
    QVERIFY(dialogs.shown.isEmpty());
}

// With a 20 cm chord, 6 % of the chord is 12 mm above the chord line whatever the thickness
// value on the screen.
void TestTemplatePrint::acrossTheChordAtTheChordsScale()
{
    ScriptedPrinters scripted;
    scripted.printers = printersFrom(QStringLiteral("P=1"));
    ScriptedDialogs dialogs;
    TemplatePrint job(scripted, [] { return TemplateOptions(); }, toUser(dialogs));
    for (double K : {27.0, 17.0, 45.0}) {
        QVERIFY(job.setUp(20, K));
        const QPointF p = job.paperPlace(0.5, 0.06);
        QCOMPARE(p.x(), 5.0);
        QVERIFY(std::abs(p.y() - (4 + 0.06 * 20 * 8 / 21)) < 1e-12);
        PrinterPage& page = scripted.page();
        const double dots = page.toDevice(5, 4).y() - page.toDevice(p.x(), p.y()).y();
        QVERIFY2(std::abs(dots - 120) < 0.01, qPrintable(QString::number(dots)));
    }
}

void TestTemplatePrint::noPrinterAtAll()
{
    Fixture f(QString{});
    Profils& w = *f.window;
    w.DrawProfile(0);
    const QImage screenOnly = control<PlotWidget>(w, "Frame1")->picture();
    QVERIFY(countRed(screenOnly) > 5); // the start marker, on the trailing edge

    control<QToolButton>(w, "Command2")->click();
    QCOMPARE(f.dialogs.messages(), QStringList{NotConnected});
    QCOMPARE(f.dialogs.shown.first().title, QString());
    QCOMPARE(control<PlotWidget>(w, "Frame1")->picture(), screenOnly);

    control<QAction>(w, "IM_PRINT")->trigger();
    QCOMPARE(f.dialogs.messages(), (QStringList{NotConnected, NotConnected}));
    QCOMPARE(control<PlotWidget>(w, "Frame1")->picture(), screenOnly);
    QVERIFY(f.printers.sent.isEmpty());
}

void TestTemplatePrint::chordNotANumber()
{
    Fixture f(QStringLiteral("P=1"));
    Profils& w = *f.window;
    control<QLineEdit>(w, "Text2")->setText(QStringLiteral("vingt"));
    control<QRadioButton>(w, "Option5")->setChecked(true);
    control<QToolButton>(w, "Command2")->click();
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.printers.sent.size(), 1);

    const QImage sheet = PageReader::raster(f.printers.sent.first(), 254);
    QVERIFY(std::abs(sheet.width() - 2970) <= 1 && std::abs(sheet.height() - 2100) <= 1);
    int green = 0;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (PageReader::isGreen(sheet.pixel(x, y))) {
                ++green;
                QVERIFY2(std::abs(x - 1485) <= 3,
                         qPrintable(QStringLiteral("green at %1, %2").arg(x).arg(y)));
            }
        }
    }
    QVERIFY(green > 200); // the eleven ticks on the one line: 4 cm, two thirds of it dashes
    QCOMPARE(PageReader::textLine(f.printers.sent.first(), QStringLiteral("Corde"), 16),
             QStringLiteral("Corde :  0 mm"));
    QVERIFY(PageReader::text(f.printers.sent.first()).contains(QStringLiteral("NACA 2412")));
}

// An outline stored as two runs from the leading edge: the jump back from the trailing edge is
// not drawn on paper.
void TestTemplatePrint::paperPenLift()
{
    const QVector<QPointF> runs = {{0, 0}, {0.25, 0.05},  {0.5, 0.05},  {1, 0},
                                   {0, 0}, {0.25, -0.05}, {0.5, -0.05}, {1, 0}};
    ScriptedPrinters scripted;
    scripted.printers = printersFrom(QStringLiteral("P=1"));
    ScriptedDialogs dialogs;
    TemplatePrint job(scripted, [] { return TemplateOptions(); }, toUser(dialogs));
    ListPoints points(QStringLiteral("R"), runs);
    ImageSurface screen({500, 400});
    DrawSettings settings;
    settings.listText = QStringLiteral("R");
    settings.chord = 20;
    int print = 1;
    drawProfile(screen, points, settings, print, &job);
    QCOMPARE(print, 1);
    QCOMPARE(scripted.sent.size(), 1);

    const QImage sheet = PageReader::raster(scripted.sent.first(), 254);
    // The chord line lies on y = 4, 105 mm from the top; the ticks stand every 20 mm from the
    // leading edge at 1485 + 1000 pixels. Near its ends the outline itself meets the chord line.
    const int chordRow = 1050;
    int greenOnChord = 0;
    for (int x = 1485 - 1000 + 100; x < 1485 + 1000 - 100; ++x) {
        const int fromLeadingEdge = 1485 + 1000 - x;
        if (std::abs(fromLeadingEdge % 200) < 10 || std::abs(fromLeadingEdge % 200 - 200) < 10)
            continue;
        for (int y = chordRow - 3; y <= chordRow + 3; ++y)
            greenOnChord += PageReader::isGreen(sheet.pixel(x, y)) ? 1 : 0;
    }
    QCOMPARE(greenOnChord, 0);
    // Both surfaces are there: 10 mm above and below the chord line at a quarter of the chord.
    const int quarter = 1485 + 1000 - 500;
    bool upper = false, lower = false;
    for (int dy = -3; dy <= 3; ++dy) {
        upper = upper || PageReader::isGreen(sheet.pixel(quarter, chordRow - 100 + dy));
        lower = lower || PageReader::isGreen(sheet.pixel(quarter, chordRow + 100 + dy));
    }
    QVERIFY(upper);
    QVERIFY(lower);
}

void TestTemplatePrint::failureAfterSetUpDropsThePage()
{
    ScriptedPrinters scripted;
    scripted.printers = printersFrom(QStringLiteral("P=1"));
    ScriptedDialogs dialogs;
    TemplatePrint job(scripted, [] { return TemplateOptions(); }, toUser(dialogs));
    ListPoints points(QStringLiteral("D"), diamond());
    points.failAt = 4;
    ImageSurface screen({500, 400});
    DrawSettings settings;
    settings.listText = QStringLiteral("D");
    settings.chord = 20;
    int print = 1;
    drawProfile(screen, points, settings, print, &job);
    QCOMPARE(dialogs.messages(), QStringList{NotConnected});
    QVERIFY(scripted.sent.isEmpty());
    QCOMPARE(scripted.discarded, 1);
    QVERIFY(job.printerFailed());

    // The next drawing clears the flag.
    points.failAt = -1;
    print = 0;
    drawProfile(screen, points, settings, print, &job);
    QVERIFY(!job.printerFailed());
    QCOMPARE(dialogs.messages().size(), 1);
}

void TestTemplatePrint::refusedPageIsSaid()
{
    Fixture f(QStringLiteral("P=2"));
    f.printers.refuseEnd = true;
    control<QToolButton>(*f.window, "Command2")->click();
    QCOMPARE(f.dialogs.messages(), QStringList{NotConnected});
    QVERIFY(f.printers.sent.isEmpty());
    QCOMPARE(f.printers.discarded, 1);
}

QTEST_MAIN(TestTemplatePrint)
#include "tst_templateprint.moc"
