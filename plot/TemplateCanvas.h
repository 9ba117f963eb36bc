#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>
#include <optional>

class QPainter;

// What a rib template is drawn on: a printed page, a PDF, an SVG or a DXF file, a preview.
// Coordinates are millimetres with y downwards.
class TemplateCanvas
{
public:
    // Cutting software takes each layer on its own: the outline is cut, marks and texts engraved.
    enum class Layer { Outline, Marks, Text };
    struct Pen
    {
        int colour = 0; // red + 256 * green + 65536 * blue
        double widthMm = 0.2;
        bool dashed = false; // dashes of 2 mm, gaps of 1 mm
    };

    virtual ~TemplateCanvas() = default;
    // A line through the points; a closed one returns to the first point.
    virtual void path(Layer layer, const QVector<QPointF>& points, bool closed, const Pen& pen) = 0;
    // A text in Arial of the given size in points, its top left corner at topLeft.
    virtual void text(Layer layer, const QPointF& topLeft, const QString& text, double points, bool bold) = 0;
    // Later drawing is cut to the rectangle; a null rectangle lifts the cut.
    virtual void clip(const QRectF&) {}
};

// A template canvas on any painter: a PDF writer, a printer, an SVG generator, an image. The
// painter's device units are unitsPerMm to the millimetre; the canvas's point originMm lies at
// the device's origin.
class PainterCanvas : public TemplateCanvas
{
public:
    PainterCanvas(QPainter& painter, double unitsPerMm, const QPointF& originMm = {});

    // When set, only this layer is drawn.
    void setOnly(std::optional<Layer> layer) { m_only = layer; }

    void path(Layer layer, const QVector<QPointF>& points, bool closed, const Pen& pen) override;
    void text(Layer layer, const QPointF& topLeft, const QString& text, double points, bool bold) override;
    void clip(const QRectF& rect) override;

    // The font of a text of the given size, for this painter's device.
    static double devicePointSize(double points, double unitsPerMm, int deviceDotsPerInch);

private:
    bool skips(Layer layer) const { return m_only && *m_only != layer; }
    QPointF device(const QPointF& mm) const { return (mm - m_origin) * m_units; }

    QPainter& m_painter;
    double m_units;
    QPointF m_origin;
    std::optional<Layer> m_only;
};

// The width and height of a text in Arial, in millimetres.
QSizeF textSizeMm(const QString& text, double points, bool bold);
