// The rib sheets written to files.

#include "RibSheets.h"

#include "Decimal.h"
#include "TemplateCanvas.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace {

// A canvas that passes everything on moved by an offset.
class MovedCanvas : public TemplateCanvas
{
public:
    // Forwards every call to m_to with its coordinates shifted by offset; only a reference is
    // kept, so m_to must outlive this canvas.
    MovedCanvas(TemplateCanvas& to, const QPointF& offset) : m_to(to), m_offset(offset) {}

    void path(Layer layer, const QVector<QPointF>& points, bool closed, const Pen& pen) override
    {
        QVector<QPointF> moved;
        moved.reserve(points.size());
        for (const QPointF& p : points)
            moved.append(p + m_offset);
        m_to.path(layer, moved, closed, pen);
    }
    void text(Layer layer, const QPointF& topLeft, const QString& text, double points, bool bold) override
    {
        m_to.text(layer, topLeft + m_offset, text, points, bold);
    }
    // A null rectangle is passed on unmoved, since it lifts the clip rather than naming a place.
    void clip(const QRectF& rect) override { m_to.clip(rect.isNull() ? rect : rect.translated(m_offset)); }

private:
    TemplateCanvas& m_to;
    QPointF m_offset;
};

// The ribs left without a lightening hole, said after what was written so that the builder
// does not look for holes that are not there.
QString withoutHoles(const RibSheets& sheets)
{
    // A rib counts as left without a hole when its note is not empty; numbers follow the order of
    // sheets.ribs(), e.g. "3, 7" after the plural heading.
    QStringList numbers;
    for (const Ribs::Rib& rib : sheets.ribs()) {
        if (!rib.note.isEmpty())
            numbers.append(rib.number);
    }
    if (numbers.isEmpty())
        return {};
    return (numbers.size() == 1 ? QStringLiteral("\nSans évidement (trop mince) : ")
                                : QStringLiteral("\nSans évidement (trop minces) : ")) +
           numbers.join(QStringLiteral(", "));
}

QString ribsText(int count)
{
    // Zero and counts above one take the plural: 0 gives "0 nervures".
    return count == 1 ? QStringLiteral("1 nervure") : QStringLiteral("%1 nervures").arg(count);
}

QString title(int piece, int count)
{
    // piece is zero-based and shown one-based: piece 0 of 3 gives "Nervures, feuille 1 sur 3".
    return count == 1 ? QStringLiteral("Nervures")
                      : QStringLiteral("Nervures, feuille %1 sur %2").arg(piece + 1).arg(count);
}

// The DXF's opening comment: which offset its cut paths carry, so that the cutter is not told
// to allow for the kerf a second time.
QByteArray kerfComment(const RibSheets& sheets)
{
    // Only the first rib's kerf is read, so sheets must hold at least one rib; a kerf of 0.2 gives
    // offsets of 0.1 mm outward for outlines and inward for holes.
    const double kerf = sheets.ribs().first().kerf;
    const QString number = Decimal::significant(kerf, 6);
    const QString half = Decimal::significant(kerf / 2, 6);
    // A positive kerf names the offsets; zero or less says the paths lie on the contours. The 999
    // group code put before it marks a DXF comment line.
    const QString text =
        kerf > 0
            ? QStringLiteral("Trajets de coupe décalés pour un trait de coupe de %1 mm : contours %2 mm vers "
                             "l'extérieur, évidements %2 mm vers l'intérieur")
                  .arg(number, half)
            : QStringLiteral("Trajets de coupe sur les contours mêmes, sans décalage pour le trait de coupe");
    // The drawing's code page, as its texts.
    return "999\n" + text.toLatin1() + "\n";
}

} // namespace

TemplateFiles::PagePainter sheetPainter(const RibSheets& sheets)
{
    // The painter refers to sheets rather than holding its own, so it must not be called after
    // sheets is destroyed.
    return [&sheets](QPainter& painter, int page, double unitsPerMm) {
        sheets.paintSheet(painter, page, unitsPerMm);
    };
}

namespace RibFiles {

QString piecePath(const QString& path, int piece, int count)
{
    // A single piece keeps the path as given; otherwise a one-based number goes before the suffix:
    // "ribs.dxf", piece 1 of 3, gives "ribs-2.dxf", and "ribs" gives "ribs-2".
    if (count == 1)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // suffix is the text after the last dot of the file name, so the stem drops it and that dot.
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return stem + QStringLiteral("-%1").arg(piece + 1) +
           (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

QString write(const RibSheets& sheets, TemplateFiles::Format format, const QString& path)
{
    using TemplateFiles::Format;
    const QString ribs = ribsText(int(sheets.ribs().size()));
    if (format == Format::Pdf) {
        TemplateFiles::save(path, TemplateFiles::pdfBytes(path, sheets.paper(), sheets.upright(),
                                                          QStringLiteral("Nervures"), sheets.sheetCount(),
                                                          sheetPainter(sheets)));
        const int pages = sheets.sheetCount();
        return QStringLiteral("Nervures écrites : %1 (%2, %3)")
                   .arg(TemplateFiles::shown(path), ribs,
                        pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages)) +
               withoutHoles(sheets);
    }

    // Every file is made before any is written: a drawing that fails leaves the folder as it was.
    const int count = sheets.pieceCount();
    QStringList paths;
    QList<QByteArray> files;
    // Each piece gets its own file; draw captures piece by reference, which holds because svgBytes
    // and dxfBytes call it before returning.
    for (int piece = 0; piece < count; ++piece) {
        const QString file = piecePath(path, piece, count);
        const auto draw = [&](TemplateCanvas& canvas) { sheets.drawPiece(piece, canvas); };
        paths.append(file);
        if (format == Format::Svg) {
            files.append(TemplateFiles::svgBytes(file, QRectF(QPointF(0, 0), sheets.pieceMm(piece)),
                                                 title(piece, count), draw));
        } else {
            // Drawings have y upwards: the piece's bottom left corner at (0, 0).
            files.append(kerfComment(sheets) + TemplateFiles::dxfBytes(file, [&](TemplateCanvas& canvas) {
                             // Moving every point up by the piece's height before DxfCanvas
                             // negates y puts the bottom left at the origin: for a 300 mm piece, y
                             // 300 becomes 0, and the top edge, y 0, becomes -300, written as 300.
                             MovedCanvas moved(canvas, QPointF(0, -sheets.pieceMm(piece).height()));
                             draw(moved);
                         }));
        }
    }
    for (int i = 0; i < count; ++i) {
        try {
            // If a save fails, the files this call already saved are removed before the error is
            // rethrown.
            TemplateFiles::save(paths[i], files[i]);
        } catch (const TemplateError&) {
            for (int j = 0; j < i; ++j)
                QFile::remove(paths[j]);
            throw;
        }
    }
    if (count == 1)
        return QStringLiteral("Nervures écrites : %1 (%2)").arg(TemplateFiles::shown(path), ribs) +
               withoutHoles(sheets);
    return QStringLiteral("Nervures écrites : %1 à %2 (%3, %4 fichiers)")
               .arg(TemplateFiles::shown(paths.first()), TemplateFiles::shown(paths.last()), ribs)
               .arg(count) +
           withoutHoles(sheets);
}

} // namespace RibFiles
