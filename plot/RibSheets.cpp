/*
 * Lays every rib of a panel out on sheets and draws them. The constructor works out, for each rib,
 * its bounding extent with its label, where its inside text fits and where its label goes. It then
 * packs the extents row by row into sheets, giving a rib too large for one sheet tiled pages of
 * its own. drawSheet, drawPiece and paintSheet replay that layout on a TemplateCanvas through
 * drawRib, which maps each point of the rib's frame onto the page.
 */
#include "RibSheets.h"

#include "Colours.h"
#include "Decimal.h"
#include "TemplateCanvas.h"

#include <QPageSize>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Layer = TemplateCanvas::Layer;
using Pen = TemplateCanvas::Pen;

constexpr double LabelGapMm = 2; // between a rib and its label
// Slack in the fit tests, so that an extent exactly as large as the printable area does not spill
// onto another row, sheet or set of tiles through rounding.
constexpr double Tolerance = 1e-9;

// The rib's frame has y up; the sheet's, y down.
QPointF drawn(const QPointF& p)
{
    // Flips y only, so applying it twice gives back the original point.
    return {p.x(), -p.y()};
}

// Lengths worked out for a rib, to a tenth of a millimetre as the rib set's messages give them,
// as the section operations write them.
QString millimetres(double value)
{
    // 123.46 is first rounded to 123.5, then written by Decimal::brief with " mm" after it.
    return Decimal::brief(std::round(value * 10) / 10) + QStringLiteral(" mm");
}

} // namespace

QString RibSheets::label(const Ribs::Rib& rib)
{
    // The multi-argument arg fills %1 to %3 in one pass, so a '%' inside the number or a length is
    // not taken as a placeholder.
    const QString label = QStringLiteral("%1  corde %2  station %3")
                              .arg(rib.number, millimetres(rib.chord), millimetres(rib.station));
    return rib.note.isEmpty() ? label : label + QStringLiteral("  ") + rib.note;
}

QString RibSheets::insideText(const Ribs::Rib& rib)
{
    return rib.sectionName.isEmpty() ? rib.number : rib.number + QStringLiteral("  ") + rib.sectionName;
}

