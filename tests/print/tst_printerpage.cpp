/*
 * Tests for PrinterPage and QtPrinters. A page gets an orientation, a paper size in centimetres
 * and a user frame from scale. Drawing calls fill a document, and endDocument writes it and
 * returns its path. PageReader reads that file back as a raster, a text line or a page size, and
 * the extent helper turns a raster into the bounding box of the pixels that pass a colour test.
 * The tests also check call order: the first drawing fixes the orientation of the document it
 * starts, and drawing again after endDocument removes the previous file.
 */
#include "PageReader.h"
#include "PrinterPage.h"
#include "QtPrinters.h"

#include <QFile>
#include <QtTest>

namespace {

// The extent in pixels of the pixels that pass a test: left, top, right, bottom.
template <typename Test> QRect extent(const QImage& image, Test test)
{
    // Starts with an inverted box so the first matching pixel sets all four sides; right stays -1
    // when nothing matches.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Each scan line is read as QRgb words, so the image must use a 32-bit format.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (test(line[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A QRect built from two corners includes both, so its width is right - left + 1, which is why
    // sizesOnPaper subtracts 1.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

class TestPrinterPage : public QObject
{
    Q_OBJECT

private slots:
    void frameOnTheSheet_data();
    void frameOnTheSheet();
    void sizesOnPaper_data();
    void sizesOnPaper();
    void textReadsLeftToRight();
    void orientationTakenByNextDocument();
    void discardedDocumentLeavesNoFile();
    void dashesInMillimetres();
    void unknownPrinterFails();
};

void TestPrinterPage::frameOnTheSheet_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QPointF>("user");
    QTest::addColumn<QPointF>("dots");
    // 254 dots to the inch: ten to the millimetre. The paper area is centred across the sheet.
    QTest::newRow("upright, top left") << 1 << QSizeF(19.675, 29.7) << QPointF(10, 8) << QPointF(66.25, 0);
    // Upright A4 is 210 mm wide and the paper area 196.75 mm, so the margin is 6.625 mm, or 66.25
    // dots. User x 0 is the right edge, 66.25 + 1967.5 = 2033.75, and y 0 is the bottom, 2970.
    QTest::newRow("upright, bottom right")
        << 1 << QSizeF(19.675, 29.7) << QPointF(0, 0) << QPointF(2033.75, 2970);
    // x 5 gives 66.25 + 983.75 = 1050, and y 4 is half of 2970.
    QTest::newRow("upright, centre") << 1 << QSizeF(19.675, 29.7) << QPointF(5, 4) << QPointF(1050, 1485);
    // Across, 297 - 283.75 also leaves 6.625 mm each side, so x 10 still lands at 66.25.
    QTest::newRow("across, top left") << 2 << QSizeF(28.375, 21.0) << QPointF(10, 8) << QPointF(66.25, 0);
    QTest::newRow("across, bottom right")
        << 2 << QSizeF(28.375, 21.0) << QPointF(0, 0) << QPointF(2903.75, 2100);
    QTest::newRow("across, centre") << 2 << QSizeF(28.375, 21.0) << QPointF(5, 4) << QPointF(1485, 1050);
}

void TestPrinterPage::frameOnTheSheet()
{
    QFETCH(int, orientation);
    QFETCH(QSizeF, paper);
    QFETCH(QPointF, user);
    QFETCH(QPointF, dots);
    PrinterPage page(254);
    page.setOrientation(orientation);
    page.setPaperSize(paper.width(), paper.height());
    // As the rows show, user x 10 maps to the left edge of the paper area and 0 to the right,
    // while y 8 maps to the top and 0 to the bottom.
    page.scale(10, 8, 0, 0);
    const QPointF device = page.toDevice(user.x(), user.y());
    QVERIFY2(std::abs(device.x() - dots.x()) < 0.01, qPrintable(QString::number(device.x())));
    QVERIFY2(std::abs(device.y() - dots.y()) < 0.01, qPrintable(QString::number(device.y())));
}

void TestPrinterPage::sizesOnPaper_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QSize>("sheetPixels");
    QTest::newRow("upright") << 1 << QSizeF(19.675, 29.7) << QSize(2100, 2970);
    QTest::newRow("across") << 2 << QSizeF(28.375, 21.0) << QSize(2970, 2100);
}

