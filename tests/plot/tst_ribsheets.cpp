// A wing panel's ribs laid on sheets: the placing arithmetic on ribs of known sizes, then the
// files of a real tapered panel read back with the tools people open them with (poppler for the
// PDF, an XML reader for the SVG, ezdxf for the DXF), and the print, on scripted printers and on
// a real CUPS-PDF queue.

#include "AirfoilFile.h"
#include "PageReader.h"
#include "QtPrinters.h"
#include "RibSet.h"
#include "RibSheets.h"
#include "RibSheetsPrint.h"
#include "RunProgram.h"
#include "ScriptedPrinters.h"
#include "TemplateCanvas.h"

#include "../ribs/OutlineChecks.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

int pdfPages(const QString& path)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(runProgram(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pageText(const QString& path, int page)
{
    return runProgram(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                       QString::number(page), path, QStringLiteral("-")});
}

// A rib of known size: a w × h rectangle about its chord line.
Ribs::Rib boxRib(int number, double width, double height)
{
    Ribs::Rib rib;
    rib.number = QStringLiteral("R%1").arg(number);
    rib.station = 100 * (number - 1);
    rib.chord = width;
    rib.leadingEdge = QPointF(0, 0);
    rib.trailingEdge = QPointF(width, 0);
    rib.outline = {{width, -height / 2}, {width, height / 2}, {0, height / 2}, {0, -height / 2}};
    return rib;
}

QVector<Ribs::Rib> boxRibs(int count, double width, double height)
{
    QVector<Ribs::Rib> ribs;
    for (int i = 1; i <= count; ++i)
        ribs.append(boxRib(i, width, height));
    return ribs;
}

QVector<QPointF> section(const QString& file)
{
    return AirfoilFile::read(QStringLiteral(PROFILS_TEST_DATA "/selig/") + file).points;
}

// A tapered panel of ten ribs from real sections: E387 at the root, MH32 at the tip, sheeted,
// twisted and notched for a spar.
Ribs::WingPanel taperedPanel()
{
    Ribs::WingPanel panel;
    panel.rootProfile = QStringLiteral("E387");
    panel.tipProfile = QStringLiteral("MH32");
    panel.rootChord = 220;
    panel.tipChord = 140;
    panel.span = 600;
    panel.ribCount = 10;
    panel.washout = 2;
    panel.sheeting = 1.5;
    panel.notches = {{0.3, 6, 3, true, true}};
    return panel;
}

QVector<Ribs::Rib> ribsOf(const Ribs::WingPanel& panel)
{
    return Ribs::ribSet(panel, {section(QStringLiteral("e387.dat")), section(QStringLiteral("mh32.dat"))});
}

QVector<Ribs::Rib> taperedRibs()
{
    return ribsOf(taperedPanel());
}

// The points a rib's outline is drawn through on the sheet: (x, y) at origin + (x, -y), the
// closing point not repeated.
QVector<QPointF> onSheet(const Ribs::Rib& rib, const QPointF& origin)
{
    QVector<QPointF> points;
    for (const QPointF& p : rib.outline)
        points.append(origin + QPointF(p.x(), -p.y()));
    if (points.size() > 2 && points.first() == points.last())
        points.removeLast();
    return points;
}

double farthest(const QVector<QPointF>& a, const QVector<QPointF>& b)
{
    if (a.size() != b.size())
        return 1e9;
    double worst = 0;
    for (int i = 0; i < a.size(); ++i)
        worst = std::max(worst, QLineF(a[i], b[i]).length());
    return worst;
}

QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

const QString Queue = QStringLiteral("ProfilsPDF");

// The text engraved inside a rib, written before its label: each rib of these panels has room.
QStringList engravedText(const RibSheets& sheets, int rib)
{
    const RibSheets::Engraving& e = sheets.engraving(rib);
    return e.points > 0 ? QStringList{e.text} : QStringList{};
}

// Reads every DXF file back with ezdxf: its audit, and its entities by kind with their layers.
QJsonArray readDxf(const QStringList& files, bool* ok)
{
    const QString script = QStringLiteral(R"(
import json, sys, ezdxf
out = []
for name in sys.argv[1:]:
    doc = ezdxf.readfile(name)
    sheet = {'version': doc.dxfversion, 'units': doc.header.get('$INSUNITS'), 'errors': len(doc.audit().errors),
             'polylines': [], 'lines': [], 'texts': []}
    for e in doc.modelspace():
        if e.dxftype() == 'POLYLINE':
            sheet['polylines'].append({'layer': e.dxf.layer, 'closed': e.is_closed,
                'points': [[v.dxf.location[0], v.dxf.location[1]] for v in e.vertices]})
        elif e.dxftype() == 'LINE':
            sheet['lines'].append({'layer': e.dxf.layer, 'points': [[e.dxf.start[0], e.dxf.start[1]],
                                                                     [e.dxf.end[0], e.dxf.end[1]]]})
        elif e.dxftype() == 'TEXT':
            sheet['texts'].append([e.dxf.layer, e.dxf.text])
    out.append(sheet)
print(json.dumps(out))
)");
    const QString said = runProgram(python(), QStringList{QStringLiteral("-c"), script} + files, ok);
    if (!*ok)
        qWarning("%s", qPrintable(said));
    return QJsonDocument::fromJson(said.toUtf8()).array();
}

QVector<QPointF> pointsOf(const QJsonValue& value)
{
    QVector<QPointF> points;
    for (const QJsonValue& p : value.toArray())
        points.append({p.toArray()[0].toDouble(), p.toArray()[1].toDouble()});
    return points;
}

} // namespace

class TestRibSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placing_data();
    void placing();
    void labels();
    void pdfReadBack();
    void svgReadBack();
    void dxfReadBack();
    void buildingSheetsReadBack_data();
    void buildingSheetsReadBack();
    void engravedInside();
    void tabTooLongForTheSheet();
    void longRibOnPagesOfItsOwn();
    void unwritableWritesNothing();
    void printed_data();
    void printed();
    void printedOnQueue();

private:
    QTemporaryDir m_dir;
    QVector<Ribs::Rib> m_tapered;
};

void TestRibSheets::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tapered = taperedRibs();
    QCOMPARE(m_tapered.size(), 10);
}

void TestRibSheets::placing_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("upright");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<int>("rowsPerSheet");
    QTest::addColumn<int>("sheets");
    // Each rib 130 mm long; 33 mm high with its label of about 4 mm and 2 mm above it: 39 mm, so
    // that a label between 3 and 6 mm high gives the same counts. Printable areas: A4 287 × 200
    // across, 200 × 287 upright; A3 410 × 287 across; Letter 269.4 × 205.9 across.
    // Across A4: 130 + 5 + 130 = 265 fits 287, a third does not; 4 rows take 4 × 39 + 3 × 5 = 171,
    // a fifth 215 > 200.
    QTest::newRow("A4 across, ten") << 10 << 130.0 << 33.0 << int(Paper::A4) << false << 2 << 4 << 2;
    QTest::newRow("A4 across, eight fill one")
        << 8 << 130.0 << 33.0 << int(Paper::A4) << false << 2 << 4 << 1;
    QTest::newRow("A4 across, seventeen") << 17 << 130.0 << 33.0 << int(Paper::A4) << false << 2 << 4 << 3;
    // Upright: one a row; 6 rows take 259, a seventh 303 > 287.
    QTest::newRow("A4 upright") << 10 << 130.0 << 33.0 << int(Paper::A4) << true << 1 << 6 << 2;
    // A3 across: 3 × 130 + 2 × 5 = 400 fits 410; six rows.
    QTest::newRow("A3 across") << 20 << 130.0 << 33.0 << int(Paper::A3) << false << 3 << 6 << 2;
    // Letter across: two a row (265 of 269.4), four rows (a fifth 215 > 205.9).
    QTest::newRow("Letter across") << 9 << 130.0 << 33.0 << int(Paper::Letter) << false << 2 << 4 << 2;
    // 200 mm long and 120 high: one a sheet.
    QTest::newRow("one a sheet") << 3 << 200.0 << 120.0 << int(Paper::A4) << false << 1 << 1 << 3;
}

void TestRibSheets::placing()
{
    QFETCH(int, count);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, paper);
    QFETCH(bool, upright);
    QFETCH(int, perRow);
    QFETCH(int, rowsPerSheet);
    QFETCH(int, sheets);
    const RibSheets layout(boxRibs(count, width, height), Paper(paper), upright);
    QCOMPARE(layout.sheetCount(), sheets);
    QCOMPARE(layout.pieceCount(), sheets);
    const QVector<RibSheets::Placed>& placed = layout.placed();
    QCOMPARE(placed.size(), count);

    const QRectF printable = layout.printableArea();
    QCOMPARE(printable, QRectF(QPointF(5, 5), layout.sheetMm() - QSizeF(10, 10)));
    const double itemHeight = placed.first().area.height();
    QVERIFY2(itemHeight > height + 2 + 3 && itemHeight < height + 2 + 6,
             qPrintable(QString::number(itemHeight)));
    for (int i = 0; i < count; ++i) {
        const RibSheets::Placed& p = placed[i];
        QCOMPARE(p.rib, i);
        // Row by row, left to right, R1 in the top left corner of the printable area.
        const int onSheet = i % (perRow * rowsPerSheet);
        QCOMPARE(p.sheet, i / (perRow * rowsPerSheet));
        const QPointF corner(5 + (onSheet % perRow) * (width + RibSheets::GapMm),
                             5 + (onSheet / perRow) * (itemHeight + RibSheets::GapMm));
        QVERIFY2(QLineF(p.area.topLeft(), corner).length() < 1e-9,
                 qPrintable(QStringLiteral("R%1 at %2, %3").arg(i + 1).arg(p.area.left()).arg(p.area.top())));
        QCOMPARE(p.area.width(), width);
        // The rib's leading edge on its left, its top under the top of the area.
        QCOMPARE(p.origin, corner + QPointF(0, height / 2));
        QVERIFY(printable.contains(p.area));
        for (int j = 0; j < i; ++j) {
            if (placed[j].sheet == p.sheet)
                QVERIFY(!placed[j]
                             .area.adjusted(0, 0, RibSheets::GapMm - 1e-6, RibSheets::GapMm - 1e-6)
                             .intersects(p.area));
        }
    }
}

void TestRibSheets::labels()
{
    QCOMPARE(RibSheets::label(m_tapered.first()), QStringLiteral("R1  corde 220 mm  station 0 mm"));
    QCOMPARE(RibSheets::label(m_tapered[1]), QStringLiteral("R2  corde 211,1 mm  station 66,7 mm"));
    QCOMPARE(RibSheets::label(m_tapered.last()), QStringLiteral("R10  corde 140 mm  station 600 mm"));
    QVERIFY_THROWS_EXCEPTION(TemplateError, RibSheets({}, Paper::A4, false));
}

