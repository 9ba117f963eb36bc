/*
 * Cuts a stored outline into runs at the jumps isJump finds, then joins the runs into one closed
 * path.
 */
#include "OutlineRuns.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace OutlineRuns {

bool isJump(double before, double step, double after)
{
    return std::abs(step) > 0.5 && before * step < 0 && after * step < 0;
}

QVector<QVector<QPointF>> split(const QVector<QPointF>& points)
{
    QVector<QVector<QPointF>> runs;
    if (points.isEmpty())
        return runs;
    const int n = int(points.size());
    // The nearest step before and after each point that moves along the chord.
    QVector<double> before(n, 0), after(n, 0);
    // before[i] is the last non-zero X step ending at or before point i, and after[i] is the first
    // one starting at or after it. At the outline's ends these stay 0, so the first and last steps
    // are never jumps.
    for (int i = 1; i < n; ++i) {
        const double dx = points[i].x() - points[i - 1].x();
        before[i] = dx != 0 ? dx : before[i - 1];
    }
    for (int i = n - 2; i >= 0; --i) {
        const double dx = points[i + 1].x() - points[i].x();
        after[i] = dx != 0 ? dx : after[i + 1];
    }
    runs.append(QVector<QPointF>{points[0]});
    for (int i = 1; i < n; ++i) {
        const double step = points[i].x() - points[i - 1].x();
        if (isJump(before[i - 1], step, after[i]))
            runs.append(QVector<QPointF>());
        runs.last().append(points[i]);
    }
    return runs;
}

QVector<QPointF> closed(const QVector<QPointF>& points)
{
    QVector<QPointF> outline;
    for (QVector<QPointF> run : split(points)) {
        // With two runs from leading edge to trailing edge, the second run ends where the first
        // stopped, so it is turned round. Its repeated end points are then skipped, and the
        // closing point is removed below.
        if (!outline.isEmpty() &&
            QLineF(outline.last(), run.last()).length() < QLineF(outline.last(), run.first()).length())
            std::reverse(run.begin(), run.end());
        for (const QPointF& p : run) {
            if (outline.isEmpty() || p != outline.last())
                outline.append(p);
        }
    }
    if (outline.size() > 1 && outline.first() == outline.last())
        outline.removeLast();
    return outline;
}

} // namespace OutlineRuns
