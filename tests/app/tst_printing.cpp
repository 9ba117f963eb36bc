// The print command on a real main window, through a real CUPS queue that writes PDF files
// (CUPS-PDF); the page that comes out is measured. scripts/pdf-printer.sh sets the queue up.

#include "Controls.h"
#include "AirfoilGeometry.h"
#include "PageReader.h"
#include "Profils.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "TemplateLayout.h"
#include "TestCollection.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The greatest extent, along the other axis, of the green pixels of the lines (or columns) of
// the sheet where their run is shorter than maxRun: the outline without the graduation ticks.
double outlineThicknessMm(const QImage& sheet, bool chordAlongX, int maxRun)
{
    const int lines = chordAlongX ? sheet.width() : sheet.height();
    const int length = chordAlongX ? sheet.height() : sheet.width();
    int low = length, high = -1;
    for (int i = 0; i < lines; ++i) {
        int first = -1, last = -1;
        for (int j = 0; j < length; ++j) {
            const QRgb c = chordAlongX ? sheet.pixel(i, j) : sheet.pixel(j, i);
            if (PageReader::isGreen(c)) {
                first = first < 0 ? j : first;
                last = j;
            }
        }
        if (first < 0 || last - first >= maxRun)
            continue;
        low = std::min(low, first);
        high = std::max(high, last);
    }
    return high < 0 ? 0 : (high - low) / 10.0;
}

