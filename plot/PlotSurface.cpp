/*
 * Maps user coordinates set by scale() linearly onto the subclass's drawableArea, and draws
 * through the subclass's painter. A current point is kept: line, lineTo and polyline move it, and
 * printText starts from it. Input coordinates are rounded to float first.
 */
#include "PlotSurface.h"

#include "Colours.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <cmath>

PlotSurface::PlotSurface() = default;

void PlotSurface::scale(double x1, double y1, double x2, double y2)
{
    m_x1 = float(x1);
    m_y1 = float(y1);
    m_x2 = float(x2);
    m_y2 = float(y2);
}

// x1 maps to the left edge and y1 to the top, so scale(0, 1, 1, 0) puts y = 1 at the top with y
// growing upward.
QPointF PlotSurface::toDevice(double x, double y) const
{
    const QRectF a = drawableArea();
    const double fx = (float(x) - m_x1) / (m_x2 - m_x1);
    const double fy = (float(y) - m_y1) / (m_y2 - m_y1);
    return {a.left() + fx * a.width(), a.top() + fy * a.height()};
}

// This is the inverse of toDevice, without its rounding to float.
QPointF PlotSurface::toUser(const QPointF& device) const
{
    const QRectF a = drawableArea();
    const double fx = (device.x() - a.left()) / a.width();
    const double fy = (device.y() - a.top()) / a.height();
    return {m_x1 + fx * (m_x2 - m_x1), m_y1 + fy * (m_y2 - m_y1)};
}

void PlotSurface::setCurrent(double x, double y)
{
    m_current = QPointF(float(x), float(y));
}

void PlotSurface::setLineWidth(int width)
{
    m_lineWidth = std::max(1, width);
}

QPainter& PlotSurface::penFor(int colour)
{
    QPainter& p = painter();
    p.setRenderHint(QPainter::Antialiasing, antialiased());
    // An outline is hundreds of segments of one pen: the pen is set again only when it changes.
    const QColor color = Colours::toQColor(colour);
    const QPen& current = p.pen();
    const bool dashed = m_lineStyle == 1;
    // The pen is rebuilt only when its colour, width, caps, joins or dash differ. The dash is on
    // when the line style is 1.
    if (current.color() != color || current.width() != m_lineWidth || current.capStyle() != Qt::RoundCap ||
        current.joinStyle() != Qt::RoundJoin || (current.style() == Qt::CustomDashLine) != dashed ||
        (dashed && current.dashPattern() != dashPattern()) || (!dashed && current.style() != Qt::SolidLine)) {
        QPen pen(color, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (dashed)
            pen.setDashPattern(dashPattern());
        p.setPen(pen);
    }
    // With no brush, closed shapes drawn with this painter stay unfilled.
    if (p.brush().style() != Qt::NoBrush)
        p.setBrush(Qt::NoBrush);
    return p;
}

void PlotSurface::polyline(const QVector<QPointF>& points, int colour)
{
    if (points.isEmpty())
        return;
    QPolygonF device;
    device.reserve(points.size());
    for (const QPointF& u : points)
        device.append(toDevice(float(u.x()), float(u.y())));
    QPainter& p = penFor(colour);
    if (device.size() == 1)
        p.drawPoint(device.first());
    else
        p.drawPolyline(device);
    // The current point becomes the last point given. An empty list returns earlier and leaves the
    // current point unchanged.
    m_current = QPointF(float(points.last().x()), float(points.last().y()));
}

void PlotSurface::stroke(const QPointF& a, const QPointF& b, int colour)
{
    QPainter& p = penFor(colour);
    const QPointF da = toDevice(a.x(), a.y());
    const QPointF db = toDevice(b.x(), b.y());
    // Ends that land on the same device point are drawn as a dot.
    if (da == db)
        p.drawPoint(da);
    else
        p.drawLine(da, db);
}

void PlotSurface::line(double x1, double y1, double x2, double y2, std::optional<int> colour)
{
    const QPointF a{float(x1), float(y1)}, b{float(x2), float(y2)};
    stroke(a, b, colour.value_or(foreground()));
    m_current = b;
}

void PlotSurface::lineTo(double x, double y, std::optional<int> colour)
{
    line(m_current.x(), m_current.y(), x, y, colour);
}

void PlotSurface::circle(double cx, double cy, double radius, int colour)
{
    QPainter& p = painter();
    p.setRenderHint(QPainter::Antialiasing, antialiased());
    // The pen is set here directly and always solid, bypassing penFor's check. penFor resets it on
    // the next line if it differs.
    p.setPen(QPen(Colours::toQColor(colour), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = toDevice(cx, cy);
    // Only the horizontal scale sizes the radius, and abs keeps it positive when x2 < x1. With 100
    // device units over 2 user units, a radius of 0.1 gives 5.
    const double r = std::abs(float(radius) * drawableArea().width() / (m_x2 - m_x1));
    p.drawEllipse(c, r, r);
}

void PlotSurface::setFontName(const QString& name)
{
    m_font.setFamily(name);
}

void PlotSurface::setFontSize(double points)
{
    m_font.setPointSizeF(points);
}

void PlotSurface::setBold(bool bold)
{
    m_font.setBold(bold);
}

void PlotSurface::printText(const QString& text)
{
    QPainter& p = painter();
    p.setRenderHint(QPainter::Antialiasing, antialiased());
    p.setFont(m_font);
    p.setPen(Colours::toQColor(foreground()));
    // The current point is the text's top left, and the baseline is one ascent below it, measured
    // on the painter's device. Drawing text does not move the current point.
    const QPointF topLeft = toDevice(m_current.x(), m_current.y());
    const QFontMetricsF metrics(m_font, p.device());
    p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}
