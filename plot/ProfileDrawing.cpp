#include "ProfileDrawing.h"

#include "Colours.h"
#include "Database.h"
#include "OutlineRuns.h"
#include "PlotSurface.h"

#include <cmath>
#include <exception>
#include <optional>
#include <utility>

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
        // The pen lifts only on the jump between two runs of an outline. Whether a long step
        // back along the chord is that jump is known at the next step that moves along the
        // chord: until then it is held, and drawn if the outline does not turn back after it.
        bool started = false;
        double lastX = 0, before = 0;
        QPointF last;
        std::optional<std::pair<QPointF, QPointF>> held;
        double heldStep = 0;
        while (!points.atEnd()) {
            if (Database::foldName(points.name().trimmed()) != folded)
                break;
            const double X = points.x();
            const QPointF p = place(X, points.y(), K);
            if (!started) {
                screen.line(p.x(), p.y(), p.x(), p.y(), Colours::Green);
            } else {
                const double step = X - lastX;
                if (held && step != 0) {
                    if (!OutlineRuns::isJump(before, heldStep, step))
                        screen.line(held->first.x(), held->first.y(), held->second.x(), held->second.y(),
                                    Colours::Green);
                    before = heldStep;
                    held.reset();
                }
                if (std::abs(step) > 0.5 && before * step < 0) {
                    held = std::make_pair(last, p);
                    heldStep = step;
                    // The point after a lift is a dot until the next line reaches it.
                    screen.line(p.x(), p.y(), p.x(), p.y(), Colours::Green);
                } else {
                    screen.line(last.x(), last.y(), p.x(), p.y(), Colours::Green);
                }
                if (step != 0 && !held)
                    before = step;
            }
            started = true;
            lastX = X;
            last = p;
            if (print == 1)
                job->paperStep(X, points.y());
            points.next();
        }
        // A long step that ends the outline is one of its lines.
        if (held)
            screen.line(held->first.x(), held->first.y(), held->second.x(), held->second.y(), Colours::Green);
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
