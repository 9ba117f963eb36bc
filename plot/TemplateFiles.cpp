/*
 * Builds PDF, SVG and DXF bytes in memory and hands them to save, which replaces the target only
 * once the whole file is written. write picks the writer by format; PDF pages are painted by a
 * PagePainter through paintPages, and SVG draws the template three times through a PainterCanvas,
 * once per layer, then merges the three outputs into one document with a group per layer. Failures
 * are thrown as TemplateError, mostly through cannotWrite naming the path.
 */
#include "TemplateFiles.h"

#include "TemplateCanvas.h"
#include "TemplateLayout.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace TemplateFiles {

// E.g. on Windows "d:/a/b.pdf" is shown as "d:\a\b.pdf".
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

namespace {

// paintPages turns this into 1200 / 25.4, about 47.24 units per millimetre.
constexpr int PdfDotsPerInch = 1200;
constexpr double SvgMarginMm = 5;

// The path of the outline closes with "Z": cutting software then takes it as one closed shape.
QString closedPathData(const QString& data)
{
    // A path of at least three space-separated tokens, starting with M, whose last token repeats
    // the first point, has that token replaced by Z: "M0,0 L5,0 L5,5 L0,0" becomes "M0,0 L5,0 L5,5
    // Z". Anything else is kept.
    const QStringList parts = data.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 3 || !parts.first().startsWith(QLatin1Char('M')) ||
        parts.last().mid(1) != parts.first().mid(1))
        return data;
    return QStringList(parts.mid(0, parts.size() - 1)).join(QLatin1Char(' ')) + QStringLiteral(" Z");
}

// Copies what an SVG generator drew inside its root element, leaving out its title,
// description and definitions.
void copyDrawing(const QByteArray& svg, QXmlStreamWriter& out, bool outline)
{
    QXmlStreamReader in(svg);
    // depth counts open elements, 1 being the generator's own root; skipped counts open elements
    // inside a dropped one, so their contents and end tags are dropped too.
    int depth = 0;
    int skipped = 0;
    while (!in.atEnd()) {
        const QXmlStreamReader::TokenType token = in.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (skipped ||
                (depth == 2 && (in.name() == QLatin1String("title") || in.name() == QLatin1String("desc") ||
                                in.name() == QLatin1String("defs")))) {
                ++skipped;
                continue;
            }
            // The root is left out, as the caller writes its own; its end tag, reached at depth 0,
            // is left out below.
            if (depth < 2)
                continue;
            // Outline paths are rewritten attribute by attribute so that d can be closed; their
            // end tag comes from the EndElement branch.
            if (outline && in.name() == QLatin1String("path")) {
                out.writeStartElement(in.name().toString());
                for (const QXmlStreamAttribute& a : in.attributes()) {
                    const QString value = a.name() == QLatin1String("d")
                                              ? closedPathData(a.value().toString())
                                              : a.value().toString();
                    out.writeAttribute(a.qualifiedName().toString(), value);
                }
                continue;
            }
            out.writeCurrentToken(in);
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (skipped) {
                --skipped;
                continue;
            }
            if (depth >= 1)
                out.writeEndElement();
        } else if (token == QXmlStreamReader::Characters && depth >= 2 && !skipped && !in.isWhitespace()) {
            out.writeCurrentToken(in);
        }
    }
}

} // namespace

void cannotWrite(const QString& path, const QString& why)
{
    throw TemplateError(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(shown(path), why));
}

void save(const QString& path, const QByteArray& bytes)
{
    // The whole file or nothing: it is written beside its place and takes it at the end.
    QSaveFile file(path);
    // QSaveFile writes beside the target and renames on commit; a file left uncommitted is
    // discarded, so the target keeps its old contents.
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    // A short write and a failed commit both throw.
    if (file.write(bytes) != bytes.size() || !file.commit())
        cannotWrite(path, file.errorString());
}

std::optional<Format> formatNamed(const QString& name)
{
    // Lower-cased first, so "DXF" matches; any other name, the empty one included, gives no
    // format.
    const QString n = name.toLower();
    if (n == QLatin1String("pdf"))
        return Format::Pdf;
    if (n == QLatin1String("svg"))
        return Format::Svg;
    if (n == QLatin1String("dxf"))
        return Format::Dxf;
    return std::nullopt;
}

std::optional<Format> formatOfPath(const QString& path)
{
    // The suffix after the last dot: "rib.v2.SVG" gives Svg, a name without a dot gives none.
    return formatNamed(QFileInfo(path).suffix());
}

QPageSize pageSize(Paper paper)
{
    // A4 is returned for A4 and any value outside the switch.
    switch (paper) {
    case Paper::A3:
        return QPageSize(QPageSize::A3);
    case Paper::Letter:
        return QPageSize(QPageSize::Letter);
    case Paper::A4:
        break;
    }
    return QPageSize(QPageSize::A4);
}

void paintPages(QPdfWriter& writer, QPainter& painter, int pageCount, const PagePainter& paint)
{
    for (int page = 0; page < pageCount; ++page) {
        // The first page exists once the painter has begun, so only later pages call newPage; a
        // failure names the page one-based.
        if (page > 0 && !writer.newPage())
            throw TemplateError(
                QStringLiteral("La page %1 du gabarit n'a pas pu être commencée.").arg(page + 1));
        paint(painter, page, writer.resolution() / 25.4);
    }
}