// A box of 150 x 80 mm drawn in frame units comes out 150 x 80 mm on the page read back.
void TestPrinterPage::sizesOnPaper()
{
    QFETCH(int, orientation);
    QFETCH(QSizeF, paper);
    QFETCH(QSize, sheetPixels);
    PrinterPage page(1200);
    page.setOrientation(orientation);
    page.setPaperSize(paper.width(), paper.height());
    page.scale(10, 8, 0, 0);
    page.setLineWidth(4);
    // User units per centimetre: 10 units span the paper width. For upright paper that is 10 /
    // 19.675 ≈ 0.508, so 15 * cmX is 150 mm.
    const double cmX = 10 / paper.width(), cmY = 8 / paper.height();
    const double x0 = 2, y0 = 1;
    // All four sides use the same colour, and the box is found below with PageReader::isGreen.
    page.line(x0, y0, x0 + 15 * cmX, y0, 65280);
    page.lineTo(x0 + 15 * cmX, y0 + 8 * cmY, 65280);
    page.lineTo(x0, y0 + 8 * cmY, 65280);
    page.lineTo(x0, y0, 65280);
    const QString path = page.endDocument();
    QVERIFY(!path.isEmpty());

    // At 254 dots per inch a pixel is 0.1 mm, so upright A4 is 2100 × 2970; ±1 allows for
    // rounding.
    const QImage sheet = PageReader::raster(path, 254);
    QVERIFY(!sheet.isNull());
    QVERIFY(std::abs(sheet.width() - sheetPixels.width()) <= 1);
    QVERIFY(std::abs(sheet.height() - sheetPixels.height()) <= 1);
    const QRect box = extent(sheet, PageReader::isGreen);
    // Ten pixels to the millimetre; lines 0.085 mm wide.
    QVERIFY2(std::abs(box.width() - 1 - 1500) <= 2, qPrintable(QString::number(box.width())));
    QVERIFY2(std::abs(box.height() - 1 - 800) <= 2, qPrintable(QString::number(box.height())));
    // x grows to the left: x0 lies (10 - x0) / 10 of the paper width from its left edge.
    const double leftMm = (sheetPixels.width() / 10.0 - paper.width() * 10) / 2 +
                          (10 - x0 - 15 * cmX) / 10 * paper.width() * 10;
    // Upright: 10 - 2 - 7.624 = 0.376 units is 7.40 mm from the paper's left edge, and 6.625 mm of
    // margin makes 14.03 mm.
    QVERIFY2(std::abs(box.left() / 10.0 - leftMm) <= 0.2, qPrintable(QString::number(box.left())));
    // y grows upward, so the top side y0 + 8 * cmY = 3.155 is (8 - 3.155) / 8 × 297 ≈ 179.9 mm
    // from the top.
    const double topMm = (8 - y0 - 8 * cmY) / 8 * paper.height() * 10;
    QVERIFY2(std::abs(box.top() / 10.0 - topMm) <= 0.2, qPrintable(QString::number(box.top())));
}

void TestPrinterPage::textReadsLeftToRight()
{
    PrinterPage page(1200);
    page.setOrientation(1);
    page.setPaperSize(19.675, 29.7);
    page.scale(10, 8, 0, 0);
    page.setFontName(QStringLiteral("Arial"));
    page.setFontSize(16);
    // x 10 is the paper's left edge, 66 pixels in. y 8/6 lies (8 - 8/6) / 8 × 297 = 247.5 mm down,
    // which is row 2475.
    page.setCurrent(10, 8.0 / 6);
    page.printText(QStringLiteral("Corde :  200 mm"));
    const QString path = page.endDocument();
    QCOMPARE(PageReader::textLine(path, QStringLiteral("Corde"), 16), QStringLiteral("Corde :  200 mm"));

    // The text starts at the left edge of the paper area and runs to the right.
    const QImage sheet = PageReader::raster(path, 254);
    const QRect words = extent(sheet, PageReader::isDark);
    QVERIFY2(std::abs(words.left() - 66) <= 4, qPrintable(QString::number(words.left())));
    // More than 200 pixels is more than 20 mm of text.
    QVERIFY(words.width() > 200);
    // Its top is at the current point, a sixth of the height above the bottom edge.
    QVERIFY2(words.top() >= 2475 && words.top() < 2475 + 60, qPrintable(QString::number(words.top())));
}

