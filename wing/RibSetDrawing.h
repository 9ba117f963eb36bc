#pragma once

#include "RibSet.h"

#include <QRectF>
#include <QVector>

class QPainter;

// A wing panel's rib set drawn to scale in a given area of any painter (a widget, an image), on
// the black of the program's plot: the root and tip ribs in green, the others in yellow, the
// outer skin in grey. The scale is the same along both axes and a bar in the corner tells it.
namespace RibSetDrawing {

// The panel seen from above: the span to the right from the root, the chord downwards from the
// root's leading edge; each rib a line at its station from its leading edge to its trailing
// edge, as its washout shortens it, with its number where there is room for it.
void paintPlan(QPainter& painter, const QRectF& area, const QVector<Ribs::Rib>& ribs);

// Every rib as it will be cut, with its feet and holes, its chord line dashed and the board it
// stands on in grey, side by side in rows at one common scale, root first, each with its number,
// its station and its chord.
void paintRibs(QPainter& painter, const QRectF& area, const QVector<Ribs::Rib>& ribs);

// How many ribs paintRibs puts in a row to draw them largest in an area of that size.
int ribColumns(const QSizeF& area, const QVector<Ribs::Rib>& ribs);

} // namespace RibSetDrawing
