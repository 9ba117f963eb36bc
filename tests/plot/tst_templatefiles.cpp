// Template files written and read back with the tools people open them with: poppler for the
// PDF, rsvg-convert and an XML reader for the SVG, the ezdxf library for the DXF.

#include "AirfoilGeometry.h"
#include "PageReader.h"
#include "RunProgram.h"
#include "TemplateFiles.h"
#include "TemplateLayout.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>

namespace {

// Returns the NACA 2412 section; the tests below take its points as x and y in fractions of the
// chord, with the upper surface stored before the lower one (see thicknessAt).
QVector<QPointF> naca2412()
{
    return AirfoilGeometry::naca(QStringLiteral("2412"));
}

// The same section stored as two runs from the leading edge, as older collections hold it.
QVector<QPointF> twoRuns(const QVector<QPointF>& selig)
{
    // The first run walks back from the nose to index 0 and the second walks forward from the
    // nose, so the nose point is stored twice. For example, five points with the nose at 2 become
    // indices 2, 1, 0, 2, 3, 4, which is one point more than the input.
    const int nose = AirfoilGeometry::leadingEdge(selig);
    QVector<QPointF> runs;
    for (int i = nose; i >= 0; --i)
        runs.append(selig[i]);
    for (int i = nose; i < selig.size(); ++i)
        runs.append(selig[i]);
    return runs;
}

// Puts the points into a RibTemplate at the given chord on A4, with false laying the sheet across
// (297 by 210 mm).
TemplateLayout layoutFor(const QVector<QPointF>& points, double chordMm)
{
    RibTemplate rib;
    rib.name = QStringLiteral("NACA 2412");
    rib.points = points;
    rib.chordMm = chordMm;
    return TemplateLayout(rib, Paper::A4, false);
}

// The section's true extent along and across the chord, and its thickness at a station, in
// fractions of the chord (the surfaces are the straight lines between the points).
struct Truth
{
    // Both are in fractions of the chord. Height is the overall extent across the chord, not the
    // thickness at one station.
    double length = 0, height = 0;
};
Truth truthOf(const QVector<QPointF>& points)
{
    // The sentinels are replaced by the first point. An empty list leaves them and gives -2e9 for
    // both extents.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const QPointF& p : points) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return {x1 - x0, y1 - y0};
}
// The upper surface is taken as indices 0 to the nose and the lower as the nose to the last point.
// Each is cut at X on the first segment that spans it, and the result is upper minus lower.
double thicknessAt(const QVector<QPointF>& selig, double X)
{
    const int nose = AirfoilGeometry::leadingEdge(selig);
    const auto at = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const QPointF a = selig[i], b = selig[i + 1];
            // A product of zero or below means X lies between the two x values, ends included. The
            // second test skips vertical segments, whose slope would divide by zero. For example,
            // a.x 0.3 and b.x 0.2 with X 0.25 gives -0.0025 and the y half-way between.
            if ((a.x() - X) * (b.x() - X) <= 0 && a.x() != b.x())
                return a.y() + (b.y() - a.y()) * (X - a.x()) / (b.x() - a.x());
        }
        // When no segment spans X, the result is NaN, and every tolerance check on it fails.
        return std::nan("");
    };
    // The second range stops at size()-1 so that i+1 stays a valid index.
    return at(0, nose) - at(nose, int(selig.size()) - 1);
}