void paintPdf(const TemplateLayout& layout, QPdfWriter& writer, QPainter& painter)
{
    paintPages(writer, painter, layout.pageCount(),
               [&](QPainter& p, int page, double unitsPerMm) { layout.paintPage(p, page, unitsPerMm); });
}

QByteArray pdfBytes(const QString& path, Paper paper, bool upright, const QString& title, int pageCount,
                    const PagePainter& paint)
{
    // The inner scope destroys the writer after painter.end, before the buffer's bytes are
    // returned.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfDotsPerInch);
        // Zero margins put the painter's origin at the sheet's corner.
        writer.setPageLayout(QPageLayout(pageSize(paper),
                                         upright ? QPageLayout::Portrait : QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0)));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Profils"));
        QPainter painter;
        if (!painter.begin(&writer))
            cannotWrite(path, QStringLiteral("la page PDF n'a pas pu être commencée"));
        paintPages(writer, painter, pageCount, paint);
        painter.end();
    }
    return buffer.data();
}

void writePdf(const TemplateLayout& layout, const QString& path)
{
    save(path,
         pdfBytes(path, layout.paper(), layout.upright(), layout.rib().name, layout.pageCount(),
                  [&](QPainter& p, int page, double unitsPerMm) { layout.paintPage(p, page, unitsPerMm); }));
}

void writeSvg(const TemplateLayout& layout, const QString& path)
{
    const QRectF extent = layout.wholeExtent();
    // The extent grown by the margin on each side: an extent of 200 × 40 mm at (0, 0) gives a view
    // of 210 × 50 mm at (-5, -5).
    const QRectF view(extent.topLeft() - QPointF(SvgMarginMm, SvgMarginMm),
                      QSizeF(extent.width() + 2 * SvgMarginMm, extent.height() + 2 * SvgMarginMm));
    save(path,
         svgBytes(path, view, layout.rib().name, [&](TemplateCanvas& canvas) { layout.drawWhole(canvas); }));
}

QByteArray svgBytes(const QString& path, const QRectF& view, const QString& title, const Drawing& draw)
{
    // The view box in millimetres, its size rounded up to a tenth: at 254 dots to the inch a
    // size in tenths of a millimetre is written as the same length in millimetres.
    const QSize tenths(int(std::ceil(view.width() * 10 - 1e-6)), int(std::ceil(view.height() * 10 - 1e-6)));
    const QPointF origin = view.topLeft();

    // One generator a layer, each drawing the whole template with only its layer shown.
    const std::pair<TemplateCanvas::Layer, QString> layers[] = {
        {TemplateCanvas::Layer::Outline, QStringLiteral("CONTOUR")},
        {TemplateCanvas::Layer::Marks, QStringLiteral("REPERES")},
        {TemplateCanvas::Layer::Text, QStringLiteral("TEXTE")},
    };
    QByteArray drawn[3];
    for (int i = 0; i < 3; ++i) {
        QBuffer buffer(&drawn[i]);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setResolution(254);
        generator.setSize(tenths);
        generator.setViewBox(QRectF(0, 0, tenths.width() / 10.0, tenths.height() / 10.0));
        QPainter painter;
        if (!painter.begin(&generator))
            cannotWrite(path, QStringLiteral("le dessin SVG n'a pas pu être commencé"));
        // One unit per millimetre matches the view box, and origin puts the view's top left at the
        // generator's (0, 0).
        PainterCanvas canvas(painter, 1, origin);
        canvas.setOnly(layers[i].first);
        draw(canvas);
        painter.end();
    }

    QByteArray bytes;
    // The root's width, height and viewBox carry the same numbers, so one user unit is one
    // millimetre.
    QXmlStreamWriter out(&bytes);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("svg"));
    out.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    out.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    out.writeAttribute(QStringLiteral("baseProfile"), QStringLiteral("tiny"));
    out.writeAttribute(QStringLiteral("width"),
                       QString::number(tenths.width() / 10.0) + QStringLiteral("mm"));
    out.writeAttribute(QStringLiteral("height"),
                       QString::number(tenths.height() / 10.0) + QStringLiteral("mm"));
    out.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2")
                                                      .arg(QString::number(tenths.width() / 10.0),
                                                           QString::number(tenths.height() / 10.0)));
    out.writeTextElement(QStringLiteral("title"), title);
    for (int i = 0; i < 3; ++i) {
        out.writeStartElement(QStringLiteral("g"));
        out.writeAttribute(QStringLiteral("id"), layers[i].second);
        // Only the CONTOUR group has its paths closed.
        copyDrawing(drawn[i], out, layers[i].first == TemplateCanvas::Layer::Outline);
        out.writeEndElement();
    }
    out.writeEndElement();
    out.writeEndDocument();
    return bytes;
}

QString write(const TemplateLayout& layout, Format format, const QString& path)
{
    // Any format outside Svg and Dxf is written as PDF, the only one whose message gives the page
    // count.
    switch (format) {
    case Format::Svg:
        writeSvg(layout, path);
        return QStringLiteral("Gabarit écrit : %1").arg(shown(path));
    case Format::Dxf:
        writeDxf(layout, path);
        return QStringLiteral("Gabarit écrit : %1").arg(shown(path));
    case Format::Pdf:
        break;
    }
    writePdf(layout, path);
    const int pages = layout.pageCount();
    return QStringLiteral("Gabarit écrit : %1 (%2)")
        .arg(shown(path), pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages));
}

} // namespace TemplateFiles
