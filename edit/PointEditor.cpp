#include "PointEditor.h"

#include "ProfileNames.h"

#include "Colours.h"
#include "DataSource.h"
#include "PlotSurface.h"
#include "ProfileDrawing.h"

#include <QWidget>
#include <exception>

namespace PointEditor {

namespace {

void drawMarker(PlotSurface& plot, const DataSource& points, double K, int colour)
{
    // A point whose value is not a number (read as empty) has no place: no marker, not one at 0.
    const QVariant x = points.field(QStringLiteral("X")), y = points.field(QStringLiteral("Y"));
    if (x.isNull() || y.isNull())
        return;
    const QPointF p = PlotFrame::place(x.toDouble(), y.toDouble(), K);
    plot.circle(p.x(), p.y(), PlotFrame::MarkerRadius, colour);
}

// The stepping goes on past each failing step: a profile without points still steps, and
// the row past the last one has no point to mark.
template <typename Step> void attempt(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

bool mayEdit(const QString& listText)
{
    return !ProfileNames::isReserved(listText);
}

bool toggle(QWidget* panel, QWidget* grid)
{
    if (!grid->isHidden()) {
        panel->show();
        grid->hide();
        return false;
    }
    panel->hide();
    grid->show();
    return true;
}

void step(PlotSurface& plot, DataSource& points, double thickness, int direction)
{
    using namespace PlotFrame;
    const double K = thicknessFactor(thickness);
    setDrawingFrame(plot);
    attempt([&] { drawMarker(plot, points, K, Colours::Black); });
    attempt([&] {
        if (direction == 1)
            points.moveNext();
        else
            points.movePrevious();
    });
    if (points.bof())
        attempt([&] { points.moveLast(); });
    if (points.eof()) {
        attempt([&] { points.moveFirst(); });
        plot.line(PlotWidth, PlotHeight / 2.0, PlotWidth, PlotHeight / 2.0, Colours::DarkRed);
    }
    attempt([&] { drawMarker(plot, points, K, Colours::Yellow); });
}

} // namespace PointEditor
