/*
 * Paints an off-screen surface, resizes the surface with the widget, and reports the pointer in
 * the surface's user coordinates.
 */
#include "PlotWidget.h"

#include "Colours.h"

#include <QMouseEvent>
#include <QPainter>

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent), m_surface({1, 1}, Colours::Black)
{
    m_surface.setForeground(Colours::Green);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // The surface is resized to the widget, so its image covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_surface.image());
}

void PlotWidget::resizeEvent(QResizeEvent*)
{
    m_surface.resize(size());
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF user = m_surface.toUser(event->position());
    emit pointerMoved(user.x(), user.y());
}
