/*
 * Shows an ImageSurface as the widget's picture. Every access through surface() first resizes it
 * to the widget, and pointer moves are converted to the surface's user units before pointerMoved
 * is emitted.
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
    // The paint event covers the whole widget with the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ImageSurface& PlotWidget::surface()
{
    // Resizing on each access keeps the surface at the widget's size, even before the first resize
    // event.
    m_surface.resize(size());
    return m_surface;
}

void PlotWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, surface().image());
}

void PlotWidget::resizeEvent(QResizeEvent*)
{
    m_surface.resize(size());
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The position is converted by the surface just resized, so the units match what is on screen.
    const QPointF user = surface().toUser(event->position());
    emit pointerMoved(user.x(), user.y());
}
