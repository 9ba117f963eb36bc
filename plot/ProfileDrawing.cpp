#include "ProfileDrawing.h"

#include "Colours.h"
#include "Database.h"
#include "PlotSurface.h"

#include <exception>

namespace PlotFrame {

void setDrawingFrame(PlotSurface& surface)
{
    surface.scale(PlotWidth, PlotHeight, 0, 0);
}

void drawGrid(PlotSurface& surface, bool gridShown)
{
    setDrawingFrame(surface);
    const int colour = gridShown ? Colours::Red : Colours::Black;
    // The last vertical line and the top ones lie outside the plot; they are drawn all the same.
    for (int i = 0; i <= 11; ++i)
        surface.line(i, 0, i, 20, colour);
    for (int j = 0; j <= 10; j += 2)
        surface.line(PlotWidth, j, 0, j, colour);
    surface.line(PlotWidth, PlotHeight / 2.0, 0, PlotHeight / 2.0, Colours::Red);
}

} // namespace PlotFrame

void drawProfile(PlotSurface& screen, ProfilePoints& points, const DrawSettings& settings, int& print,
                 PrintJob* job)
{
    using namespace PlotFrame;
    if (job)
        job->drawingBegins();
    const double chord = settings.chord;
    setDrawingFrame(screen);
    if (!settings.overprint)
        screen.clear();
    drawGrid(screen, settings.gridShown);
    const double K = thicknessFactor(settings.thickness);

    if (print == 1 && (!job || !job->setUp(chord, K)))
        print = 0;

    const QString name = settings.listText.trimmed();
    const QString folded = Database::foldName(name);
    try {
        const bool found = points.findProfile(name);
        screen.setCurrent(0, PlotHeight / 2.0);
        screen.line(PlotWidth, PlotHeight / 2.0, 0, PlotHeight / 2.0, Colours::DarkRed);
        if (!found) {
            if (print == 1)
                job->finish(settings.listText);
            return;
        }
        QPointF first = place(points.x(), points.y(), K);
        screen.setCurrent(first.x(), first.y());
        while (!points.atEnd()) {
            if (Database::foldName(points.name().trimmed()) != folded)
                break;
            const QPointF p = place(points.x(), points.y(), K);
            // Pen lift: a step that crosses 5 % of the chord towards the leading edge is the
            // jump between two runs of an outline, not a line of it.
            if (p.x() < 0.5 && screen.currentX() > 0.5)
                screen.setCurrent(p.x(), p.y());
            screen.lineTo(p.x(), p.y(), Colours::Green);
            if (print == 1)
                job->paperStep(points.x(), points.y());
            points.next();
        }
        if (print == 1)
            job->finish(settings.listText);

        if (!points.findProfile(name))
            return;
        first = place(points.x(), points.y(), K);
        screen.circle(first.x(), first.y(), MarkerRadius, Colours::Red);
    } catch (const std::exception&) {
        // The drawing stops silently at its first failure; what is drawn stays.
        if (print == 1 && job)
            job->abandon();
    }
}
