#include "SectionPreview.h"

#include "Colours.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Pixels left free around the drawing, and below it for the legend.
constexpr int Margin = 12;
constexpr int LegendHeight = 18;

QPainterPath pathOf(const QVector<QPointF>& outline, const QTransform& t)
{
    QPainterPath path;
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF p = t.map(outline[i]);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}

} // namespace

SectionPreview::SectionPreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(320, 140);
}

void SectionPreview::setOutlines(const QVector<QPointF>& original, const QVector<QPointF>& modified)
{
    m_original = original;
    m_modified = modified;
    update();
}

QTransform SectionPreview::transform() const
{
    // The chord always shows whole, whatever the outlines do (a flap turned up or down).
    double x0 = 0, x1 = 1, y0 = 0, y1 = 0;
    for (const QVector<QPointF>* outline : {&m_original, &m_modified}) {
        for (const QPointF& p : *outline) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
    }
    const QRectF box(QPointF(x0, y0), QPointF(x1, y1));
    const double width = std::max(1.0, double(this->width() - 2 * Margin));
    const double height = std::max(1.0, double(this->height() - 2 * Margin - LegendHeight));
    const double scale = std::min(width / std::max(box.width(), 1e-9), height / std::max(box.height(), 1e-9));
    // Centred in the free area; y grows upwards on the drawing, downwards on the screen. The
    // leading edge lies on the right, as on the main window's plot, so that a section looks the
    // same in both.
    const double right = Margin + (width - scale * box.width()) / 2 + scale * box.right();
    const double top = Margin + (height - scale * box.height()) / 2 + scale * box.bottom();
    return QTransform(-scale, 0, 0, -scale, right, top);
}

void SectionPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform t = transform();

    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.drawLine(t.map(QPointF(0, 0)), t.map(QPointF(1, 0)));
    for (int k = 0; k <= 10; ++k) {
        const QPointF p = t.map(QPointF(k / 10.0, 0));
        painter.drawLine(p + QPointF(0, -3), p + QPointF(0, 3));
    }

    const QColor green = Colours::toQColor(Colours::Green);
    const QColor yellow = Colours::toQColor(Colours::Yellow);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(green, 1.5));
    painter.drawPath(pathOf(m_original, t));
    painter.setPen(QPen(yellow, 1.5));
    painter.drawPath(pathOf(m_modified, t));

    const int y = height() - Margin / 2 - 4;
    painter.setPen(QPen(green, 2));
    painter.drawLine(Margin, y - 4, Margin + 20, y - 4);
    painter.drawText(Margin + 26, y, QStringLiteral("original"));
    if (!m_modified.isEmpty()) {
        painter.setPen(QPen(yellow, 2));
        painter.drawLine(Margin + 100, y - 4, Margin + 120, y - 4);
        painter.drawText(Margin + 126, y, QStringLiteral("modifié"));
    }
}