// The green runs of one column of pixels: their middles.
QVector<double> greenMiddles(const QImage& sheet, int x)
{
    QVector<double> middles;
    int start = -1;
    // Running y up to height() adds one non-green step past the bottom, which closes a run that
    // touches the last row.
    for (int y = 0; y <= sheet.height(); ++y) {
        const bool green = y < sheet.height() && PageReader::isGreen(sheet.pixel(x, y));
        if (green && start < 0)
            start = y;
        if (!green && start >= 0) {
            // This is the centre of the rows start to y-1. For example, green rows 10 to 12 end at
            // y 13 and give 11.
            middles.append((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return middles;
}

QRect greenExtent(const QImage& sheet)
{
    // The sentinels stay when nothing is green, and then right < 0 yields a null QRect.
    int left = sheet.width(), top = sheet.height(), right = -1, bottom = -1;
    for (int y = 0; y < sheet.height(); ++y) {
        // Each row is read as QRgb words, which matches the 32-bit images made in this file.
        const auto* line = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
        for (int x = 0; x < sheet.width(); ++x) {
            if (PageReader::isGreen(line[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A QRect built from two corners includes both end pixels, so width() is right-left+1. That is
    // why callers subtract 1 before converting to millimetres.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Every page of a PDF at 254 dots to the inch, ten pixels to the millimetre.
QList<QImage> pages(const QString& pdf)
{
    // At 254 dots to the inch, 25.4 mm hold 254 pixels, which is 10 per mm. Turning off
    // antialiasing keeps stroke edges in pure colours that isGreen and isDark can classify.
    QTemporaryDir dir;
    bool ok = false;
    runProgram(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-aa"), QStringLiteral("no"),
                QStringLiteral("-aaVector"), QStringLiteral("no"), pdf, dir.filePath(QStringLiteral("p"))},
               &ok);
    QList<QImage> images;
    // pdftoppm writes one p-N.ppm per page under the "p" prefix. Sorting by name gives page order
    // for the page counts used here. If no files appear, the list comes back empty.
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("p-*.ppm")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        images.append(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
    return images;
}

// The alignment crosses of a page: the middles of dark horizontal strokes 8 mm long.
QList<QPointF> crosses(const QImage& sheet)
{
    QList<QPointF> found;
    for (int y = 0; y < sheet.height(); ++y) {
        int start = -1;
        // Running x up to width() closes a dark run that reaches the right edge.
        for (int x = 0; x <= sheet.width(); ++x) {
            const bool dark = x < sheet.width() && PageReader::isDark(sheet.pixel(x, y));
            if (dark && start < 0)
                start = x;
            if (!dark && start >= 0) {
                const int length = x - start;
                const QPointF middle((start + x - 1) / 2.0, y);
                // A vertical stroke of the same length through the middle makes it a cross.
                int down = 0;
                // This counts dark pixels in the 91 rows from y-45 to y+45 down the middle column
                // of the run.
                for (int v = y - 45; v <= y + 45; ++v)
                    down +=
                        v >= 0 && v < sheet.height() && PageReader::isDark(sheet.pixel(int(middle.x()), v));
                // At 10 pixels per mm, 75 to 90 pixels is 7.5 to 9 mm, bracketing the 8 mm stroke.
                // The vertical count must also reach 7.5 mm.
                if (length >= 75 && length <= 90 && down >= 75) {
                    bool merged = false;
                    for (QPointF& c : found) {
                        // A stroke several rows thick yields one candidate per row. Candidates
                        // within 3 px across and 4 px down are merged, pairwise averaging the y.
                        // For example, rows 100, 101 and 102 give 100.5 and then 101.25.
                        if (std::abs(c.x() - middle.x()) < 3 && std::abs(c.y() - y) < 4) {
                            c.setY((c.y() + y) / 2);
                            merged = true;
                        }
                    }
                    if (!merged)
                        found.append(middle);
                }
                start = -1;
            }
        }
    }
    return found;
}

// The absolute path is preferred when it exists; otherwise python3 is looked up on the path.
QString python()
{
    // Debian's own interpreter carries python3-ezdxf, whatever else is first on the path.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

} // namespace

// All output files go into m_dir, which QTemporaryDir removes when the test object is destroyed.
class TestTemplateFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs pdfAtTrueScale once for each row that this data function adds.
    void pdfAtTrueScale_data();
    void pdfAtTrueScale();
    void svgInMillimetres();
    void dxfReadBack();
    void longChordOnThreeSheets();
    void formats_data();
    void formats();
    void unwritableFileWritesNothing();

private:
    QTemporaryDir m_dir;
};

void TestTemplateFiles::pdfAtTrueScale_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::newRow("one run") << naca2412();
    // Both rows are measured against the same single-run truth, so the two-run form must draw the
    // same outline.
    QTest::newRow("two runs") << twoRuns(naca2412());
}

// Measured on the page at 254 dots to the inch: the chord from the outer edges of the outline
// less its width, the thickness at a quarter of the chord between the middles of the strokes.
void TestTemplateFiles::pdfAtTrueScale()
{
    QFETCH(QVector<QPointF>, points);
    // Each row writes its own file, named after its data tag.
    const QString path = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    // write returns the message shown to the user, which here includes a page count of one.
    QCOMPARE(TemplateFiles::write(layoutFor(points, 200), TemplateFiles::Format::Pdf, path),
             QStringLiteral("Gabarit écrit : %1 (1 page)").arg(path));
    // The size is in points: 297 by 210 mm at 72 points to the inch is about 842 by 595.
    QCOMPARE(PageReader::pageSize(path), QSizeF(842, 595));
    const QImage sheet = PageReader::raster(path, 254);
    QVERIFY(!sheet.isNull());
    // When PROFILS_PICTURES names a folder, the rendered page is saved there for inspection, with
    // spaces in the tag turned to hyphens.
    const QByteArray pictures = qgetenv("PROFILS_PICTURES");
    if (!pictures.isEmpty())
        sheet.save(QString::fromLocal8Bit(pictures) +
                   QStringLiteral("/page-%1.png")
                       .arg(QString::fromLatin1(QTest::currentDataTag())
                                .replace(QLatin1Char(' '), QLatin1Char('-'))));

    const QVector<QPointF> selig = naca2412();
    const QRect green = greenExtent(sheet);
    // The outermost green pixels include half the outline width on each side, so the outline width
    // is taken off. For example, 2004 pixels give 200.3 mm, less 0.3 mm of outline, which is 200.0
    // mm.
    const double chord = (green.width() - 1) / 10.0 - TemplateLayout::OutlineMm;
    QVERIFY2(std::abs(chord - 200 * truthOf(selig).length) <= 0.2,
             qPrintable(QStringLiteral("chord %1 mm").arg(chord)));
    // The leading edge 100 mm right of the middle of the sheet.
    QVERIFY2(std::abs(green.right() / 10.0 - 248.5) <= 0.25, qPrintable(QString::number(green.right())));

    // The leading edge sits at 248.5 mm and a quarter of the 200 mm chord is 50 mm, so the column
    // is at 198.5 mm. It must cross exactly two green strokes: the upper and lower surfaces.
    const QVector<double> strokes = greenMiddles(sheet, 1985); // 25 % of the chord, 198.5 mm
    QCOMPARE(strokes.size(), 2);
    // Using stroke middles cancels the stroke width. Dividing by 10 converts pixels to
    // millimetres.
    const double thickness = (strokes.last() - strokes.first()) / 10;
    const double truth = 200 * thicknessAt(selig, 0.25);
    QVERIFY2(std::abs(thickness - truth) <= 0.2,
             qPrintable(QStringLiteral("%1 mm for %2 mm").arg(thickness).arg(truth)));
    qInfo("PDF: chord %.2f mm for %.3f, thickness at 25 %% %.2f mm for %.3f", chord,
          200 * truthOf(selig).length, thickness, truth);

    // The outline is 0.3 mm wide: three pixels across a stroke that runs along the rows.
    int width = 0;
    // Column 1585 is 158.5 mm, which is 90 mm behind the leading edge. Rows 1000 down to 701 lie
    // above the chord line at row 1050, so only the upper surface crosses them. Three or four
    // pixels allows for how the 0.3 mm stroke falls on the pixel grid.
    for (int y = 1000; y > 700; --y)
        width += PageReader::isGreen(sheet.pixel(1585, y)) ? 1 : 0; // 45 % of the chord
    QVERIFY2(width >= 3 && width <= 4, qPrintable(QString::number(width)));

    // Nothing green along the chord line away from the ends and the ticks.
    int onChord = 0;
    for (int x = 600; x < 2400; ++x) {
        // The trailing edge is at 485 px and ticks follow every 200 px (20 mm). Columns within 8
        // px of a tick are skipped. For example, 690 is skipped and 700 is checked.
        if ((x - 485) % 200 < 8 || (x - 485) % 200 > 192)
            continue;
        // Rows 1047 to 1053 straddle the chord line at 105 mm, which must therefore be drawn in a
        // colour other than green.
        for (int y = 1047; y <= 1053; ++y)
            onChord += PageReader::isGreen(sheet.pixel(x, y)) ? 1 : 0;
    }
    QCOMPARE(onChord, 0);
    QCOMPARE(PageReader::textLine(path, QStringLiteral("Corde"), 16), QStringLiteral("Corde :  200 mm"));
    QVERIFY(PageReader::text(path).contains(QStringLiteral("NACA 2412")));
}

void TestTemplateFiles::svgInMillimetres()
{
    const QVector<QPointF> selig = naca2412();
    const QString path = m_dir.filePath(QStringLiteral("rib.svg"));
    TemplateFiles::write(layoutFor(selig, 200), TemplateFiles::Format::Svg, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(file.readAll());
    // group holds the id of the most recent <g> that has one, and the paths and texts that follow
    // are sorted by it.
    QString group, width, viewBox, outline;
    QStringList texts;
    QList<QVector<QPointF>> marks;
    int outlinePaths = 0;
    const auto pointsOf = [](const QString& d) {
        QVector<QPointF> points;
        // Only M and L commands with comma-separated pairs are read, and Z is ignored. For
        // example, "M 10,5 L 20.5,-3 Z" gives (10,5) and (20.5,-3).
        static const QRegularExpression pair(QStringLiteral("[ML]\\s*(-?[\\d.]+),(-?[\\d.]+)"));
        for (auto it = pair.globalMatch(d); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            points.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
        return points;
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            width = a.value(QStringLiteral("width")).toString();
            viewBox = a.value(QStringLiteral("viewBox")).toString();
        } else if (xml.name() == QLatin1String("g") && a.hasAttribute(QStringLiteral("id"))) {
            group = a.value(QStringLiteral("id")).toString();
        } else if (xml.name() == QLatin1String("path") && group == QLatin1String("CONTOUR")) {
            ++outlinePaths;
            outline = a.value(QStringLiteral("d")).toString();
        } else if (xml.name() == QLatin1String("path") && group == QLatin1String("REPERES")) {
            marks.append(pointsOf(a.value(QStringLiteral("d")).toString()));
        } else if (xml.name() == QLatin1String("text") && group == QLatin1String("TEXTE")) {
            // readElementText consumes the element up to its end tag and returns its text.
            texts.append(xml.readElementText());
        }
    }
    QVERIFY2(!xml.hasError(),
             qPrintable(QStringLiteral("%1 at line %2").arg(xml.errorString()).arg(xml.lineNumber())));
    // Width and height in millimetres, the view box the same numbers.
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("^([\\d.]+)mm$")).match(width);
    QVERIFY2(size.hasMatch(), qPrintable(width));
    // The view box width must be the same digits as the width in millimetres, so one user unit is
    // one millimetre. For example, width "297mm" goes with "0 0 297 210".
    QCOMPARE(viewBox.split(QLatin1Char(' ')).value(2), size.captured(1));
    QCOMPARE(outlinePaths, 1);
    QVERIFY2(outline.endsWith(QLatin1String(" Z")), qPrintable(outline.right(40)));
    QCOMPARE(texts, (QStringList{QStringLiteral("NACA 2412"), QStringLiteral("Corde :  200 mm")}));

    // The chord line runs 200 mm from the trailing edge; each point of the outline lies at its
    // place from there, within 0.01 mm.
    QPointF trailingEdge;
    int chordLines = 0;
    for (const QVector<QPointF>& m : marks) {
        // The chord line is the single two-point horizontal mark spanning 200 mm. Its first point
        // is taken as the trailing edge, which means it is drawn from left to right.
        if (m.size() == 2 && m[0].y() == m[1].y() && std::abs(m[1].x() - m[0].x() - 200) < 0.01) {
            trailingEdge = m[0];
            ++chordLines;
        }
    }
    QCOMPARE(chordLines, 1);
    const QVector<QPointF> drawn = pointsOf(outline);
    // The outline must be drawn point for point, in the stored order.
    QCOMPARE(drawn.size(), selig.size());
    double worst = 0;
    for (int i = 0; i < drawn.size(); ++i) {
        // x runs from the trailing edge toward the leading edge, and y is negated because SVG rows
        // grow downward. For example, (0.25, 0.06) lands 150 mm right of and 12 mm above the
        // trailing edge.
        const QPointF expected = trailingEdge + QPointF(200 * (1 - selig[i].x()), -200 * selig[i].y());
        worst = std::max(worst, QLineF(drawn[i], expected).length());
        QVERIFY2(QLineF(drawn[i], expected).length() <= 0.01,
                 qPrintable(QStringLiteral("point %1: %2, %3").arg(i).arg(drawn[i].x()).arg(drawn[i].y())));
    }
    qInfo("SVG: %s wide, outline points within %.4f mm of their places", qPrintable(width), worst);

    // A real viewer renders it: at 254 dots to the inch, ten pixels to the millimetre.
    const QString png = m_dir.filePath(QStringLiteral("rib.png"));
    bool ok = false;
    const QString said =
        runProgram(QStringLiteral("rsvg-convert"),
                   {QStringLiteral("-d"), QStringLiteral("254"), QStringLiteral("-p"), QStringLiteral("254"),
                    QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, path},
                   &ok);
    // -d and -p set 254 dots to the inch both ways, and -b fills the background white like paper.
    QVERIFY2(ok, qPrintable(said));
    const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);
    // The rendered width must be the width in millimetres times ten, within one pixel.
    QVERIFY(std::abs(rendered.width() - size.captured(1).toDouble() * 10) <= 1);
    const QRect green = greenExtent(rendered);
    const double along = (green.width() - 1) / 10.0 - TemplateLayout::OutlineMm;
    QVERIFY2(std::abs(along - 200 * truthOf(selig).length) <= 0.2, qPrintable(QString::number(along)));
    qInfo("SVG rendered by rsvg-convert: chord %.2f mm", along);
    const QByteArray pictures = qgetenv("PROFILS_PICTURES");
    if (!pictures.isEmpty())
        rendered.save(QString::fromLocal8Bit(pictures) + QStringLiteral("/svg.png"));
}

void TestTemplateFiles::dxfReadBack()
{
    const QVector<QPointF> selig = naca2412();
    const QString path = m_dir.filePath(QStringLiteral("rib.dxf"));
    TemplateFiles::write(layoutFor(selig, 200), TemplateFiles::Format::Dxf, path);
    // The script prints one JSON object summarising the DXF: its version, $INSUNITS, each
    // POLYLINE's layer, closure, vertex count and bounds, the LINE count per layer, each TEXT's
    // layer and content, and the number of audit errors.
    const QString script = QStringLiteral(R"(
import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
out = {'version': doc.dxfversion, 'units': doc.header.get('$INSUNITS'), 'polylines': [], 'lines': {}, 'texts': []}
for e in doc.modelspace():
    kind, layer = e.dxftype(), e.dxf.layer
    if kind == 'POLYLINE':
        points = [v.dxf.location for v in e.vertices]
        out['polylines'].append({'layer': layer, 'closed': e.is_closed, 'count': len(points),
            'xmin': min(p[0] for p in points), 'xmax': max(p[0] for p in points),
            'ymin': min(p[1] for p in points), 'ymax': max(p[1] for p in points)})
    elif kind == 'LINE':
        out['lines'][layer] = out['lines'].get(layer, 0) + 1
    elif kind == 'TEXT':
        out['texts'].append([layer, e.dxf.text])
out['errors'] = len(doc.audit().errors)
print(json.dumps(out))
)");
    bool ok = false;
    // With -c, the path after the script becomes sys.argv[1].
    const QString said = runProgram(python(), {QStringLiteral("-c"), script, path}, &ok);
    QVERIFY2(ok, qPrintable(QStringLiteral("ezdxf (Debian python3-ezdxf) could not read the file: ") + said));
    const QJsonObject dxf = QJsonDocument::fromJson(said.toUtf8()).object();
    // AC1009 is the DXF R12 version string, and $INSUNITS 4 means millimetres.
    QCOMPARE(dxf[QStringLiteral("version")].toString(), QStringLiteral("AC1009"));
    QCOMPARE(dxf[QStringLiteral("units")].toInt(), 4);
    QCOMPARE(dxf[QStringLiteral("errors")].toInt(), 0);
    const QJsonArray polylines = dxf[QStringLiteral("polylines")].toArray();
    QCOMPARE(polylines.size(), 1);
    const QJsonObject outline = polylines.first().toObject();
    QCOMPARE(outline[QStringLiteral("layer")].toString(), QStringLiteral("CONTOUR"));
    QVERIFY(outline[QStringLiteral("closed")].toBool());
    QCOMPARE(outline[QStringLiteral("count")].toInt(), selig.size());
    const Truth truth = truthOf(selig);
    const double length =
        outline[QStringLiteral("xmax")].toDouble() - outline[QStringLiteral("xmin")].toDouble();
    const double height =
        outline[QStringLiteral("ymax")].toDouble() - outline[QStringLiteral("ymin")].toDouble();
    // The DXF holds exact coordinates, so the tolerance is 0.01 mm rather than the 0.2 mm used for
    // rasters.
    QVERIFY2(std::abs(length - 200 * truth.length) <= 0.01, qPrintable(QString::number(length)));
    QVERIFY2(std::abs(height - 200 * truth.height) <= 0.01, qPrintable(QString::number(height)));
    qInfo("DXF: outline %.4f x %.4f mm for %.4f x %.4f", length, height, 200 * truth.length,
          200 * truth.height);
    // The chord line and the eleven ticks in two halves, on REPERES; the texts on TEXTE.
    QCOMPARE(dxf[QStringLiteral("lines")].toObject(), QJsonObject({{QStringLiteral("REPERES"), 23}}));
    QStringList named;
    // Each entry is [layer, text], in modelspace order. Only those on TEXTE are kept.
    for (const QJsonValue& t : dxf[QStringLiteral("texts")].toArray()) {
        if (t.toArray()[0].toString() == QLatin1String("TEXTE"))
            named.append(t.toArray()[1].toString());
    }
    QCOMPARE(named, (QStringList{QStringLiteral("NACA 2412"), QStringLiteral("Corde :  200 mm")}));
}

// 600 mm on A4 across: three pages; laid over each other by their crosses, the outline measures
// 600 mm.
void TestTemplateFiles::longChordOnThreeSheets()
{
    const QVector<QPointF> selig = naca2412();
    const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
    // A 600 mm chord on A4 across must need three pages.
    QCOMPARE(TemplateFiles::write(layoutFor(selig, 600), TemplateFiles::Format::Pdf, path),
             QStringLiteral("Gabarit écrit : %1 (3 pages)").arg(path));
    const QList<QImage> sheets = pages(path);
    QCOMPARE(sheets.size(), 3);
    for (int k = 1; k <= 3; ++k) {
        // -f and -l restrict the text to page k, and "-" sends it to standard output.
        const QString text = runProgram(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-f"), QString::number(k), QStringLiteral("-l"),
                                         QString::number(k), path, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("page %1 / 3").arg(k)), qPrintable(text));
    }
    // Each page's left edge, in pixels from the first page's, found from the crosses the page
    // shares with the one before it.
    double offset = 0;
    double left = 1e9, right = -1e9;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            const QList<QPointF> before = crosses(sheets[k - 1]), here = crosses(sheets[k]);
            QList<double> shifts;
            for (const QPointF& a : before) {
                for (const QPointF& b : here) {
                    // A shared cross lies in the right half of the earlier page and the left half
                    // of this one, on the same row within 2 px. Its x difference is how far right
                    // this page starts. For example, crosses at 287 mm and 10 mm give 2870 - 100 =
                    // 2770 px.
                    if (a.x() > sheets[k].width() / 2 && b.x() < sheets[k].width() / 2 &&
                        std::abs(a.y() - b.y()) < 2)
                        shifts.append(a.x() - b.x());
                }
            }
            // Exactly two crosses must be shared, and they must agree within a pixel; their mean
            // is added to the running offset.
            QVERIFY2(shifts.size() == 2,
                     qPrintable(QStringLiteral("page %1: %2 crosses shared").arg(k + 1).arg(shifts.size())));
            QVERIFY(std::abs(shifts[0] - shifts[1]) <= 1);
            offset += (shifts[0] + shifts[1]) / 2;
        }
        const QRect green = greenExtent(sheets[k]);
        // Each page's green extent is moved into the first page's pixel frame before the ends are
        // taken.
        left = std::min(left, offset + green.left());
        right = std::max(right, offset + green.right());
    }
    const double chord = (right - left) / 10 - TemplateLayout::OutlineMm;
    // The tolerance is 0.5 mm because it absorbs two pixel-level alignments across three sheets.
    QVERIFY2(std::abs(chord - 600 * truthOf(selig).length) <= 0.5,
             qPrintable(QStringLiteral("%1 mm").arg(chord)));
    qInfo("600 mm on A4, three pages laid by their crosses: %.2f mm for %.3f", chord,
          600 * truthOf(selig).length);
}

void TestTemplateFiles::formats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format"); // -1: none
    // The rows cover a lowercase suffix, a capitalised suffix, a suffix after folders, no suffix
    // and an unknown suffix.
    QTest::newRow("pdf") << "rib.pdf" << int(TemplateFiles::Format::Pdf);
    QTest::newRow("capitals") << "RIB.SVG" << int(TemplateFiles::Format::Svg);
    QTest::newRow("dxf") << "/a/b/rib.dxf" << int(TemplateFiles::Format::Dxf);
    QTest::newRow("no suffix") << "rib" << -1;
    QTest::newRow("other") << "rib.png" << -1;
}

void TestTemplateFiles::formats()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    const std::optional<TemplateFiles::Format> found = TemplateFiles::formatOfPath(name);
    // An empty optional is mapped to -1 to match the column.
    QCOMPARE(found ? int(*found) : -1, format);
}

void TestTemplateFiles::unwritableFileWritesNothing()
{
    // A folder that is a file: nothing can be written under it.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    // This creates an empty ordinary file, so any path beneath it has a file where a folder should
    // be.
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    for (TemplateFiles::Format format :
         {TemplateFiles::Format::Pdf, TemplateFiles::Format::Svg, TemplateFiles::Format::Dxf}) {
        // The .x suffix does not matter, because the format is passed explicitly.
        const QString path = blocker + QStringLiteral("/rib.x");
        try {
            // write must throw TemplateError; if it returns, QFAIL ends the test.
            TemplateFiles::write(layoutFor(naca2412(), 200), format, path);
            QFAIL("written");
        } catch (const TemplateError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Impossible d'écrire le fichier %1 : ").arg(path)),
                     qPrintable(e.message()));
        }
        // Each of the three formats must leave no file behind after failing.
        QVERIFY(!QFile::exists(path));
    }
}

// QTEST_MAIN supplies main(), which runs every private slot of the class in turn.
QTEST_MAIN(TestTemplateFiles)
#include "tst_templatefiles.moc"
