/*
 * Draws one sheet of a RibSheets at the largest scale that fits the widget less an 8-unit margin,
 * centred, with a soft shadow on the window colour. The sheet index is kept in range whenever the
 * sheets change.
 */
#include "SheetView.h"

#include "RibSheets.h"

#include <QPainter>

#include <algorithm>

SheetView::SheetView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(200, 200);
}

void SheetView::setSheets(const RibSheets* sheets)
{
    m_sheets = sheets;
    // Keeps the chosen sheet when the new set still has it, otherwise moves to its last sheet;
    // with no sheets it is 0.
    m_sheet = sheets ? std::clamp(m_sheet, 0, std::max(0, sheets->sheetCount() - 1)) : 0;
    update();
}

void SheetView::showSheet(int sheet)
{
    m_sheet = std::max(0, sheet);
    update();
}

void SheetView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_sheets || m_sheet >= m_sheets->sheetCount())
        return;
    const QSizeF sheet = m_sheets->sheetMm();
    constexpr double Margin = 8;
    const double unitsPerMm =
        std::min((width() - 2 * Margin) / sheet.width(), (height() - 2 * Margin) / sheet.height());
    // Also false for a NaN scale, and for a negative one when the widget is smaller than its two
    // margins.
    if (!(unitsPerMm > 0))
        return;
    const QSizeF size = sheet * unitsPerMm;
    const QPointF corner((width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.fillRect(QRectF(corner + QPointF(3, 3), size), QColor(0, 0, 0, 60));
    painter.fillRect(QRectF(corner, size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(corner);
    m_sheets->paintSheet(painter, m_sheet, unitsPerMm);
}
