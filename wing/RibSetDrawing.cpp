/*
 * Paints a set of wing ribs in two black-background views, saving and restoring the painter around
 * each one. paintPlan shows the panel from above: each rib is a line from its front to its back at
 * its station, shifted by its sweep, with numbers where they fit. paintRibs lays the ribs out in a
 * grid whose column count ribColumns picks for the largest common scale. It draws each rib's skin
 * section, outline, holes, chord and board at that one scale. Both views end with a scale bar, and
 * the first and last ribs are drawn green, the rest yellow.
 */
#include "RibSetDrawing.h"

#include "Colours.h"
#include "Decimal.h"
#include "PointPaths.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Margin = 10;
constexpr double Gap = 8; // between two ribs of the grid
constexpr double ScaleBarRoom = 22;

QColor ribColour(int index, int count)
{
    return Colours::toQColor(index == 0 || index == count - 1 ? Colours::Green : Colours::Yellow);
}

const QColor Skin(110, 110, 110);
const QColor Text(220, 220, 220);

// A path is closed only when asked and when it has points.
QPainterPath pathOf(const QVector<QPointF>& points, const QTransform& t, bool closed)
{
    QPainterPath path = PointPaths::polyline(points, t);
    if (closed && !points.isEmpty())
        path.closeSubpath();
    return path;
}

// Starting from a zero-size rectangle at the first point keeps the origin out of the bounds. No
// points gives a null rectangle.
QRectF boundsOf(const QVector<QPointF>& points)
{
    if (points.isEmpty())
        return {};
    return PointPaths::boundsWith(points, QRectF(points.first(), points.first()));
}

// A bar of a round length (1, 2 or 5 times a power of ten millimetres) about a sixth of the
// area's width, in its lower right corner.
void paintScaleBar(QPainter& painter, const QRectF& area, double pixelsPerMm)
{
    // This also returns early for a scale that is zero, negative or NaN.
    if (!(pixelsPerMm > 0))
        return;
    const double length = PointPaths::roundLength(area.width() / 6 / pixelsPerMm);
    const double pixels = length * pixelsPerMm;
    const QPointF end(area.right() - Margin, area.bottom() - Margin);
    const QPointF start = end - QPointF(pixels, 0);
    painter.setPen(QPen(Text, 1));
    painter.drawLine(start, end);
    painter.drawLine(start, start - QPointF(0, 4));
    painter.drawLine(end, end - QPointF(0, 4));
    const QString label = Decimal::brief(length, 1) + QStringLiteral(" mm");
    const QFontMetricsF metrics(painter.font());
    // The label ends 6 px left of the bar's start, with its baseline on the bar.
    painter.drawText(QPointF(start.x() - metrics.horizontalAdvance(label) - 6, end.y()), label);
}

// The rib in its own frame with the skin it sits in, and the board under its feet.
QRectF ribBounds(const Ribs::Rib& rib)
{
    QRectF bounds = boundsOf(rib.section).united(boundsOf(rib.outline));
    // A null board adds nothing to the bounds.
    if (!rib.board.isNull())
        bounds = bounds.united(boundsOf({rib.board.p1(), rib.board.p2()}));
    return bounds;
}

} // namespace

