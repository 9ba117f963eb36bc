/*
 * Turns the main window's settings into a TemplateLayout. printedTemplate converts centimetres to
 * millimetres on A4 and hands over to templatePages, which fills a RibTemplate for the layout.
 */
#include "PrintedTemplate.h"

#include "Conversions.h"

#include <algorithm>

std::optional<double> typedChordCm(const QString& text)
{
    return TypedNumber(text);
}

TemplateLayout templatePages(const QString& name, const QVector<QPointF>& points, double chordMm, Paper paper,
                             const TemplateOptions& options)
{
    RibTemplate rib;
    rib.name = name;
    rib.points = points;
    rib.chordMm = chordMm;
    rib.base = options.base;
    rib.frame = options.frame;
    // The outline thickens by one OutlineMm per line-width step. A width of 0 or less still counts
    // as one step, and a width of 3 gives three times OutlineMm.
    rib.outlineMm = TemplateLayout::OutlineMm * std::max(1, options.lineWidth);
    return TemplateLayout(rib, paper, options.upright);
}

TemplateLayout printedTemplate(const QString& listText, const QVector<QPointF>& points, double chordCm,
                               const TemplateOptions& options)
{
    // A 25 cm chord becomes 250 mm.
    return templatePages(listText, points, chordCm * 10, Paper::A4, options);
}