QRect greenExtent(const QImage& sheet)
{
    int left = sheet.width(), top = sheet.height(), right = -1, bottom = -1;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (PageReader::isGreen(sheet.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The most dark pixels in one line of a band of lines, rows or columns.
int darkestLine(const QImage& sheet, bool rows, int from, int to, int along0, int along1)
{
    int best = 0;
    for (int i = from; i <= to; ++i) {
        int n = 0;
        for (int j = along0; j < along1; ++j)
            n += PageReader::isDark(rows ? sheet.pixel(j, i) : sheet.pixel(i, j)) ? 1 : 0;
        best = std::max(best, n);
    }
    return best;
}

// The queue scripts/pdf-printer.sh sets up. The program prints on the first printer that
// answers; the test's window sees only this queue, whatever others the machine has.
const QString Queue = QStringLiteral("ProfilsPDF");

class OwnQueue : public QtPrinters
{
public:
    QStringList names() override
    {
        return QtPrinters::names().contains(Queue) ? QStringList{Queue} : QStringList{};
    }
};

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void uprightTemplate();
    void acrossWithBaseAndFrame();
    void longChordOnThreeSheets();

private:
    QString printAndRead(const std::function<void()>& command);

    QString m_queue;
    QVector<QPointF> m_points;
    std::unique_ptr<TestCollection> m_collection;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<QtPrinters> m_printers;
    std::unique_ptr<Profils> m_window;
};

void TestPrinting::initTestCase()
{
    if (!QPrinterInfo::availablePrinterNames().contains(Queue))
        QSKIP("No ProfilsPDF queue: run the tests through scripts/pdf-printer.sh, as ./test does.");
    m_queue = Queue;
    if (!run(QStringLiteral("lpstat"), {QStringLiteral("-v"), m_queue}).contains(QStringLiteral("cups-pdf:")))
        QSKIP(qPrintable(
            QStringLiteral("The printer %1 is not a CUPS-PDF queue: its pages cannot be read back.").arg(m_queue)));
    m_points = AirfoilGeometry::naca(QStringLiteral("2412"));
}

void TestPrinting::init()
{
    m_collection = std::make_unique<TestCollection>();
    m_collection->addProfile(QStringLiteral("NACA 2412"), m_points, {{"Epaisseur", 12.0}});
    m_collection->enter();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_printers = std::make_unique<OwnQueue>();
    m_window = std::make_unique<Profils>(*m_dialogs);
    m_window->setPrinters(m_printers.get());
    m_window->Form_Load();
    m_window->Form_Activate();
    control<QLineEdit>(*m_window, "Text2")->setText(QStringLiteral("20"));
}

void TestPrinting::cleanup()
{
    m_window.reset();
    m_printers.reset();
    m_dialogs.reset();
    m_collection.reset();
}

// Gives the command and waits for the page CUPS-PDF writes; the page is removed afterwards.
QString TestPrinting::printAndRead(const std::function<void()>& command)
{
    const QSet<QString> before = PageReader::cupsPdfFiles();
    command();
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        QTest::qWait(100);
        const QSet<QString> now = PageReader::cupsPdfFiles() - before;
        if (now.isEmpty())
            continue;
        if (!run(QStringLiteral("lpstat"), {QStringLiteral("-o"), m_queue}).trimmed().isEmpty())
            continue;
        const QString path = *now.begin();
        if (PageReader::pageSize(path).isEmpty())
            continue;
        const QString copy = QDir(m_collection->folder()).filePath(QStringLiteral("page.pdf"));
        QFile::copy(path, copy);
        QFile::remove(path);
        return copy;
    }
    return {};
}

void TestPrinting::uprightTemplate()
{
    control<QRadioButton>(*m_window, "Option6")->setChecked(true); // Portrait
    control<QRadioButton>(*m_window, "Option2")->setChecked(true); // no base
    control<QRadioButton>(*m_window, "Option7")->setChecked(true); // no frame
    const QString page = printAndRead([&] { control<QToolButton>(*m_window, "Command2")->click(); });
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY2(!page.isEmpty(), "no page came out of the queue");

    const QSizeF size = PageReader::pageSize(page);
    QVERIFY2(std::abs(size.width() - 595) < 1 && std::abs(size.height() - 842) < 1,
             qPrintable(QString::number(size.width())));
    const QImage sheet = PageReader::raster(page, 254); // ten pixels to the millimetre
    QVERIFY(!sheet.isNull());
    QVERIFY(sheet.height() > sheet.width());

    // Upright, the chord runs across the sheet, at full size both ways; the outline's width
    // (half of it at each end) is set aside.
    const QRect green = greenExtent(sheet);
    const double along = (green.width() - 1) / 10.0 - TemplateLayout::OutlineMm;
    QVERIFY2(std::abs(along - 200) <= 0.3, qPrintable(QStringLiteral("along the chord: %1 mm").arg(along)));
    double low = 0, high = 0;
    for (const QPointF& p : m_points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    const double across = outlineThicknessMm(sheet, true, 300) - TemplateLayout::OutlineMm;
    QVERIFY2(
        std::abs(across - (high - low) * 200) <= 0.3,
        qPrintable(QStringLiteral("across the chord: %1 mm for %2 mm").arg(across).arg((high - low) * 200)));

    // No base: nothing green beyond the ends of the chord. No frame: no line down the left edge
    // of the paper area (6.625 mm in), above the chord.
    QVERIFY2(green.left() >= 1050 - 1000 - 3 && green.right() <= 1050 + 1000 + 3,
             qPrintable(QString::number(green.left())));
    QCOMPARE(darkestLine(sheet, false, 55, 80, 0, 1200), 0);

    QVERIFY(PageReader::text(page).contains(QStringLiteral("NACA 2412")));
    QCOMPARE(PageReader::textLine(page, QStringLiteral("Corde"), 16), QStringLiteral("Corde :  200 mm"));
}

void TestPrinting::acrossWithBaseAndFrame()
{
    control<QRadioButton>(*m_window, "Option5")->setChecked(true); // Paysage
    control<QRadioButton>(*m_window, "Option1")->setChecked(true); // base
    control<QRadioButton>(*m_window, "Option8")->setChecked(true); // frame
    const QString page = printAndRead([&] { control<QAction>(*m_window, "IM_PRINT")->trigger(); });
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY2(!page.isEmpty(), "no page came out of the queue");

    const QSizeF size = PageReader::pageSize(page);
    QVERIFY(std::abs(std::min(size.width(), size.height()) - 595) < 1);
    QVERIFY(std::abs(std::max(size.width(), size.height()) - 842) < 1);
    const QImage sheet = PageReader::raster(page, 254);
    QVERIFY(!sheet.isNull());

    // Across, the chord runs along the long side of the sheet however the queue turns the page;
    // the base reaches 1 cm beyond each end.
    const bool chordAlongX = sheet.width() > sheet.height();
    const QRect green = greenExtent(sheet);
    const double along =
        ((chordAlongX ? green.width() : green.height()) - 1) / 10.0 - TemplateLayout::OutlineMm;
    QVERIFY2(std::abs(along - 220) <= 0.3,
             qPrintable(QStringLiteral("base along the chord: %1 mm").arg(along)));
    // The base is 2 cm deep under the chord line, as deep as the ticks reach; half the base's
    // width below it, half a tick's above.
    const double depth = ((chordAlongX ? green.height() : green.width()) - 1) / 10.0 -
                         (TemplateLayout::OutlineMm + TemplateLayout::MarkMm) / 2;
    QVERIFY2(std::abs(depth - 40) <= 0.3, qPrintable(QStringLiteral("across: %1 mm").arg(depth)));

    // The frame's sides stand 6.625 mm in from the short edges of the sheet.
    const int longSide = std::max(sheet.width(), sheet.height());
    const int shortSide = std::min(sheet.width(), sheet.height());
    QVERIFY(darkestLine(sheet, !chordAlongX, 56, 76, 0, shortSide) > shortSide * 9 / 10);
    QVERIFY(darkestLine(sheet, !chordAlongX, longSide - 76, longSide - 56, 0, shortSide) >
            shortSide * 9 / 10);
}

// 60 cm across A4: one job of three pages, each saying which it is.
void TestPrinting::longChordOnThreeSheets()
{
    control<QRadioButton>(*m_window, "Option5")->setChecked(true); // Paysage
    control<QLineEdit>(*m_window, "Text2")->setText(QStringLiteral("60"));
    const QString page = printAndRead([&] { control<QToolButton>(*m_window, "Command2")->click(); });
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY2(!page.isEmpty(), "no document came out of the queue");
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {page}));
    QCOMPARE(pages.captured(1), QStringLiteral("3"));
    const QString text = PageReader::text(page);
    for (int k = 1; k <= 3; ++k)
        QVERIFY2(text.contains(QStringLiteral("page %1 / 3").arg(k)), qPrintable(text));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