// Every rib on the page placed() gives, at its label; the pages as pdfinfo counts them.
void TestRibSheets::pdfReadBack()
{
    const RibSheets sheets(m_tapered, Paper::A4, false);
    QVERIFY(sheets.sheetCount() >= 2);
    const QString path = m_dir.filePath(QStringLiteral("ribs.pdf"));
    QCOMPARE(
        RibFiles::write(sheets, TemplateFiles::Format::Pdf, path),
        QStringLiteral("Nervures écrites : %1 (10 nervures, %2 pages)").arg(path).arg(sheets.sheetCount()));
    QCOMPARE(pdfPages(path), sheets.sheetCount());
    QCOMPARE(PageReader::pageSize(path), QSizeF(842, 595));
    for (const RibSheets::Placed& p : sheets.placed()) {
        const QString number = m_tapered[p.rib].number;
        const QString text = pageText(path, p.sheet + 1);
        const QRegularExpression label(QStringLiteral("(^|\\n)%1\\s+corde\\s").arg(number));
        QVERIFY2(text.contains(label),
                 qPrintable(QStringLiteral("%1 not on page %2:\n%3").arg(number).arg(p.sheet + 1).arg(text)));
        // The number and section engraved inside the rib print too.
        QStringList words = sheets.engraving(p.rib).text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& word : words)
            word = QRegularExpression::escape(word);
        QVERIFY2(text.contains(QRegularExpression(words.join(QStringLiteral("\\s+")))),
                 qPrintable(sheets.engraving(p.rib).text + QStringLiteral(" not in:\n") + text));
    }
    qInfo("10 ribs of 220 to 140 mm on %d A4 sheets across", sheets.sheetCount());
}

