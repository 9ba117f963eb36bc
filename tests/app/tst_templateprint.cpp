#include "MainWindowFixture.h"
#include "TemplatePreview.h"
#include "AirfoilGeometry.h"
#include "Colours.h"
#include "CurrentProfile.h"
#include "ImageSurface.h"
#include "PageReader.h"
#include "PixelCount.h"
#include "PlotWidget.h"
#include "PrinterPage.h"
#include "ScriptedPrinters.h"
#include "TemplatePrint.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QLabel>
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
    void previewThenPrint_data();
    void previewThenPrint();
    void searchOrder_data();
    void searchOrder();
    void uprightAndAcross_data();
    void uprightAndAcross();
    void widthsInMillimetres_data();
    void widthsInMillimetres();
    void longChordOnSeveralSheets();
    void profileWithoutPoints();
    void noPrinterAtAll();
    void chordText_data();
    void chordText();
    void paperPenLift();
    void printPassesEachPoint();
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
    QCOMPARE(job.setUp(20), ready);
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
    QTest::addColumn<QSizeF>("pagePoints");
    QTest::newRow("upright") << true << 1 << QSizeF(595, 842);
    QTest::newRow("across") << false << 2 << QSizeF(842, 595);
}

// The printer gets the orientation, and the page comes out that way: the chord 200 mm long,
// mid-chord in the middle of the sheet, whatever the thickness value on the screen.
void TestTemplatePrint::uprightAndAcross()
{
    QFETCH(bool, upright);
    QFETCH(int, orientation);
    QFETCH(QSizeF, pagePoints);
    ScriptedPrinters scripted;
    scripted.printers = printersFrom(QStringLiteral("P=1"));
    ScriptedDialogs dialogs;
    TemplateOptions options;
    options.upright = upright;
    TemplatePrint job(scripted, [&] { return options; }, toUser(dialogs));
    job.print(QStringLiteral("D"), [] { return diamond(0.1); }, 20);
    QVERIFY(job.documentSent());
    QCOMPARE(scripted.orientationsSet, QList<int>{orientation});
    QCOMPARE(scripted.page().orientation(), orientation);
    QCOMPARE(job.printerName(), QStringLiteral("P"));
    QCOMPARE(job.points(), diamond(0.1));
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(scripted.sent.size(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(scripted.sent.first());
    file.close();
    QCOMPARE(PageReader::pageSize(path), pagePoints);
    const QImage sheet = PageReader::raster(path, 254);
    QRect green;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (PageReader::isGreen(sheet.pixel(x, y)))
                green = green.united(QRect(x, y, 1, 1));
        }
    }
    const double chord = (green.width() - 1) / 10.0 - TemplateLayout::OutlineMm;
    QVERIFY2(std::abs(chord - 200) <= 0.2, qPrintable(QString::number(chord)));
    QVERIFY(std::abs(green.center().x() - sheet.width() / 2.0) <= 2);
}

void TestTemplatePrint::widthsInMillimetres_data()
{
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<int>("lineWidth"); // the screen's, set with the width buttons
    QTest::addColumn<double>("outlineMm");
    QTest::newRow("254 dpi") << 254 << 1 << 0.3;
    QTest::newRow("600 dpi") << 600 << 1 << 0.3;
    QTest::newRow("1200 dpi") << 1200 << 1 << 0.3;
    QTest::newRow("1200 dpi, line width 2") << 1200 << 2 << 0.6;
}