namespace RibSetDrawing {

void paintPlan(QPainter& painter, const QRectF& area, const QVector<Ribs::Rib>& ribs)
{
    painter.save();
    painter.fillRect(area, Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    if (ribs.isEmpty()) {
        painter.restore();
        return;
    }
    // Panel coordinates: x along the span, y aft of the root's leading edge.
    QVector<QPointF> leading, trailing;
    for (const Ribs::Rib& rib : ribs) {
        // min and max make the line run from front to back whichever way the edges lie. For
        // example, edges at x 0 and 200 with a sweepOffset of 30 give 30 and 230.
        leading.append(
            QPointF(rib.station, rib.sweepOffset + std::min(rib.leadingEdge.x(), rib.trailingEdge.x())));
        trailing.append(
            QPointF(rib.station, rib.sweepOffset + std::max(rib.leadingEdge.x(), rib.trailingEdge.x())));
    }
    const QRectF box = boundsOf(leading + trailing);
    const QFontMetricsF metrics(painter.font());
    const double labelHeight = metrics.height() + 4;
    const QRectF free = area.adjusted(Margin, Margin + labelHeight, -Margin, -Margin - ScaleBarRoom);
    // The 1e-6 floor handles a box with no width: a single rib has one station, so the height
    // alone sets the scale.
    const double scale =
        std::min(free.width() / std::max(box.width(), 1e-6), free.height() / std::max(box.height(), 1e-6));
    // These offsets centre the scaled box in the free area, so a point maps to x·scale + left,
    // y·scale + top.
    const double left = free.left() + (free.width() - scale * box.width()) / 2 - scale * box.left();
    const double top = free.top() + (free.height() - scale * box.height()) / 2 - scale * box.top();
    const QTransform t(scale, 0, 0, scale, left, top);

    painter.setPen(QPen(Skin, 1));
    painter.drawPath(pathOf(leading, t, false));
    painter.drawPath(pathOf(trailing, t, false));
    // Numbers only where they do not run into each other, the root's and the tip's always.
    const auto labelLeft = [&](int i) {
        return t.map(leading[i]).x() - metrics.horizontalAdvance(ribs[i].number) / 2;
    };
    // The tip's label position is found first, so that middle labels can keep clear of it.
    const double tipLeft = labelLeft(int(ribs.size()) - 1);
    double lastLabelRight = -1e9;
    for (int i = 0; i < ribs.size(); ++i) {
        const bool last = i == ribs.size() - 1;
        const bool end = i == 0 || last;
        painter.setPen(QPen(ribColour(i, int(ribs.size())), end ? 2 : 1.2));
        const QPointF a = t.map(leading[i]);
        painter.drawLine(a, t.map(trailing[i]));
        const double x = labelLeft(i);
        const double right = x + metrics.horizontalAdvance(ribs[i].number);
        // A middle label is drawn only if it starts 4 px past the last label drawn and ends 4 px
        // before the tip's.
        if (i == 0 || last || (x > lastLabelRight + 4 && right < tipLeft - 4)) {
            painter.setPen(Text);
            painter.drawText(QPointF(x, a.y() - 5), ribs[i].number);
            lastLabelRight = right;
        }
    }
    paintScaleBar(painter, area, scale);
    painter.restore();
}

// Tries every column count from 1 to the number of ribs and keeps the first one with the strictly
// largest scale. For example, 5 ribs in 2 columns need 3 rows. The label height is a fixed 16 px
// here.
int ribColumns(const QSizeF& area, const QVector<Ribs::Rib>& ribs)
{
    if (ribs.isEmpty())
        return 1;
    QRectF box;
    // One box covers every rib, so all cells share a single scale.
    for (const Ribs::Rib& rib : ribs)
        box = box.isNull() ? ribBounds(rib) : box.united(ribBounds(rib));
    const int n = int(ribs.size());
    const double labelHeight = 16;
    int best = 1;
    double bestScale = 0;
    for (int columns = 1; columns <= n; ++columns) {
        const int rows = (n + columns - 1) / columns;
        const double cellWidth = (area.width() - 2 * Margin - (columns - 1) * Gap) / columns;
        const double cellHeight =
            (area.height() - 2 * Margin - ScaleBarRoom - (rows - 1) * Gap) / rows - labelHeight;
        const double scale =
            std::min(cellWidth / std::max(box.width(), 1e-6), cellHeight / std::max(box.height(), 1e-6));
        if (scale > bestScale) {
            bestScale = scale;
            best = columns;
        }
    }
    return best;
}

void paintRibs(QPainter& painter, const QRectF& area, const QVector<Ribs::Rib>& ribs)
{
    painter.save();
    painter.fillRect(area, Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    if (ribs.isEmpty()) {
        painter.restore();
        return;
    }
    QRectF box;
    for (const Ribs::Rib& rib : ribs)
        box = box.isNull() ? ribBounds(rib) : box.united(ribBounds(rib));
    const QFontMetricsF metrics(painter.font());
    const double labelHeight = metrics.height() + 2;
    const int n = int(ribs.size());
    const int columns = ribColumns(area.size(), ribs);
    const int rows = (n + columns - 1) / columns;
    const double cellWidth = (area.width() - 2 * Margin - (columns - 1) * Gap) / columns;
    const double cellHeight = (area.height() - 2 * Margin - ScaleBarRoom - (rows - 1) * Gap) / rows;
    // The floor keeps the scale positive, so the scale bar is still drawn in a tiny area.
    const double scale = std::max(1e-6, std::min(cellWidth / std::max(box.width(), 1e-6),
                                                 (cellHeight - labelHeight) / std::max(box.height(), 1e-6)));

    for (int i = 0; i < n; ++i) {
        const Ribs::Rib& rib = ribs[i];
        // Cells fill row by row: i % columns gives the column and i / columns the row.
        const QRectF cell(area.left() + Margin + (i % columns) * (cellWidth + Gap),
                          area.top() + Margin + (i / columns) * (cellHeight + Gap), cellWidth, cellHeight);
        // Leading edges one above the other in each column, y upwards.
        const double left = cell.left() + (cell.width() - scale * box.width()) / 2 - scale * box.left();
        // y is negated, so the box's largest y lands just below the label and the leading edges
        // stack in each column.
        const double top = cell.top() + labelHeight +
                           (cell.height() - labelHeight - scale * box.height()) / 2 + scale * box.bottom();
        const QTransform t(scale, 0, 0, -scale, left, top);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Skin, 1));
        painter.drawPath(pathOf(rib.section, t, false));
        painter.setPen(QPen(ribColour(i, n), 1.5));
        painter.drawPath(pathOf(rib.outline, t, true));
        for (const QVector<QPointF>& hole : rib.holes)
            painter.drawPath(pathOf(hole, t, true));
        // The chord line and the board it stands on: the twist the feet give the rib.
        painter.setPen(QPen(Skin, 1, Qt::DashLine));
        painter.drawLine(t.map(rib.leadingEdge), t.map(rib.trailingEdge));
        if (!rib.board.isNull()) {
            painter.setPen(QPen(Skin, 1));
            painter.drawLine(t.map(rib.board.p1()), t.map(rib.board.p2()));
        }
        painter.setPen(Text);
        const QString label =
            QStringLiteral("%1  %2 mm, corde %3 mm").arg(rib.number, Decimal::brief(rib.station, 1), Decimal::brief(rib.chord, 1));
        // The full label is shown only if it fits the cell's width, otherwise just the rib's
        // number.
        painter.drawText(QRectF(cell.left(), cell.top(), cell.width(), labelHeight),
                         Qt::AlignLeft | Qt::AlignTop,
                         metrics.horizontalAdvance(label) <= cell.width() ? label : rib.number);
    }
    paintScaleBar(painter, area, scale);
    painter.restore();
}

} // namespace RibSetDrawing