// One SVG per sheet, the sheet's size in millimetres; each rib's outline one closed path in
// CONTOUR through the rib's points at their place, within 0.01 mm; its label in TEXTE.
void TestRibSheets::svgReadBack()
{
    const RibSheets sheets(m_tapered, Paper::A4, false);
    const int count = sheets.pieceCount();
    QCOMPARE(count, sheets.sheetCount());
    QVERIFY(count >= 2);
    const QString path = m_dir.filePath(QStringLiteral("ribs.svg"));
    QCOMPARE(RibFiles::write(sheets, TemplateFiles::Format::Svg, path),
             QStringLiteral("Nervures écrites : %1 à %2 (10 nervures, %3 fichiers)")
                 .arg(m_dir.filePath(QStringLiteral("ribs-1.svg")),
                      m_dir.filePath(QStringLiteral("ribs-%1.svg").arg(count)))
                 .arg(count));
    QVERIFY(!QFile::exists(path));

    static const QRegularExpression pair(QStringLiteral("[ML]\\s*(-?[\\d.]+),(-?[\\d.]+)"));
    int outlines = 0;
    double worst = 0;
    for (int sheet = 0; sheet < count; ++sheet) {
        QFile file(m_dir.filePath(QStringLiteral("ribs-%1.svg").arg(sheet + 1)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(file.readAll());
        QString group;
        QList<QVector<QPointF>> paths;
        QStringList texts;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                QCOMPARE(a.value(QStringLiteral("width")).toString(), QStringLiteral("297mm"));
                QCOMPARE(a.value(QStringLiteral("height")).toString(), QStringLiteral("210mm"));
                QCOMPARE(a.value(QStringLiteral("viewBox")).toString(), QStringLiteral("0 0 297 210"));
            } else if (xml.name() == QLatin1String("g") && a.hasAttribute(QStringLiteral("id"))) {
                group = a.value(QStringLiteral("id")).toString();
            } else if (xml.name() == QLatin1String("path") && group == QLatin1String("CONTOUR")) {
                const QString d = a.value(QStringLiteral("d")).toString();
                QVERIFY2(d.endsWith(QLatin1String(" Z")), qPrintable(d.right(40)));
                QVector<QPointF> points;
                for (auto it = pair.globalMatch(d); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    points.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
                }
                paths.append(points);
            } else if (xml.name() == QLatin1String("text") && group == QLatin1String("TEXTE")) {
                texts.append(xml.readElementText());
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

        QStringList labels;
        int onThisSheet = 0;
        for (const RibSheets::Placed& p : sheets.placed()) {
            if (p.sheet != sheet)
                continue;
            const Ribs::Rib& rib = m_tapered[p.rib];
            labels << engravedText(sheets, p.rib) << RibSheets::label(rib);
            QVERIFY(onThisSheet < paths.size());
            const double off = farthest(paths[onThisSheet], onSheet(rib, p.origin));
            QVERIFY2(off <= 0.01, qPrintable(QStringLiteral("%1: %2 mm off (%3 points for %4)")
                                                 .arg(rib.number)
                                                 .arg(off)
                                                 .arg(paths[onThisSheet].size())
                                                 .arg(rib.outline.size())));
            worst = std::max(worst, off);
            ++onThisSheet;
        }
        QCOMPARE(paths.size(), onThisSheet);
        QCOMPARE(texts, labels);
        outlines += onThisSheet;
    }
    QCOMPARE(outlines, 10);
    qInfo("SVG: %d sheets, outline points within %.4f mm of their places", count, worst);
}

// One DXF per sheet, y upwards from the sheet's bottom left corner: one closed polyline on
// CONTOUR per rib through its points, the labels on TEXTE.
void TestRibSheets::dxfReadBack()
{
    const RibSheets sheets(m_tapered, Paper::Letter, false);
    const int count = sheets.pieceCount();
    QCOMPARE(count, sheets.sheetCount());
    QVERIFY(count >= 2);
    const QString path = m_dir.filePath(QStringLiteral("ribs.dxf"));
    const QString line = RibFiles::write(sheets, TemplateFiles::Format::Dxf, path);
    QStringList files;
    for (int k = 0; k < count; ++k)
        files.append(RibFiles::piecePath(path, k, count));
    const QString script = QStringLiteral(R"(
import json, sys, ezdxf
out = []
for name in sys.argv[1:]:
    doc = ezdxf.readfile(name)
    sheet = {'version': doc.dxfversion, 'units': doc.header.get('$INSUNITS'), 'errors': len(doc.audit().errors),
             'polylines': [], 'texts': []}
    for e in doc.modelspace():
        if e.dxftype() == 'POLYLINE':
            sheet['polylines'].append({'layer': e.dxf.layer, 'closed': e.is_closed,
                'points': [[v.dxf.location[0], v.dxf.location[1]] for v in e.vertices]})
        elif e.dxftype() == 'TEXT':
            sheet['texts'].append([e.dxf.layer, e.dxf.text])
    out.append(sheet)
print(json.dumps(out))
)");
    bool ok = false;
    const QString said = runProgram(python(), QStringList{QStringLiteral("-c"), script} + files, &ok);
    QVERIFY2(ok,
             qPrintable(QStringLiteral("ezdxf (Debian python3-ezdxf) could not read the files: ") + said));
    const QJsonArray read = QJsonDocument::fromJson(said.toUtf8()).array();
    QCOMPARE(read.size(), count);
    QVERIFY2(line.startsWith(QStringLiteral("Nervures écrites : ")), qPrintable(line));

    int outlines = 0;
    double worst = 0;
    const double height = sheets.sheetMm().height();
    for (int sheet = 0; sheet < count; ++sheet) {
        const QJsonObject dxf = read[sheet].toObject();
        QCOMPARE(dxf[QStringLiteral("version")].toString(), QStringLiteral("AC1009"));
        QCOMPARE(dxf[QStringLiteral("units")].toInt(), 4);
        QCOMPARE(dxf[QStringLiteral("errors")].toInt(), 0);
        QList<QVector<QPointF>> contours;
        for (const QJsonValue& v : dxf[QStringLiteral("polylines")].toArray()) {
            const QJsonObject polyline = v.toObject();
            QCOMPARE(polyline[QStringLiteral("layer")].toString(), QStringLiteral("CONTOUR"));
            QVERIFY(polyline[QStringLiteral("closed")].toBool());
            QVector<QPointF> points;
            for (const QJsonValue& p : polyline[QStringLiteral("points")].toArray())
                points.append({p.toArray()[0].toDouble(), height - p.toArray()[1].toDouble()});
            contours.append(points);
        }
        QStringList texts;
        for (const QJsonValue& t : dxf[QStringLiteral("texts")].toArray()) {
            QCOMPARE(t.toArray()[0].toString(), QStringLiteral("TEXTE"));
            texts.append(t.toArray()[1].toString());
        }
        QStringList labels;
        int k = 0;
        for (const RibSheets::Placed& p : sheets.placed()) {
            if (p.sheet != sheet)
                continue;
            labels << engravedText(sheets, p.rib) << RibSheets::label(m_tapered[p.rib]);
            QVERIFY(k < contours.size());
            const double off = farthest(contours[k++], onSheet(m_tapered[p.rib], p.origin));
            QVERIFY2(off <= 0.01,
                     qPrintable(QStringLiteral("%1: %2 mm").arg(m_tapered[p.rib].number).arg(off)));
            worst = std::max(worst, off);
        }
        QCOMPARE(contours.size(), k);
        QCOMPARE(texts, labels);
        outlines += k;
    }
    QCOMPARE(outlines, 10);
    qInfo("DXF: %d Letter sheets, outline vertices within %.4f mm of their places", count, worst);
}

void TestRibSheets::buildingSheetsReadBack_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("stockShape");
    QTest::addColumn<int>("holeShape");
    QTest::addColumn<double>("axis");
    QTest::addColumn<double>("kerf");
    QTest::newRow("E387 to MH32, triangular stock, round holes")
        << "e387.dat"
        << "mh32.dat" << int(Ribs::StockShape::Triangle) << int(Ribs::HoleShape::Round) << 0.25 << 0.0;
    QTest::newRow("the same cut with a kerf of 0.2 mm")
        << "e387.dat"
        << "mh32.dat" << int(Ribs::StockShape::Triangle) << int(Ribs::HoleShape::Round) << 0.25 << 0.2;
    QTest::newRow("NACA 2412, square stock, slots, turned about mid chord, kerf 0.2")
        << "naca2412.dat"
        << "naca2412.dat" << int(Ribs::StockShape::Rectangle) << int(Ribs::HoleShape::RoundedSlot) << 0.5
        << 0.2;
    QTest::newRow("clark Y to NACA 2412, about the leading edge")
        << "clarky.dat"
        << "naca2412.dat" << int(Ribs::StockShape::Rectangle) << int(Ribs::HoleShape::Round) << 0.0 << 0.1;
}

// The panel a builder cuts ribs from: 220 to 150 mm, 700 mm, 8 ribs, 3° of washout, 1.5 mm sheeting,
// a 6 × 6 mm spar at 30 %, stocks, jig tabs, lightening holes. Read back from the DXF, each rib
// stands on feet whose bottoms lie on one line, the board's, with its chord line at its twist to
// it and its washout axis at one height above it for all; it meets the trailing-edge stock's
// face; its holes keep the margin; its cut paths lie half the kerf outside the outline.
void TestRibSheets::buildingSheetsReadBack()
{
    QFETCH(QString, root);
    QFETCH(QString, tip);
    QFETCH(int, stockShape);
    QFETCH(int, holeShape);
    QFETCH(double, axis);
    QFETCH(double, kerf);
    Ribs::WingPanel panel;
    panel.rootProfile = root;
    panel.tipProfile = tip;
    panel.rootChord = 220;
    panel.tipChord = 150;
    panel.span = 700;
    panel.ribCount = 8;
    panel.washout = 3;
    panel.washoutAxis = axis;
    panel.sweep = 40;
    panel.sheeting = 1.5;
    panel.notches = {{0.3, 6, 6, true, false}};
    panel.leadingEdgeStock = {5, 5};
    panel.trailingEdgeStock = {15, 4, Ribs::StockShape(stockShape)};
    panel.jigTabs = {{0.15, 0.85}, 6, 5};
    const double margin = 3;
    panel.lighteningHoles = {3, margin, Ribs::HoleShape(holeShape)};
    panel.kerf = kerf;
    const QVector<Ribs::Rib> ribs = Ribs::ribSet(panel, {section(root), section(tip)});
    const RibSheets sheets(ribs, Paper::A3, false);
    const QString path = m_dir.filePath(QStringLiteral("building.dxf"));
    RibFiles::write(sheets, TemplateFiles::Format::Dxf, path);
    QStringList files;
    for (int k = 0; k < sheets.pieceCount(); ++k)
        files.append(RibFiles::piecePath(path, k, sheets.pieceCount()));
    bool ok = false;
    const QJsonArray read = readDxf(files, &ok);
    QVERIFY2(ok, "ezdxf (Debian python3-ezdxf) could not read the files");
    QCOMPARE(read.size(), sheets.pieceCount());

    // The DXF says which offset its cut paths carry, in its opening comment.
    QFile first(files.first());
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QByteArray code = first.readLine();
    const QString comment = QString::fromLatin1(code + first.readLine()).trimmed();
    QVERIFY2(kerf > 0
                 ? comment.contains(
                       QStringLiteral("trait de coupe de %1 mm").arg(QString::number(kerf).replace('.', ',')))
                 : comment.contains(QStringLiteral("sans décalage")),
             qPrintable(comment));
    QVERIFY(comment.startsWith(QStringLiteral("999\n")));

    const double height = sheets.sheetMm().height();
    QVector<double> axisHeights;
    int holesSeen = 0;
    for (const RibSheets::Placed& p : sheets.placed()) {
        const Ribs::Rib& rib = ribs[p.rib];
        const QJsonObject dxf = read[p.sheet].toObject();
        QCOMPARE(dxf[QStringLiteral("errors")].toInt(), 0);
        // The rib's place in the DXF's frame, y up from the sheet's bottom.
        const auto place = [&](const QPointF& q) {
            return QPointF(p.origin.x() + q.x(), height - p.origin.y() + q.y());
        };
        // The rib's area, a hair wider for the rounding of the numbers written.
        const QRectF area = QRectF(QPointF(p.area.left(), height - p.area.bottom()), p.area.size())
                                .adjusted(-0.01, -0.01, 0.01, 0.01);
        QVector<QVector<QPointF>> loops;
        for (const QJsonValue& v : dxf[QStringLiteral("polylines")].toArray()) {
            const QJsonObject polyline = v.toObject();
            const QVector<QPointF> points = pointsOf(polyline[QStringLiteral("points")]);
            if (polyline[QStringLiteral("layer")].toString() == QLatin1String("CONTOUR") &&
                area.contains(QPolygonF(points).boundingRect()))
                loops.append(points);
        }
        QVERIFY2(!loops.isEmpty(), qPrintable(rib.number));
        std::sort(loops.begin(), loops.end(), [](const auto& a, const auto& b) {
            return QPolygonF(a).boundingRect().width() > QPolygonF(b).boundingRect().width();
        });
        const QVector<QPointF> outline = loops.takeFirst();
        QCOMPARE(loops.size(), rib.holes.size());
        holesSeen += int(loops.size());

        QVector<QLineF> marks;
        for (const QJsonValue& v : dxf[QStringLiteral("lines")].toArray()) {
            const QVector<QPointF> ends = pointsOf(v.toObject()[QStringLiteral("points")]);
            if (v.toObject()[QStringLiteral("layer")].toString() == QLatin1String("REPERES") &&
                area.contains(ends[0]) && area.contains(ends[1]))
                marks.append(QLineF(ends[0], ends[1]));
        }
        // The chord line is the mark as long as the chord, drawn from the leading edge aft.
        const auto chordLine = std::find_if(marks.begin(), marks.end(), [&](const QLineF& l) {
            return std::abs(l.length() - rib.chord) < 0.01;
        });
        QVERIFY2(chordLine != marks.end(), qPrintable(rib.number));
        QLineF chord = *chordLine;
        if (chord.p1().x() > chord.p2().x())
            chord = QLineF(chord.p2(), chord.p1());

        // The feet's bottoms: the cut path's edges of a millimetre or more lying low (within
        // 0.5 mm of its lowest point); their ends must lie on one line.
        double lowest = INFINITY;
        for (const QPointF& q : outline)
            lowest = std::min(lowest, q.y());
        QVector<QPointF> bottoms;
        for (int i = 0; i < outline.size(); ++i) {
            const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
            if (a.y() < lowest + 0.5 && b.y() < lowest + 0.5 && std::abs(b.x() - a.x()) >= 1)
                bottoms << a << b;
        }
        double spread = 0;
        for (const QPointF& q : bottoms)
            spread = std::max(spread, q.y() - lowest);
        QVERIFY2(spread <= 0.05,
                 qPrintable(QStringLiteral("%1: feet %2 mm off one line").arg(rib.number).arg(spread)));
        int feet = 0;
        std::sort(bottoms.begin(), bottoms.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
        for (int i = 0; i < bottoms.size(); ++i)
            feet += i == 0 || bottoms[i].x() - bottoms[i - 1].x() > 6 + kerf + 1 ? 1 : 0;
        QCOMPARE(feet, 2);
        // The board's line lies on the feet's bottoms (half the kerf above the cut path's).
        const auto boardLine = std::find_if(marks.begin(), marks.end(), [&](const QLineF& l) {
            return std::abs(l.y1() - (lowest + kerf / 2)) < 0.01 && std::abs(l.y2() - l.y1()) < 0.01;
        });
        QVERIFY2(
            boardLine != marks.end(),
            qPrintable(QStringLiteral("%1: no board line at %2 mm").arg(rib.number).arg(lowest + kerf / 2)));
        // y is up in the DXF: a rib turned nose down rises from its leading edge aft.
        const double degrees = std::atan2(chord.dy(), chord.dx()) * 180 / M_PI;
        QVERIFY2(std::abs(degrees - rib.twist) <= 0.05,
                 qPrintable(QStringLiteral("%1: chord at %2° to the board, twist %3°")
                                .arg(rib.number)
                                .arg(degrees)
                                .arg(rib.twist)));
        axisHeights.append(chord.pointAt(axis).y() - boardLine->y1());

        // The trailing-edge stock's face: chord - 15 mm aft of the leading edge along the chord.
        const QPointF along = (chord.p2() - chord.p1()) / chord.length();
        double aftMost = -INFINITY;
        for (const QPointF& q : outline)
            aftMost = std::max(aftMost, QPointF::dotProduct(q - chord.p1(), along));
        QVERIFY2(std::abs(aftMost - (rib.chord - 15 + kerf / 2)) <= 0.05,
                 qPrintable(QStringLiteral("%1 ends %2 mm along its chord").arg(rib.number).arg(aftMost)));

        // The cut paths against the rib's own outline and holes at their place.
        QVector<QPointF> trueOutline;
        for (const QPointF& q : rib.outline)
            trueOutline.append(place(q));
        for (const QPointF& q : outline) {
            const double d = OutlineChecks::distanceToOutline(q, trueOutline);
            QVERIFY2(std::abs(d - kerf / 2) <= 0.01,
                     qPrintable(QStringLiteral("%1: %2 mm from the outline").arg(rib.number).arg(d)));
            QVERIFY(kerf == 0 || !QPolygonF(trueOutline).containsPoint(q, Qt::OddEvenFill));
        }
        for (int h = 0; h < loops.size(); ++h) {
            QVERIFY2(OutlineChecks::distanceBetween(loops[h], outline) >= margin + kerf - 0.01,
                     qPrintable(rib.number));
            for (int k = 0; k < h; ++k)
                QVERIFY(OutlineChecks::distanceBetween(loops[h], loops[k]) >= margin + kerf - 0.01);
            double fromTrue = INFINITY;
            for (const QVector<QPointF>& hole : rib.holes) {
                QVector<QPointF> placed;
                for (const QPointF& q : hole)
                    placed.append(place(q));
                fromTrue = std::min(fromTrue, OutlineChecks::distanceToOutline(loops[h].first(), placed));
            }
            QVERIFY2(std::abs(fromTrue - kerf / 2) <= 0.01, qPrintable(rib.number));
        }
    }
    QVERIFY(holesSeen >= ribs.size());
    for (const double h : axisHeights)
        QVERIFY2(std::abs(h - axisHeights.first()) <= 0.05,
                 qPrintable(QStringLiteral("%1 against %2").arg(h).arg(axisHeights.first())));

    // A real reader renders the SVG of the same sheets.
    const QString svg = m_dir.filePath(QStringLiteral("building.svg"));
    RibFiles::write(sheets, TemplateFiles::Format::Svg, svg);
    const QString png = m_dir.filePath(QStringLiteral("building.png"));
    bool rendered = false;
    runProgram(QStringLiteral("rsvg-convert"),
               {QStringLiteral("-o"), png, RibFiles::piecePath(svg, 0, sheets.pieceCount())}, &rendered);
    QVERIFY2(rendered && QImage(png).width() > 500,
             "rsvg-convert (Debian librsvg2-bin) did not render the sheet");
}

// The rib's number and section, engraved inside the outline where they fit, clear of its holes
// and of its chord line.
void TestRibSheets::engravedInside()
{
    const RibSheets sheets(m_tapered, Paper::A4, false);
    QCOMPARE(sheets.engraving(0).text, QStringLiteral("R1  E387"));
    QCOMPARE(sheets.engraving(1).text, QStringLiteral("R2  E387 89 % + MH32 11 %"));
    for (int i = 0; i < m_tapered.size(); ++i) {
        const RibSheets::Engraving& e = sheets.engraving(i);
        QVERIFY2(e.points >= 4, qPrintable(m_tapered[i].number));
        const QRectF box(e.topLeft, textSizeMm(e.text, e.points, false));
        QPolygonF outline;
        for (const QPointF& p : m_tapered[i].outline)
            outline.append(QPointF(p.x(), -p.y()));
        for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            QVERIFY(outline.containsPoint(corner, Qt::OddEvenFill));
        const QLineF chord(QPointF(m_tapered[i].leadingEdge.x(), -m_tapered[i].leadingEdge.y()),
                           QPointF(m_tapered[i].trailingEdge.x(), -m_tapered[i].trailingEdge.y()));
        for (const double x : {box.left(), box.right()}) {
            const double y = chord.y1() + chord.dy() * (x - chord.x1()) / chord.dx();
            QVERIFY(y > box.bottom() || y < box.top());
        }
    }
}

// A rib standing on feet taller than the sheet is refused by name: nothing is laid out.
void TestRibSheets::tabTooLongForTheSheet()
{
    Ribs::WingPanel panel = taperedPanel();
    panel.ribCount = 4;
    // The sheeted tip ends at 121 mm of its 140: its aft foot stands at 80 %.
    panel.jigTabs = {{0.15, 0.8}, 6, 185};
    const QVector<Ribs::Rib> ribs = ribsOf(panel);
    try {
        RibSheets(ribs, Paper::A4, false);
        QFAIL("laid out");
    } catch (const TemplateError& e) {
        // The root rib is the tallest: 185 mm of feet under its 20 mm of depth.
        QVERIFY2(
            e.message().startsWith(QStringLiteral("La nervure R1 debout sur ses pieds de gabarit fait 2")),
            qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("plus que les 200 mm de la planche")),
                 qPrintable(e.message()));
    }
    // On A3 across (287 mm high) the same ribs stand whole, one row a sheet: R1, R2, then R3 and R4
    // side by side (167 + 5 + 140 mm of 410).
    QCOMPARE(RibSheets(ribs, Paper::A3, false).sheetCount(), 3);
}

// A rib of 600 mm between two short ones on A4 across: the first sheet holds R1, R2 takes three
// pages of its own as a long template does ((600 - 10) / (287 - 10) → 3), R3 begins a new sheet.
// For a cutter, R2 is one piece.
void TestRibSheets::longRibOnPagesOfItsOwn()
{
    const QVector<Ribs::Rib> ribs{boxRib(1, 100, 20), boxRib(2, 600, 40), boxRib(3, 100, 20)};
    const RibSheets sheets(ribs, Paper::A4, false);
    QCOMPARE(sheets.sheetCount(), 5);
    QVector<int> sheetOf;
    for (const RibSheets::Placed& p : sheets.placed()) {
        sheetOf.append(p.sheet);
        QVERIFY(sheets.printableArea().contains(p.area));
    }
    QCOMPARE(sheetOf, (QVector<int>{0, 1, 2, 3, 4}));
    // Page after page, the rib moves left by the printable width less the overlap.
    const QVector<RibSheets::Placed>& placed = sheets.placed();
    for (int k = 2; k <= 3; ++k)
        QCOMPARE(placed[k - 1].origin.x() - placed[k].origin.x(), 287.0 - TemplateLayout::OverlapMm);

    const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
    QCOMPARE(RibFiles::write(sheets, TemplateFiles::Format::Pdf, path),
             QStringLiteral("Nervures écrites : %1 (3 nervures, 5 pages)").arg(path));
    QCOMPARE(pdfPages(path), 5);
    for (int k = 1; k <= 3; ++k) {
        const QString text = pageText(path, k + 1);
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("R2\\s+page %1 / 3").arg(k))),
                 qPrintable(text));
    }
    QVERIFY(pageText(path, 1).contains(QStringLiteral("R1")));
    QVERIFY(pageText(path, 5).contains(QStringLiteral("R3")));

    QCOMPARE(sheets.pieceCount(), 3);
    QCOMPARE(sheets.pieceMm(1).width(), 600 + 2 * TemplateLayout::MarginMm);
    const QString svg = m_dir.filePath(QStringLiteral("long.svg"));
    RibFiles::write(sheets, TemplateFiles::Format::Svg, svg);
    QFile piece(m_dir.filePath(QStringLiteral("long-2.svg")));
    QVERIFY(piece.open(QIODevice::ReadOnly));
    const QByteArray content = piece.readAll();
    QVERIFY(content.contains("width=\"610mm\""));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("long-4.svg"))));
}