// The outline is 0.3 mm wide on paper whatever the printer's resolution, and the width buttons
// scale it; the template stays at true scale: 200 mm along the chord, the thickness at a quarter
// of the chord that of the section.
void TestTemplatePrint::widthsInMillimetres()
{
    QFETCH(int, dotsPerInch);
    QFETCH(int, lineWidth);
    QFETCH(double, outlineMm);
    Fixture f(QStringLiteral("P=2"));
    f.printers.dotsPerInch = dotsPerInch;
    Profils& w = *f.window;
    for (int i = 1; i < lineWidth; ++i)
        control<QPushButton>(w, "Command5")->click();
    control<QLineEdit>(w, "Text2")->setText(QStringLiteral("20"));
    control<QToolButton>(w, "Command2")->click();
    QCOMPARE(f.printers.sent.size(), 1);
    const QImage sheet = PageReader::raster(f.printers.sent.first(), 254);

    // At 45 % of the chord (158.5 mm from the left edge) the upper surface runs nearly level.
    int stroke = 0;
    for (int y = 700; y < 1050; ++y)
        stroke += PageReader::isGreen(sheet.pixel(1585, y)) ? 1 : 0;
    QVERIFY2(std::abs(stroke - outlineMm * 10) <= 1, qPrintable(QString::number(stroke)));

    int left = sheet.width(), right = -1;
    QVector<int> quarter; // the green rows at 25 % of the chord, 198.5 mm from the left edge
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (PageReader::isGreen(sheet.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (PageReader::isGreen(sheet.pixel(1985, y)))
            quarter.append(y);
    }
    const QVector<QPointF> section = AirfoilGeometry::naca(QStringLiteral("2412"));
    const double chord = (right - left) / 10.0 - outlineMm;
    QVERIFY2(std::abs(chord - 200) <= 0.2, qPrintable(QString::number(chord)));
    // The upper and lower strokes, each outlineMm wide: their middles.
    QVERIFY(!quarter.isEmpty());
    const double thickness = (quarter.last() - quarter.first()) / 10.0 - outlineMm;
    const int nose = AirfoilGeometry::leadingEdge(section);
    const auto yAt = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const QPointF a = section[i], b = section[i + 1];
            if ((a.x() - 0.25) * (b.x() - 0.25) <= 0 && a.x() != b.x())
                return a.y() + (b.y() - a.y()) * (0.25 - a.x()) / (b.x() - a.x());
        }
        return 0.0;
    };
    const double truth = 200 * (yAt(0, nose) - yAt(nose, int(section.size()) - 1));
    QVERIFY2(std::abs(thickness - truth) <= 0.2,
             qPrintable(QStringLiteral("%1 for %2").arg(thickness).arg(truth)));
}

// 60 cm across an A4 sheet: three pages in one document, each saying which it is.
void TestTemplatePrint::longChordOnSeveralSheets()
{
    Fixture f(QStringLiteral("P=2"));
    control<QLineEdit>(*f.window, "Text2")->setText(QStringLiteral("60"));
    control<QToolButton>(*f.window, "Command2")->click();
    QVERIFY(f.dialogs.messages().isEmpty());
    QCOMPARE(f.printers.sent.size(), 1);
    const QString text = PageReader::text(f.printers.sent.first());
    for (int k = 1; k <= 3; ++k)
        QVERIFY2(text.contains(QStringLiteral("page %1 / 3").arg(k)), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("page 4")));
}

// A profile without points prints nothing and says why.
void TestTemplatePrint::profileWithoutPoints()
{
    Fixture f(QStringLiteral("P=2"));
    f.pick(QStringLiteral("Vide"));
    control<QToolButton>(*f.window, "Command2")->click();
    QCOMPARE(f.dialogs.messages(),
             QStringList{QStringLiteral("Le profil « Vide » n'a pas de points : pas de gabarit.")});
    QVERIFY(f.printers.sent.isEmpty());
}

void TestTemplatePrint::noPrinterAtAll()
{
    Fixture f(QString{});
    Profils& w = *f.window;
    w.currentProfile().draw();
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

// The chord is read in the system's number format and with a point or a comma; anything that
// is not a chord the template can have prints nothing and says so, naming the box.
void TestTemplatePrint::chordText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed"); // the chord line of the page; empty: nothing sent

    QTest::newRow("comma") << "12,5" << "Corde :  125 mm";
    QTest::newRow("point") << "12.5" << "Corde :  125 mm";
    QTest::newRow("blanks around") << " 20 " << "Corde :  200 mm";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not a number") << "abc" << "";
    QTest::newRow("leading number") << "12abc" << "";
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("negative") << "-5" << "";
    QTest::newRow("too long") << "1e9" << "";
    QTest::newRow("just over 5 m") << "500,1" << "";
}

void TestTemplatePrint::chordText()
{
    QFETCH(QString, text);
    QFETCH(QString, printed);
    Fixture f(QStringLiteral("P=1"));
    Profils& w = *f.window;
    control<QLineEdit>(w, "Text2")->setText(text);
    control<QToolButton>(w, "Command2")->click();
    if (printed.isEmpty()) {
        QVERIFY(f.printers.sent.isEmpty());
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("Emplanture : « %1 » n'est pas une corde que le gabarit peut avoir.\n"
                                            "Tapez la corde en centimètres, un nombre plus grand que 0 et au plus "
                                            "500 (par exemple 12,5).\nRien n'a été imprimé.")
                                 .arg(text)});
        QCOMPARE(f.dialogs.shown.first().title, QString("Imprimer"));
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
        return;
    }
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.printers.sent.size(), 1);
    QCOMPARE(PageReader::textLine(f.printers.sent.first(), QStringLiteral("Corde"), 16), printed);
    // A line of the window, not a box, says where the page went.
    QCOMPARE(w.statusBar()->currentMessage(),
             QStringLiteral("Gabarit de NACA 2412 envoyé à l'imprimante P : corde %1 mm.")
                 .arg(printed.section(QLatin1Char(' '), 3, 3)));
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
    job.print(QStringLiteral("R"), [&runs] { return runs; }, 20);
    QVERIFY(job.documentSent());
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

