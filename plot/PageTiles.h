#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class TemplateCanvas;

// A drawing too large for one sheet, cut into pages of the sheet less a margin at each edge:
// left to right, then top to bottom, each page overlapping the next by OverlapMm, the drawing
// centred on the pages it takes. Alignment crosses in the overlaps (the same points of the
// drawing on the two pages that share them) and "page k / n" in a corner let the sheets be
// laid over each other and taped together.
class PageTiles
{
public:
    static constexpr double OverlapMm = 10;
    // What printers leave blank at the edges of a sheet.
    static constexpr double MarginMm = 5;

    // One page.
    PageTiles() = default;
    // extent: what the drawing covers, in its own millimetres; sheet: the sheet as it lies.
    PageTiles(const QRectF& extent, const QSizeF& sheet);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int pageCount() const { return m_columns * m_rows; }
    // The part of the sheet every page prints on: the sheet less its margins.
    QRectF area() const { return m_area; }
    // Where a point of the drawing lies on page k (from 0), in the sheet's millimetres.
    QPointF onPage(int page, const QPointF& drawing) const;
    // Every alignment cross, placed for page k: those of other pages fall outside area(), so
    // draw them clipped to it.
    void drawCrosses(int page, TemplateCanvas& canvas) const;
    // "page k / n" in the top left corner of the area, after the caption when there is one.
    void drawPageNumber(int page, TemplateCanvas& canvas, const QString& caption = {}) const;

private:
    int m_columns = 1, m_rows = 1;
    QRectF m_area;
    QPointF m_cover; // the top left corner of page 1, in the drawing's millimetres
};
