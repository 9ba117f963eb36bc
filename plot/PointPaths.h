#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVector>

// What the wing's drawings to scale share: a line through points, the box round them and the
// length of their scale bar.
namespace PointPaths {

// The open line through the points, each mapped by t.
QPainterPath polyline(const QVector<QPointF>& points, const QTransform& t);

// The box that holds bounds and every point. QRectF::united leaves out empty rectangles, so
// the points are added by their coordinates.
QRectF boundsWith(const QVector<QPointF>& points, const QRectF& bounds);

// The round length (1, 2 or 5 times a power of ten) nearest below wanted: what a scale bar
// shows.
double roundLength(double wanted);

} // namespace PointPaths