// Each point of the profile, in stored order, reaches the page at the chord given.
void TestTemplatePrint::printPassesEachPoint()
{
    ScriptedPrinters scripted;
    scripted.printers = printersFrom(QStringLiteral("P=1"));
    ScriptedDialogs dialogs;
    TemplatePrint job(scripted, [] { return TemplateOptions(); }, toUser(dialogs));
    const QVector<QPointF> outline = {{1, 0}, {0, 0}, {1, 0.05}};
    job.print(QStringLiteral("a"), [&outline] { return outline; }, 25);
    QCOMPARE(job.points(), outline);
    QCOMPARE(scripted.sent.size(), 1);
    QCOMPARE(PageReader::textLine(scripted.sent.first(), QStringLiteral("Corde"), 16), QStringLiteral("Corde :  250 mm"));
    QVERIFY(dialogs.shown.isEmpty());
}

void TestTemplatePrint::failureAfterSetUpDropsThePage()
{
    ScriptedPrinters scripted;
    scripted.printers = printersFrom(QStringLiteral("P=1"));
    ScriptedDialogs dialogs;
    TemplatePrint job(scripted, [] { return TemplateOptions(); }, toUser(dialogs));
    // The points cannot be read, as when the collection is lost after the printer is found.
    job.print(QStringLiteral("D"), []() -> QVector<QPointF> { throw std::runtime_error("lost"); }, 20);
    QCOMPARE(dialogs.messages(), QStringList{NotConnected});
    QVERIFY(scripted.sent.isEmpty());
    // The pages are drawn once the outline has been read whole: none was begun.
    QCOMPARE(scripted.discarded, 0);
    QVERIFY(!scripted.page().hasDocument());
    QVERIFY(job.printerFailed());
    QVERIFY(!job.documentSent());

    // The next print clears the flag.
    job.print(QStringLiteral("D"), [] { return diamond(); }, 20);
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

// The preview shows the pages as they will print and sends nothing until "Imprimer", then to
// the printer chosen there; the first printer that answers is preselected.
void TestTemplatePrint::previewThenPrint_data()
{
    QTest::addColumn<QString>("printers");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<int>("choose"); // index in the list; -1 cancels
    QTest::addColumn<QString>("printedOn");

    QTest::newRow("first answering") << "A=3,B=1" << "B" << 1 << "B";
    QTest::newRow("another chosen") << "A=1,B=2" << "A" << 1 << "B";
    QTest::newRow("cancelled") << "A=1" << "A" << -1 << "";
}

void TestTemplatePrint::previewThenPrint()
{
    QFETCH(QString, printers);
    QFETCH(QString, preselected);
    QFETCH(int, choose);
    QFETCH(QString, printedOn);
    Fixture f(printers);
    Profils& w = *f.window;
    control<QAction>(w, "IM_PREVIEW")->trigger();
    auto* preview = w.findChild<TemplatePreview*>(QStringLiteral("APERCU"));
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QVERIFY(f.printers.sent.isEmpty());
    QCOMPARE(preview->windowTitle(), QStringLiteral("Aperçu avant impression"));
    QCOMPARE(control<QLabel>(*preview, "PageCount")->text(), QStringLiteral("1 page"));
    // A 20 cm template across an A4 sheet, drawn on a white page.
    QCOMPARE(preview->pages().size(), 1);
    const QImage page = preview->pages().first();
    QCOMPARE(page.size(), QSize(594, 420));
    QVERIFY(countPixels(page, Colours::Green) > 200 || countPixels(page, Colours::Black) > 200);
    if (!qEnvironmentVariableIsEmpty("PROFILS_SCREENSHOTS"))
        preview->grab().save(qEnvironmentVariable("PROFILS_SCREENSHOTS") + QStringLiteral("/apercu.png"));
    QComboBox* list = control<QComboBox>(*preview, "Printers");
    QCOMPARE(list->currentText(), preselected);
    if (choose < 0) {
        control<QPushButton>(*preview, "Annuler")->click();
        QVERIFY(f.printers.sent.isEmpty());
        return;
    }
    list->setCurrentIndex(choose);
    control<QPushButton>(*preview, "Imprimer")->click();
    QCOMPARE(f.printers.sent.size(), 1);
    QCOMPARE(f.printers.current, printedOn);
    QCOMPARE(w.statusBar()->currentMessage(),
             QStringLiteral("Gabarit de NACA 2412 envoyé à l'imprimante %1 : corde 200 mm.").arg(printedOn));
}

QTEST_MAIN(TestTemplatePrint)
#include "tst_templateprint.moc"
