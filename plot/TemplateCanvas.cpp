/*
 * Turns millimetre drawing calls into QPainter calls: device() subtracts the origin and scales by
 * unitsPerMm, and setOnly makes path and text skip every other layer. Text sizes pass through
 * devicePointSize so that a text keeps its millimetre size on any device, and textSizeMm measures
 * text on an off-screen image.
 */
#include "TemplateCanvas.h"

#include "Colours.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

QFont arial(double pointSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

PainterCanvas::PainterCanvas(QPainter& painter, double unitsPerMm, const QPointF& originMm)
    : m_painter(painter), m_units(unitsPerMm), m_origin(originMm)
{
}

void PainterCanvas::path(Layer layer, const QVector<QPointF>& points, bool closed, const Pen& pen)
{
    if (skips(layer) || points.isEmpty())
        return;
    const double width = pen.widthMm * m_units;
    QPen qpen(Colours::toQColor(pen.colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (pen.dashed)
        qpen.setDashPattern({2 / pen.widthMm, 1 / pen.widthMm});
    m_painter.setPen(qpen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath line(device(points.first()));
    for (int i = 1; i < points.size(); ++i)
        line.lineTo(device(points[i]));
    if (closed)
        line.closeSubpath();
    // A single point has no segment to stroke, so it is drawn as a dot of the pen's width.
    if (points.size() == 1)
        m_painter.drawPoint(device(points.first()));
    else
        m_painter.drawPath(line);
}

double PainterCanvas::devicePointSize(double points, double unitsPerMm, int deviceDotsPerInch)
{
    // A device unit is 1 / unitsPerMm millimetre, whatever resolution the device reports: an SVG
    // generator draws in its view box's millimetres.
    return points * 25.4 * unitsPerMm / deviceDotsPerInch;
}

void PainterCanvas::text(Layer layer, const QPointF& topLeft, const QString& text, double points, bool bold)
{
    if (skips(layer))
        return;
    const QFont font = arial(devicePointSize(points, m_units, m_painter.device()->logicalDpiY()), bold);
    m_painter.setFont(font);
    m_painter.setPen(Colours::toQColor(0));
    const QFontMetricsF metrics(font, m_painter.device());
    // drawText places the baseline, so the ascent moves it down from topLeft.
    m_painter.drawText(device(topLeft) + QPointF(0, metrics.ascent()), text);
}

void PainterCanvas::clip(const QRectF& rect)
{
    if (rect.isNull()) {
        m_painter.setClipping(false);
        return;
    }
    m_painter.setClipRect(QRectF(device(rect.topLeft()), rect.size() * m_units));
}

QSizeF textSizeMm(const QString& text, double points, bool bold)
{
    // Measured on a device of ten dots to the millimetre.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(10000);
    device.setDotsPerMeterY(10000);
    const QFontMetricsF metrics(arial(points, bold), &device);
    return {metrics.horizontalAdvance(text) / 10, metrics.height() / 10};
}
