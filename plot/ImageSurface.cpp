/*
 * Holds the plot in a QImage filled with the background colour. A QPainter is opened on it only
 * when drawing asks for one, and it is ended before the image is refilled, replaced, kept,
 * restored or handed out. keepPicture and restorePicture pair a saved picture with a key, so an
 * earlier drawing can be put back without redrawing.
 */
#include "ImageSurface.h"

#include "Colours.h"

#include <cstring>

ImageSurface::ImageSurface(QSize size, int background)
    : m_image(size.expandedTo({1, 1}), QImage::Format_RGB32), m_background(background)
{
    m_image.fill(Colours::toQColor(background));
}

ImageSurface::~ImageSurface()
{
    endPainting();
}

void ImageSurface::endPainting()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

QPainter& ImageSurface::painter()
{
    if (!m_painter)
        m_painter = std::make_unique<QPainter>(&m_image);
    return *m_painter;
}

void ImageSurface::resize(QSize size)
{
    size = size.expandedTo({1, 1});
    if (size == m_image.size())
        return;
    endPainting();
    // The new image starts as background and the old one is drawn at its top left. A smaller size
    // therefore crops the right and bottom, and a larger one pads with background.
    QImage bigger(size, QImage::Format_RGB32);
    bigger.fill(Colours::toQColor(m_background));
    QPainter p(&bigger);
    p.drawImage(0, 0, m_image);
    p.end();
    m_image = bigger;
}

void ImageSurface::clear()
{
    endPainting();
    m_image.fill(Colours::toQColor(m_background));
}

bool ImageSurface::restorePicture(const QString& key)
{
    if (key != m_keptKey || m_kept.size() != m_image.size())
        return false;
    endPainting();
    // Copied into the pixels already there: sharing the kept picture would cost a new buffer,
    // and its pages, at the first line drawn over it.
    if (m_image.isDetached() && m_image.format() == m_kept.format() &&
        m_image.bytesPerLine() == m_kept.bytesPerLine())
        std::memcpy(m_image.bits(), m_kept.constBits(), size_t(m_kept.sizeInBytes()));
    else
        m_image = m_kept.copy();
    return true;
}

void ImageSurface::keepPicture(const QString& key)
{
    endPainting();
    m_kept = m_image;
    m_keptKey = key;
}

const QImage& ImageSurface::image()
{
    endPainting();
    return m_image;
}

int ImageSurface::pixel(int x, int y)
{
    return Colours::fromQColor(QColor(image().pixel(x, y)));
}
