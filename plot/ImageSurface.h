#pragma once

#include "PlotSurface.h"

#include <QImage>
#include <QPainter>
#include <memory>

// The screen plot's picture: kept in an image, so that it stays until it is cleared and each
// drawing adds to it.
class ImageSurface : public PlotSurface
{
public:
    explicit ImageSurface(QSize size = {1, 1}, int background = 0);
    ~ImageSurface() override;

    // Resizing keeps the part of the picture that still fits.
    void resize(QSize size);
    QSize size() const { return m_image.size(); }
    void clear() override;
    bool restorePicture(const QString& key) override;
    void keepPicture(const QString& key) override;
    // The picture as drawn so far.
    const QImage& image();
    int pixel(int x, int y);
    int background() const { return m_background; }
    void setForeground(int colour) { m_foreground = colour; }

protected:
    QPainter& painter() override;
    QRectF drawableArea() const override { return QRectF(QPointF(0, 0), QSizeF(m_image.size())); }
    int foreground() const override { return m_foreground; }

private:
    void endPainting();

    QImage m_image;
    QImage m_kept; // keepPicture's picture, shared with the image until either is drawn on
    QString m_keptKey;
    std::unique_ptr<QPainter> m_painter;
    int m_background = 0;
    int m_foreground = 65280;
};