// A file that cannot be written is said, and no file of the set is left: neither under a
// folder that is a file, nor when the second sheet's file is blocked by a folder of its name.
void TestRibSheets::unwritableWritesNothing()
{
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const RibSheets sheets(m_tapered, Paper::A4, false);
    QVERIFY(sheets.pieceCount() >= 2);
    for (TemplateFiles::Format format :
         {TemplateFiles::Format::Pdf, TemplateFiles::Format::Svg, TemplateFiles::Format::Dxf}) {
        const QString path = blocker + QStringLiteral("/ribs.x");
        try {
            RibFiles::write(sheets, format, path);
            QFAIL("written");
        } catch (const TemplateError& e) {
            QVERIFY2(
                e.message().startsWith(QStringLiteral("Impossible d'écrire le fichier %1")
                                           .arg(RibFiles::piecePath(path, 0, sheets.pieceCount()))) ||
                    e.message().startsWith(QStringLiteral("Impossible d'écrire le fichier %1").arg(path)),
                qPrintable(e.message()));
        }
    }

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cut-2.svg")));
    QVERIFY_THROWS_EXCEPTION(TemplateError, RibFiles::write(sheets, TemplateFiles::Format::Svg,
                                                            dir.filePath(QStringLiteral("cut.svg"))));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestRibSheets::printed_data()
{
    QTest::addColumn<QString>("printers"); // "A=1,B=x": A answers upright, B cannot be read
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("refuseEnd");
    QTest::addColumn<QString>("printedOn"); // empty: nothing printed
    QTest::newRow("first that answers") << "A=0,B=2"
                                        << "" << false << "B";
    QTest::newRow("the one asked for") << "A=1,B=1"
                                       << "B" << false << "B";
    QTest::newRow("asked for, not there") << "A=1"
                                          << "C" << false << "A";
    QTest::newRow("no printer") << ""
                                << "" << false << "";
    QTest::newRow("does not answer") << "A=x"
                                     << "" << false << "";
    QTest::newRow("refuses the document") << "A=1"
                                          << "" << true << "";
}

// Sent whole to the printer found as the template's print finds it, across, every sheet a
// page; otherwise the user's message and nothing sent.
void TestRibSheets::printed()
{
    QFETCH(QString, printers);
    QFETCH(QString, asked);
    QFETCH(bool, refuseEnd);
    QFETCH(QString, printedOn);
    ScriptedPrinters scripted;
    for (const QString& p : printers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString value = p.section(QLatin1Char('='), 1);
        scripted.printers.append(
            {p.section(QLatin1Char('='), 0, 0), value.toInt(), value != QLatin1String("x")});
    }
    scripted.refuseEnd = refuseEnd;
    const RibSheets sheets(m_tapered, Paper::A4, false);
    const QString said = printRibSheets(sheets, scripted, asked);
    if (printedOn.isEmpty()) {
        QCOMPARE(said, QStringLiteral("Imprimante non connectée"));
        QVERIFY(scripted.sent.isEmpty());
        return;
    }
    QCOMPARE(said, QString());
    QCOMPARE(scripted.current, printedOn);
    QCOMPARE(scripted.orientationsSet, QList<int>{2});
    QCOMPARE(scripted.sent.size(), 1);
    const QString copy = m_dir.filePath(QStringLiteral("sent.pdf"));
    QFile file(copy);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(scripted.sent.first());
    file.close();
    QCOMPARE(pdfPages(copy), sheets.sheetCount());
    QCOMPARE(PageReader::pageSize(copy), QSizeF(842, 595));
    QVERIFY(pageText(copy, 1).contains(QStringLiteral("R1")));
}

// Through the CUPS-PDF queue scripts/pdf-printer.sh sets up: what reaches the queue has a page
// for every sheet, every rib's label on it.
void TestRibSheets::printedOnQueue()
{
    if (!QPrinterInfo::availablePrinterNames().contains(Queue))
        QSKIP("No ProfilsPDF queue: run the test through scripts/pdf-printer.sh, as ./test does.");
    if (!runProgram(QStringLiteral("lpstat"), {QStringLiteral("-v"), Queue})
             .contains(QStringLiteral("cups-pdf:")))
        QSKIP("The ProfilsPDF printer is not a CUPS-PDF queue: its pages cannot be read back.");
    const RibSheets sheets(m_tapered, Paper::A4, true);
    QtPrinters printers;
    const QSet<QString> before = PageReader::cupsPdfFiles();
    QCOMPARE(printRibSheets(sheets, printers, Queue), QString());
    QCOMPARE(printers.current(), Queue);

    QString page;
    for (QDeadlineTimer deadline(30000); page.isEmpty() && !deadline.hasExpired();) {
        QTest::qWait(100);
        const QSet<QString> now = PageReader::cupsPdfFiles() - before;
        if (now.isEmpty() ||
            !runProgram(QStringLiteral("lpstat"), {QStringLiteral("-o"), Queue}).trimmed().isEmpty())
            continue;
        if (!PageReader::pageSize(*now.begin()).isEmpty())
            page = *now.begin();
    }
    QVERIFY2(!page.isEmpty(), "nothing came out of the queue");
    const QString copy = m_dir.filePath(QStringLiteral("queued.pdf"));
    QVERIFY(QFile::copy(page, copy));
    QFile::remove(page);
    QCOMPARE(pdfPages(copy), sheets.sheetCount());
    const QSizeF size = PageReader::pageSize(copy);
    QVERIFY2(std::abs(size.width() - 595) < 1 && std::abs(size.height() - 842) < 1,
             qPrintable(QString::number(size.width())));
    QString text;
    for (int k = 1; k <= sheets.sheetCount(); ++k)
        text += pageText(copy, k);
    for (const Ribs::Rib& rib : m_tapered)
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\b%1\\s+corde").arg(rib.number))),
                 qPrintable(rib.number));
    qInfo("CUPS-PDF: %d pages came out of the queue", sheets.sheetCount());
}

QTEST_MAIN(TestRibSheets)
#include "tst_ribsheets.moc"