namespace {

// Where a text of that size lies wholly inside the rib, clear of its holes: tried from the thickest
// part aft, then forwards, its middle on the middle of the rib at each place.
std::optional<QPointF> placeInside(const Ribs::Rib& rib, const QSizeF& size)
{
    // The outline and holes are turned into the sheet's y-down frame, the same frame as the text
    // boxes tested against them.
    QPolygonF outline;
    for (const QPointF& p : rib.outline)
        outline.append(drawn(p));
    QVector<QRectF> holes;
    for (const QVector<QPointF>& hole : rib.holes) {
        QPolygonF drawnHole;
        for (const QPointF& p : hole)
            drawnHole.append(drawn(p));
        // Each hole is reduced to its bounding box, so the text keeps off the whole box and not
        // just the hole's curve.
        holes.append(drawnHole.boundingRect());
    }
    const QRectF bounds = outline.boundingRect();
    // The chord line is engraved too: the text keeps off it.
    const QPointF chordFrom = drawn(rib.leadingEdge), chordTo = drawn(rib.trailingEdge);
    // The chord line's y at x, found by straight interpolation between the leading and trailing
    // edges.
    const auto chordAt = [&](double x) {
        return chordFrom.y() +
               (chordTo.y() - chordFrom.y()) * (x - chordFrom.x()) / (chordTo.x() - chordFrom.x());
    };
    // A hair of wood between the letters and the cut.
    constexpr double Clear = 0.5;
    // A box fits when its four corners and the middles of its top and bottom edges lie inside the
    // outline. No outline vertex may fall within it, which catches a narrow notch between the
    // tested points, and it may not meet any hole box. All of these tests use the box widened by
    // Clear.
    const auto fits = [&](const QRectF& box) {
        const QRectF wider = box.adjusted(-Clear, -Clear, Clear, Clear);
        for (const QPointF& corner : {wider.topLeft(), wider.topRight(), wider.bottomLeft(),
                                      wider.bottomRight(), wider.center() - QPointF(0, wider.height() / 2),
                                      wider.center() + QPointF(0, wider.height() / 2)}) {
            if (!outline.containsPoint(corner, Qt::OddEvenFill))
                return false;
        }
        for (const QPointF& p : outline) {
            if (wider.contains(p))
                return false;
        }
        for (const QRectF& hole : holes) {
            if (wider.intersects(hole))
                return false;
        }
        return true;
    };
    // The first candidate centres the text at 30% of the rib's width, then steps 1 mm aft, then
    // forwards. Example: bounds from 0 to 200 wide and text 40 wide give start 40. The lefts are
    // then 40 to 159 (159 + 40 < 200), followed by 39 down to 1.
    QVector<double> lefts;
    const double start = bounds.left() + 0.3 * bounds.width() - size.width() / 2;
    for (double x = start; x + size.width() < bounds.right(); x += 1)
        lefts.append(x);
    for (double x = start - 1; x > bounds.left(); x -= 1)
        lefts.append(x);
    for (const double left : lefts) {
        QVector<double> ys;
        const double middle = left + size.width() / 2;
        // These are the outline's crossings with the vertical through the text's middle. An edge
        // counts when its ends lie on opposite sides of that line.
        for (int i = 0; i < outline.size(); ++i) {
            const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
            if ((a.x() <= middle) != (b.x() <= middle))
                ys.append(a.y() + (b.y() - a.y()) * (middle - a.x()) / (b.x() - a.x()));
        }
        // Fewer than two crossings means the middle misses the rib's inside, so this place is
        // skipped.
        if (ys.size() < 2)
            continue;
        std::sort(ys.begin(), ys.end());
        // Above the chord line first, where a cambered rib is deepest, then below it.
        const double chordTop = std::min(chordAt(left), chordAt(left + size.width()));
        const double chordBottom = std::max(chordAt(left), chordAt(left + size.width()));
        for (const double top : {chordTop - Clear - size.height(), chordBottom + Clear}) {
            const QRectF box(QPointF(left, top), size);
            if (fits(box))
                return box.topLeft();
        }
    }
    // No place fits at this size. The constructor then tries smaller sizes, then the number alone.
    return std::nullopt;
}

} // namespace

