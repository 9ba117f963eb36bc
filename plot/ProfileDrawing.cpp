#include "ProfileDrawing.h"

#include "Colours.h"
#include "Database.h"
#include "OutlineRuns.h"
#include "PlotSurface.h"

#include <QScopeGuard>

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

namespace {

// An overlaid profile's points, as the drawing walks them.
class OutlinePoints : public ProfilePoints
{
public:
    OutlinePoints(const QString& folded, const QVector<QPointF>& points) : m_name(folded), m_points(points) {}
    bool findProfile(const QString&) override
    {
        m_at = 0;
        return !m_points.isEmpty();
    }
    bool atEnd() const override { return m_at >= m_points.size(); }
    QString name() const override { return m_name; }
    double x() const override { return m_points.at(m_at).x(); }
    double y() const override { return m_points.at(m_at).y(); }
    void next() override { ++m_at; }

private:
    QString m_name;
    const QVector<QPointF>& m_points;
    int m_at = 0;
};

// Walks the outline from the current point of points while the name stays the profile's (folded).
// Throws what the points throw; what was drawn before stays.
void drawOutline(PlotSurface& screen, ProfilePoints& points, const QString& folded, double K, int colour)
{
    using namespace PlotFrame;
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
    // Joined segments are drawn together, as one polyline: the same lines as one by one.
    QVector<QPointF> run;
    const auto flush = [&] {
        if (run.size() >= 2)
            screen.polyline(run, colour);
        run.clear();
    };
    // What was read before a failure stays drawn, as line by line.
    const auto flushed = qScopeGuard(flush);
    const auto segment = [&](const QPointF& a, const QPointF& b) {
        if (run.isEmpty() || run.last() != a) {
            flush();
            run.append(a);
        }
        run.append(b);
    };
    const auto dot = [&](const QPointF& at) {
        flush();
        screen.line(at.x(), at.y(), at.x(), at.y(), colour);
    };
    QString sameName; // a name already found to be the profile's: not folded again
    while (!points.atEnd()) {
        if (const QString pointName = points.name(); pointName != sameName) {
            if (Database::foldName(pointName.trimmed()) != folded)
                break;
            sameName = pointName;
        }
        const double X = points.x();
        const QPointF p = place(X, points.y(), K);
        if (!started) {
            dot(p);
        } else {
            const double step = X - lastX;
            if (held && step != 0) {
                if (!OutlineRuns::isJump(before, heldStep, step))
                    segment(held->first, held->second);
                before = heldStep;
                held.reset();
            }
            if (std::abs(step) > 0.5 && before * step < 0) {
                held = std::make_pair(last, p);
                heldStep = step;
                // The point after a lift is a dot until the next line reaches it.
                dot(p);
            } else {
                segment(last, p);
            }
            if (step != 0 && !held)
                before = step;
        }
        started = true;
        lastX = X;
        last = p;
        points.next();
    }
    // A long step that ends the outline is one of its lines.
    if (held)
        segment(held->first, held->second);
    flush();
}

} // namespace

void drawProfile(PlotSurface& screen, ProfilePoints& points, const DrawSettings& settings)
{
    using namespace PlotFrame;
    setDrawingFrame(screen);
    // The cleared plot and its grid are the same at every redraw: the surface may keep them.
    const QString background = QStringLiteral("grille %1 %2 %3")
                                   .arg(int(settings.gridShown))
                                   .arg(screen.lineWidth())
                                   .arg(screen.lineStyle());
    if (screen.restorePicture(background)) {
        screen.setCurrent(0, PlotHeight / 2.0); // where the grid's last line ends
    } else {
        screen.clear();
        drawGrid(screen, settings.gridShown);
        screen.keepPicture(background);
    }
    const double K = thicknessFactor(settings.thickness);

    const QString name = settings.listText.trimmed();
    const QString folded = Database::foldName(name);
    try {
        const bool found = points.findProfile(name);
        screen.setCurrent(0, PlotHeight / 2.0);
        screen.line(PlotWidth, PlotHeight / 2.0, 0, PlotHeight / 2.0, Colours::DarkRed);
        // Under the current profile, which shows whole where they cross.
        for (const OverlaidProfile& overlaid : settings.overlaid) {
            const QString other = Database::foldName(overlaid.name.trimmed());
            if (other == folded || overlaid.points.isEmpty())
                continue;
            OutlinePoints outline(other, overlaid.points);
            outline.findProfile(other);
            drawOutline(screen, outline, other, K, overlaid.colour);
        }
        if (!found)
            return;
        drawOutline(screen, points, folded, K, settings.colour);

        if (!points.findProfile(name))
            return;
        const QPointF first = place(points.x(), points.y(), K);
        screen.circle(first.x(), first.y(), MarkerRadius, Colours::Red);
    } catch (const std::exception&) {
        // The drawing stops silently at its first failure; what is drawn stays, and the next
        // drawing reads the collection again.
        return;
    }
}