void TestPrinterPage::orientationTakenByNextDocument()
{
    PrinterPage page(254);
    page.setOrientation(1);
    page.setPaperSize(19.675, 29.7);
    // This first drawing starts the document with orientation 1, and the setOrientation(2) after
    // it leaves that document upright: 210 × 297 mm, 595 × 842 points.
    page.line(0, 0, 1, 1);
    page.setOrientation(2);
    QCOMPARE(page.sheetSizeMm(), QSizeF(210, 297));
    const QString first = page.endDocument();
    QCOMPARE(PageReader::pageSize(first), QSizeF(595, 842));
    // The next document takes the orientation set while the previous one was open.
    page.line(0, 0, 1, 1);
    QCOMPARE(page.sheetSizeMm(), QSizeF(297, 210));
    QCOMPARE(PageReader::pageSize(page.endDocument()), QSizeF(842, 595));
}

void TestPrinterPage::discardedDocumentLeavesNoFile()
{
    PrinterPage page(254);
    QVERIFY(!page.hasDocument());
    // With nothing drawn there is no document, and endDocument returns an empty path instead of a
    // file.
    QCOMPARE(page.endDocument(), QString());
    page.line(0, 0, 1, 1);
    QVERIFY(page.hasDocument());
    const QString path = page.endDocument();
    QVERIFY(QFile::exists(path));
    page.line(0, 0, 1, 1);
    // Drawing after endDocument starts a new document and removes the file just written.
    QVERIFY(!QFile::exists(path));
    page.discardDocument();
    QVERIFY(!page.hasDocument());
    QCOMPARE(page.endDocument(), QString());
}

// A dashed line of width 1 shows dashes a user can see: 2 mm of ink, 1 mm of gap.
void TestPrinterPage::dashesInMillimetres()
{
    PrinterPage page(1200);
    page.setOrientation(1);
    page.setPaperSize(21, 29.7);
    // Paper and frame are both 21 × 29.7, so one unit is 1 cm: the line is 200 mm long, (29.7 -
    // 10) cm from the top, at row 1970.
    page.scale(21, 29.7, 0, 0);
    page.setLineWidth(1);
    page.setLineStyle(1);
    page.line(20, 10, 0, 10);
    const QImage sheet = PageReader::raster(page.endDocument(), 254);
    const int row = 1970;
    int bestRow = -1, runs = 0;
    // Searches three rows either side for the first row with ink; runs counts the starts of dark
    // stretches along it.
    for (int y = row - 3; y <= row + 3 && bestRow < 0; ++y) {
        runs = 0;
        bool inInk = false;
        for (int x = 0; x < sheet.width(); ++x) {
            const bool ink = PageReader::isDark(sheet.pixel(x, y));
            runs += ink && !inInk ? 1 : 0;
            inInk = ink;
        }
        if (runs > 0)
            bestRow = y;
    }
    // 200 mm in 3 mm steps gives about 66.7 dashes; the range allows for partial dashes at the
    // ends and for rounding.
    QVERIFY(bestRow >= 0);
    // 200 mm in dashes of 3 mm from one start to the next.
    QVERIFY2(runs >= 64 && runs <= 69, qPrintable(QString::number(runs)));
}

// Without a current printer every operation fails, as it does with no printer at all.
void TestPrinterPage::unknownPrinterFails()
{
    // A fresh QtPrinters has no current printer, and naming one that does not exist raises
    // PrinterError as well.
    QtPrinters printers;
    const QString name = QStringLiteral("no printer of this name");
    QVERIFY_THROWS_EXCEPTION(PrinterError, printers.orientation(name));
    QVERIFY_THROWS_EXCEPTION(PrinterError, printers.makeCurrent(name));
    QVERIFY_THROWS_EXCEPTION(PrinterError, printers.page());
    QVERIFY_THROWS_EXCEPTION(PrinterError, printers.setOrientation(1));
    QVERIFY_THROWS_EXCEPTION(PrinterError, printers.endDocument());
    // The failed makeCurrent leaves no current printer.
    QCOMPARE(printers.current(), QString());
}

QTEST_MAIN(TestPrinterPage)
#include "tst_printerpage.moc"