RibSheets::RibSheets(QVector<Ribs::Rib> ribs, Paper paper, bool upright)
    : m_ribs(std::move(ribs)), m_paper(paper), m_upright(upright)
{
    if (m_ribs.isEmpty())
        throw TemplateError(QStringLiteral("Aucune nervure à placer."));
    // The page size is given upright, so it is transposed for a sheet laid across.
    const QSizeF portrait = TemplateFiles::pageSize(paper).size(QPageSize::Millimeter);
    m_sheet = upright ? portrait : portrait.transposed();

    for (const Ribs::Rib& rib : std::as_const(m_ribs)) {
        TemplateLayout::checkChord(rib.chord);
        if (rib.outline.isEmpty())
            throw TemplateError(QStringLiteral("La nervure %1 n'a pas de contour.").arg(rib.number));
        QVector<QPointF> points;
        // The bounding box takes in everything that drawRib draws except the texts: the cut path,
        // the chord's ends and the board line.
        for (const QPointF& p : Ribs::cutPath(rib))
            points.append(drawn(p));
        points << drawn(rib.leadingEdge) << drawn(rib.trailingEdge);
        if (!rib.board.isNull())
            points << drawn(rib.board.p1()) << drawn(rib.board.p2());
        const QRectF outline = QPolygonF(points).boundingRect();
        const double printableHeight = m_sheet.height() - 2 * TemplateLayout::MarginMm;
        // Only a rib with a board line is refused for height here. Any other oversized rib is
        // tiled further on.
        if (!rib.board.isNull() && outline.height() > printableHeight) {
            throw TemplateError(
                QStringLiteral("La nervure %1 debout sur ses pieds de gabarit fait %2 de haut : "
                               "plus que les %3 de la planche. Baissez la hauteur au-dessus du "
                               "chantier ou prenez une planche plus grande.")
                    .arg(rib.number, millimetres(outline.height()), millimetres(printableHeight)));
        }
        Engraving engraving;
        // The full inside text is tried at 7, 6, 5 and 4 points, then the number alone at the same
        // sizes, and the first fit is kept. When nothing fits, points stays 0 and drawRib engraves
        // nothing.
        for (const QString& text : {insideText(rib), rib.number}) {
            for (const double points : InsidePoints) {
                if (const std::optional<QPointF> place = placeInside(rib, textSizeMm(text, points, false))) {
                    engraving = {text, *place, points};
                    break;
                }
            }
            if (engraving.points > 0)
                break;
        }
        m_engravings.append(engraving);
        const QPointF labelPlace(outline.left(), outline.bottom() + LabelGapMm);
        m_labelPlaces.append(labelPlace);
        // The extent is the rib's box united with the label's box, so the label is packed together
        // with its rib.
        m_extents.append(outline.united(QRectF(labelPlace, textSizeMm(label(rib), LabelPoints, false))));
    }

    const QRectF printable = printableArea();
    int current = -1; // the sheet being filled, while there is one
    double x = 0, y = 0, rowHeight = 0;
    for (int i = 0; i < m_ribs.size(); ++i) {
        const QRectF extent = m_extents[i];
        // A rib larger than the printable area gets one Page per tile. Its Placed area is the part
        // of the tile's area it covers, and m_pieces keeps its first page.
        if (extent.width() > printable.width() + Tolerance ||
            extent.height() > printable.height() + Tolerance) {
            const PageTiles tiles(extent, m_sheet);
            m_pieces.append(int(m_pages.size()));
            for (int page = 0; page < tiles.pageCount(); ++page) {
                const QRectF area =
                    QRectF(tiles.onPage(page, extent.topLeft()), extent.size()).intersected(tiles.area());
                m_placed.append({i, int(m_pages.size()), area, tiles.onPage(page, QPointF(0, 0))});
                m_pages.append(Page{i, page, tiles});
            }
            // Setting current to -1 makes the next rib open a new sheet.
            current = -1;
            continue;
        }
        // The row wraps only when it already holds a rib. Example: with a printable width of 180,
        // ribs 80 wide sit at left and left + 85. A third would reach left + 250, so it starts a
        // new row at y + rowHeight + GapMm.
        if (current >= 0 && x > printable.left() && x + extent.width() > printable.right() + Tolerance) {
            x = printable.left();
            y += rowHeight + GapMm;
            rowHeight = 0;
        }
        // A new sheet opens when none is open or the rib would pass the printable bottom. Each
        // such sheet is its own piece.
        if (current < 0 || y + extent.height() > printable.bottom() + Tolerance) {
            current = int(m_pages.size());
            m_pieces.append(current);
            m_pages.append(Page{});
            x = printable.left();
            y = printable.top();
            rowHeight = 0;
        }
        const QPointF place(x, y);
        // The origin is chosen so that a drawn point q of the rib lands at origin + q, putting the
        // extent's top-left at place.
        m_placed.append({i, current, QRectF(place, extent.size()), place - extent.topLeft()});
        x += extent.width() + GapMm;
        rowHeight = std::max(rowHeight, extent.height());
    }
}

QRectF RibSheets::printableArea() const
{
    return QRectF(QPointF(0, 0), m_sheet)
        .adjusted(TemplateLayout::MarginMm, TemplateLayout::MarginMm, -TemplateLayout::MarginMm,
                  -TemplateLayout::MarginMm);
}

