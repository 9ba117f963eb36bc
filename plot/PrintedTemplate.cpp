#include "PrintedTemplate.h"

#include "Conversions.h"

#include <algorithm>

std::optional<double> typedChordCm(const QString& text)
{
    return TypedNumber(text);
}

TemplateLayout printedTemplate(const QString& listText, const QVector<QPointF>& points, double chordCm,
                               const TemplateOptions& options)
{
    RibTemplate rib;
    rib.name = listText;
    rib.points = points;
    rib.chordMm = chordCm * 10;
    rib.base = options.base;
    rib.frame = options.frame;
    rib.outlineMm = TemplateLayout::OutlineMm * std::max(1, options.lineWidth);
    return TemplateLayout(rib, Paper::A4, options.upright);
}
