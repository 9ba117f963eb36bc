/*
 * Lays a drawing over a grid of overlapping pages. The constructor fixes the page counts and the
 * drawing point at the top left of the first page. onPage shifts any drawing point by its page's
 * offset, and the crosses and page number are placed through it.
 */
#include "PageTiles.h"

#include "Colours.h"
#include "TemplateCanvas.h"

#include <cmath>

namespace {

constexpr double PageNumberPoints = 10;
constexpr double CrossArmMm = 4;
constexpr double CrossInsetMm = 20; // from the ends of an overlap
constexpr double Tolerance = 1e-9;

// n pages cover n·usable − (n − 1)·OverlapMm. With 200 mm usable, 450 mm needs ceil(440 / 190) = 3
// pages, covering 580 mm. The tolerance keeps an exact fit, such as 390 mm, at 2 pages.
int pagesAlong(double length, double usable)
{
    return length <= usable + Tolerance
               ? 1
               : int(std::ceil((length - PageTiles::OverlapMm) / (usable - PageTiles::OverlapMm) -
                               Tolerance));
}

} // namespace

PageTiles::PageTiles(const QRectF& extent, const QSizeF& sheet)
    : m_area(MarginMm, MarginMm, sheet.width() - 2 * MarginMm, sheet.height() - 2 * MarginMm)
{
    m_columns = pagesAlong(extent.width(), m_area.width());
    m_rows = pagesAlong(extent.height(), m_area.height());
    const double coverWidth = m_columns * m_area.width() - (m_columns - 1) * OverlapMm;
    const double coverHeight = m_rows * m_area.height() - (m_rows - 1) * OverlapMm;
    // The spare cover is split evenly on both sides: 580 mm over a 450 mm drawing starts the cover
    // 65 mm left of the drawing.
    m_cover = QPointF(extent.left() - (coverWidth - extent.width()) / 2,
                      extent.top() - (coverHeight - extent.height()) / 2);
}

QPointF PageTiles::onPage(int page, const QPointF& drawing) const
{
    // Pages are numbered row by row. Each column further on moves the origin by the area width
    // less the overlap.
    const int column = page % m_columns, row = page / m_columns;
    const QPointF origin =
        m_cover + QPointF(column * (m_area.width() - OverlapMm), row * (m_area.height() - OverlapMm));
    return drawing - origin + m_area.topLeft();
}

void PageTiles::drawCrosses(int page, TemplateCanvas& canvas) const
{
    using Layer = TemplateCanvas::Layer;
    const TemplateCanvas::Pen mark{Colours::Black, 0.2, false};
    // Crosses in the middle of each overlap, near both ends of it.
    const double stepX = m_area.width() - OverlapMm, stepY = m_area.height() - OverlapMm;
    const auto cross = [&](const QPointF& centre) {
        const QPointF c = onPage(page, centre);
        canvas.path(Layer::Marks, {c - QPointF(CrossArmMm, 0), c + QPointF(CrossArmMm, 0)}, false, mark);
        canvas.path(Layer::Marks, {c - QPointF(0, CrossArmMm), c + QPointF(0, CrossArmMm)}, false, mark);
    };
    for (int r = 0; r < m_rows; ++r) {
        const double top = m_cover.y() + r * stepY;
        for (int j = 1; j < m_columns; ++j) {
            // Page j starts j·stepX into the cover and page j − 1 ends OverlapMm later, so this is
            // the middle of the overlap between them. Each row gets crosses CrossInsetMm in from
            // its top and bottom.
            const double x = m_cover.x() + j * stepX + OverlapMm / 2;
            cross({x, top + CrossInsetMm});
            cross({x, top + m_area.height() - CrossInsetMm});
        }
    }
    for (int col = 0; col < m_columns; ++col) {
        const double left = m_cover.x() + col * stepX;
        for (int j = 1; j < m_rows; ++j) {
            const double y = m_cover.y() + j * stepY + OverlapMm / 2;
            cross({left + CrossInsetMm, y});
            cross({left + m_area.width() - CrossInsetMm, y});
        }
    }
}

void PageTiles::drawPageNumber(int page, TemplateCanvas& canvas, const QString& caption) const
{
    const QString number = QStringLiteral("page %1 / %2").arg(page + 1).arg(pageCount());
    canvas.text(TemplateCanvas::Layer::Text, m_area.topLeft() + QPointF(2, 2),
                caption.isEmpty() ? number : caption + QStringLiteral("  ") + number, PageNumberPoints,
                false);
}
