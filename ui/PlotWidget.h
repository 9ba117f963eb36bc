#pragma once

#include "ImageSurface.h"

#include <QWidget>

// The screen plot: a picture box that keeps its drawing, black with a green drawing colour,
// and reports pointer moves in its current user units.
class PlotWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PlotWidget(QWidget* parent = nullptr);

    // The picture's surface, always the size of the widget (also before it is first shown).
    ImageSurface& surface();
    // The picture as it stands.
    QImage picture() { return surface().image(); }

signals:
    void pointerMoved(double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ImageSurface m_surface;
};
