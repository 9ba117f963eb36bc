#pragma once

#include <QPointF>
#include <QVector>

// Where the pen lifts along a profile's outline, the same on the screen and on paper. The points
// are in stored order, X and Y in fractions of the chord.
//
// An outline is stored either as one run (trailing edge, over the nose, back to the trailing
// edge) or as two runs that both go from the leading edge to the trailing edge. The pen lifts
// only on the jump from the end of one run back to the start of the next.
namespace OutlineRuns {

// Whether a step along the chord (its X after minus its X before) is such a jump, given the
// nearest steps before and after it that move along the chord (0 when there is none): it crosses
// more than half the chord against both of them. The steps around it say which way the runs go,
// so that a long first or last segment of a coarse outline is still drawn.
bool isJump(double before, double step, double after);

// The outline cut at each jump, each run in stored order.
QVector<QVector<QPointF>> split(const QVector<QPointF>& points);

// The closed outline a template is cut along: the runs joined end to end, each run turned when
// its far end is nearer to where the previous one stopped. The last point is not repeated: the
// outline closes back to the first.
QVector<QPointF> closed(const QVector<QPointF>& points);

} // namespace OutlineRuns
