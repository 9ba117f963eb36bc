#pragma once

#include "PolarStore.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QChartView;

// Drawing polars on the four charts of the window "Polaire": each polar one curve in its own
// colour, named (the window's legend shows the names).
namespace PolarCharts {

struct Curve
{
    QString label; // "E387 — Re 100 000, Ncrit 9" in the legend
    QColor colour;
    QList<QPointF> points;
    std::optional<QPointF> mark; // the characteristic read off the first curve, in red
    bool dashed = false;         // a polar drawn beside another, that it was made from
};

// The colour of the curve at index: eight that stand apart, then round again.
QColor colour(int index);
// The shade of colour at index among count, from lighter to darker: the curves that belong with
// the one in colour.
QColor shade(const QColor& colour, int index, int count);
// The legend of the curves: a square of each colour (dashes for a dashed curve) and the curve's
// label, as rich text.
QString legend(const QList<Curve>& curves);

// Draws the curves on the view, the axes fitted to them (xRange: the x range to fit instead,
// when given).
void draw(QChartView* view, const QList<Curve>& curves, const QString& xTitle, const QString& yTitle,
          std::optional<std::pair<double, double>> xRange = std::nullopt);

// The drag range of Cz(Cx) that matters: from the smallest Cx to the largest below the stall
// (the angles up to that of Czmax), at most four times the smallest; the stalled points, whose
// drag runs ten times higher, are left beyond the right edge.
std::pair<double, double> usefulDragRange(const QList<QList<PolarStore::Point>>& polars);

// Every point of the polars, one line each with its section and conditions: comma-separated,
// decimal points, a header line. A polar along the flight (Reynolds number 0: each point at its
// own) has no Reynolds number written.
QByteArray csv(const QList<PolarStore::StoredPolar>& polars);

} // namespace PolarCharts