template <typename Map> void RibSheets::drawRib(int index, TemplateCanvas& canvas, Map map) const
{
    const Ribs::Rib& rib = m_ribs[index];
    QVector<QPointF> outline;
    const QVector<QPointF> path = Ribs::cutPath(rib);
    outline.reserve(path.size());
    for (const QPointF& p : path)
        outline.append(map(drawn(p)));
    // The rib set closes the outline by returning to its first point; the canvas closes it.
    if (outline.size() > 2 && outline.first() == outline.last())
        outline.removeLast();
    canvas.path(Layer::Outline, outline, true, Pen{Colours::Green, TemplateLayout::OutlineMm, false});
    for (const QVector<QPointF>& hole : Ribs::cutHoles(rib)) {
        QVector<QPointF> points;
        for (const QPointF& p : hole)
            points.append(map(drawn(p)));
        canvas.path(Layer::Outline, points, true, Pen{Colours::Green, TemplateLayout::OutlineMm, false});
    }
    canvas.path(Layer::Marks, {map(drawn(rib.leadingEdge)), map(drawn(rib.trailingEdge))}, false,
                Pen{Colours::Black, TemplateLayout::MarkMm, true});
    const Pen mark{Colours::Black, TemplateLayout::MarkMm, false};
    if (!rib.board.isNull())
        canvas.path(Layer::Marks, {map(drawn(rib.board.p1())), map(drawn(rib.board.p2()))}, false, mark);
    for (const QVector<QPointF>& cut : rib.tabCuts) {
        QVector<QPointF> points;
        for (const QPointF& p : cut)
            points.append(map(drawn(p)));
        canvas.path(Layer::Marks, points, false, Pen{Colours::Red, TemplateLayout::MarkMm, true});
    }
    for (const QLineF& tick : rib.ticks)
        canvas.path(Layer::Marks, {map(drawn(tick.p1())), map(drawn(tick.p2()))}, false, mark);
    const Engraving& engraved = m_engravings[index];
    // An engraving whose size stayed 0 found no place and is not drawn.
    if (engraved.points > 0)
        canvas.text(Layer::Text, map(engraved.topLeft), engraved.text, engraved.points, false);
    canvas.text(Layer::Text, map(m_labelPlaces[index]), label(rib), LabelPoints, false);
}

void RibSheets::drawSheet(int sheet, TemplateCanvas& canvas) const
{
    // A sheet number out of range draws nothing.
    if (sheet < 0 || sheet >= m_pages.size())
        return;
    const Page& page = m_pages[sheet];
    // A sheet of placed ribs draws every Placed entry that lies on it, each shifted by its own
    // origin.
    if (page.tiledRib < 0) {
        for (const Placed& p : m_placed) {
            if (p.sheet == sheet)
                drawRib(p.rib, canvas, [&](const QPointF& q) { return p.origin + q; });
        }
        return;
    }
    // Clipping to the tile's area cuts off the parts of the rib that belong to other pages. clip
    // is then called with an empty rectangle before the page number is drawn.
    canvas.clip(page.tiles.area());
    drawRib(page.tiledRib, canvas, [&](const QPointF& q) { return page.tiles.onPage(page.tilePage, q); });
    page.tiles.drawCrosses(page.tilePage, canvas);
    canvas.clip(QRectF());
    page.tiles.drawPageNumber(page.tilePage, canvas, m_ribs[page.tiledRib].number);
}

void RibSheets::paintSheet(QPainter& painter, int sheet, double unitsPerMm) const
{
    // The canvas is given unitsPerMm, so drawSheet can keep working in millimetres whatever the
    // device.
    PainterCanvas canvas(painter, unitsPerMm);
    drawSheet(sheet, canvas);
}

QSizeF RibSheets::pieceMm(int piece) const
{
    // A sheet piece is the whole sheet. A tiled rib's piece is its extent with MarginMm on each
    // side: an extent of 400 × 120 becomes 400 + 2·MarginMm by 120 + 2·MarginMm.
    const Page& page = m_pages[m_pieces[piece]];
    if (page.tiledRib < 0)
        return m_sheet;
    const double margins = 2 * TemplateLayout::MarginMm;
    return m_extents[page.tiledRib].size() + QSizeF(margins, margins);
}

void RibSheets::drawPiece(int piece, TemplateCanvas& canvas) const
{
    const int first = m_pieces[piece];
    const Page& page = m_pages[first];
    if (page.tiledRib < 0) {
        drawSheet(first, canvas);
        return;
    }
    // The shift puts the extent's top-left at (MarginMm, MarginMm), so the whole rib is drawn in
    // one piece without tiling.
    const QPointF shift =
        QPointF(TemplateLayout::MarginMm, TemplateLayout::MarginMm) - m_extents[page.tiledRib].topLeft();
    drawRib(page.tiledRib, canvas, [&](const QPointF& q) { return q + shift; });
}
