#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class QPainter;
class QPdfWriter;
class TemplateCanvas;
class TemplateLayout;
enum class Paper;

// Template files for printing elsewhere and for cutters, at true scale, in millimetres:
// - PDF: the printed pages themselves, drawn by the same code as the print;
// - SVG: the template in one piece, width and height in mm, the outline one closed path; the
//   groups CONTOUR (the outline), REPERES (chord line, graduation, base) and TEXTE;
// - DXF R12: the same in one piece, the outline one closed polyline on layer CONTOUR, the
//   marks on REPERES, the name and the chord on TEXTE, so that a cutter cuts one layer and
//   engraves the others.
namespace TemplateFiles {

enum class Format { Pdf, Svg, Dxf };

// "pdf", "svg", "dxf", capitals ignored.
std::optional<Format> formatNamed(const QString& name);
// The format a file name's suffix names, if any.
std::optional<Format> formatOfPath(const QString& path);

// Writes the template; a file is replaced only once it is complete, so a failure leaves
// nothing written. Returns the line that tells the user what was written. Throws TemplateError.
QString write(const TemplateLayout& layout, Format format, const QString& path);
void writePdf(const TemplateLayout& layout, const QString& path);
void writeSvg(const TemplateLayout& layout, const QString& path);
void writeDxf(const TemplateLayout& layout, const QString& path);

// The file's path as the user reads it; the failure to write it, as a TemplateError; writes a
// file whole or not at all.
QString shown(const QString& path);
[[noreturn]] void cannotWrite(const QString& path, const QString& why);
void save(const QString& path, const QByteArray& bytes);

// Every page of the layout on a PDF writer, the painter begun on it: the writer gets the
// layout's sheet, and each page after the first begins a new one.
void paintPdf(const TemplateLayout& layout, QPdfWriter& writer, QPainter& painter);

// The same files for any drawing, so that every drawing made for cutting is written alike.
// path names the file in the message of a failure (a TemplateError); nothing is written here.
//
// A drawing in millimetres, y downwards, on a canvas.
using Drawing = std::function<void(TemplateCanvas& canvas)>;
// Page k of a document on a painter whose device has unitsPerMm units to the millimetre.
using PagePainter = std::function<void(QPainter& painter, int page, double unitsPerMm)>;

QPageSize pageSize(Paper paper);
// pageCount pages on a PDF writer, the painter begun on it; each page after the first begins a
// new sheet.
void paintPages(QPdfWriter& writer, QPainter& painter, int pageCount, const PagePainter& paint);
// A vector PDF of pageCount sheets of the paper.
QByteArray pdfBytes(const QString& path, Paper paper, bool upright, const QString& title, int pageCount,
                    const PagePainter& paint);
// An SVG of the part view of the drawing (millimetres), its width and height rounded up to a
// tenth of a millimetre, with the groups CONTOUR, REPERES and TEXTE.
QByteArray svgBytes(const QString& path, const QRectF& view, const QString& title, const Drawing& draw);
// A DXF R12 of the drawing in millimetres with y upwards (y negated), layers CONTOUR, REPERES and
// TEXTE.
QByteArray dxfBytes(const QString& path, const Drawing& draw);

} // namespace TemplateFiles
