#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <optional>

class QPainter;

// A drawing surface with a user coordinate system set from two corners: the screen plot or a
// printer page. Coordinates are handed over in single precision.
class PlotSurface
{
public:
    virtual ~PlotSurface() = default;

    // The drawable area gets left edge x1, top y1, right edge x2, bottom y2.
    void scale(double x1, double y1, double x2, double y2);
    // The whole surface takes its background colour.
    virtual void clear() {}
    // A surface may keep its picture under a key (the cleared plot with its grid) and put it back
    // at the next drawing instead of drawing it again; false when it keeps none for that key.
    virtual bool restorePicture(const QString& key)
    {
        Q_UNUSED(key);
        return false;
    }
    virtual void keepPicture(const QString& key) { Q_UNUSED(key); }

    // A segment in the given colour (the drawing colour without one); (x2, y2) becomes the
    // current point. Equal ends give one dot.
    void line(double x1, double y1, double x2, double y2, std::optional<int> colour = {});
    void lineTo(double x, double y, std::optional<int> colour = {});
    // Joined segments through the points, as many line() calls from each point to the next but
    // drawn at once; the last point becomes the current point.
    void polyline(const QVector<QPointF>& points, int colour);
    // Outline of a circle; the radius is measured in x units.
    void circle(double cx, double cy, double radius, int colour);

    double currentX() const { return m_current.x(); }
    double currentY() const { return m_current.y(); }
    void setCurrent(double x, double y);
    void setCurrentX(double x) { m_current.setX(float(x)); }

    // Width in device pixels (printer dots) of later lines and circles, at least 1.
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int width);
    // 0 solid, 1 dashed.
    int lineStyle() const { return m_lineStyle; }
    void setLineStyle(int style) { m_lineStyle = style; }

    void setFontName(const QString& name);
    void setFontSize(double points);
    void setBold(bool bold);
    QFont font() const { return m_font; }
    // Text with its top left corner at the current point, left to right whatever the axes do.
    void printText(const QString& text);

    // Mapping between user units and the device.
    QPointF toDevice(double x, double y) const;
    QPointF toUser(const QPointF& device) const;
    QRectF userRect() const { return {m_x1, m_y1, m_x2 - m_x1, m_y2 - m_y1}; }

protected:
    PlotSurface();
    // The painter of the surface, active, with no transform.
    virtual QPainter& painter() = 0;
    // The area that the user coordinates cover, in device coordinates.
    virtual QRectF drawableArea() const = 0;
    // Colour of lines drawn without one.
    virtual int foreground() const { return 0; }
    virtual bool antialiased() const { return false; }
    // Dash and gap lengths of the dashed style, in pen widths.
    virtual QVector<qreal> dashPattern() const { return {4, 2}; }

private:
    // The painter with the pen of lines of this colour.
    QPainter& penFor(int colour);
    void stroke(const QPointF& a, const QPointF& b, int colour);

    double m_x1 = 0, m_y1 = 0, m_x2 = 1, m_y2 = 1;
    QPointF m_current;
    int m_lineWidth = 1;
    int m_lineStyle = 0;
    QFont m_font;
};
