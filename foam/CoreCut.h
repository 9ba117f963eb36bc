#pragma once

#include "HotWireMachine.h"
#include "RibSet.h"
#include "WingPanel.h"

#include <QPointF>
#include <QRectF>
#include <QVector>

// The cut of a wing panel's foam core by a hot wire stretched between two towers.
//
// The root and tip sections are the panel's end ribs as ribSet makes them with only the sheeting
// taken off (no notch, stock, foot or hole: the core is one piece), at their chords, turned by the
// washout about washoutAxis and slid aft by the sweep. Each is moved out by half its face's kerf
// (Clipper, round joins), so that the core comes out at size where the wire burns more or less.
// Both kerf paths are then cut at their trailing edge (the point farthest aft along the chord line)
// and leading edge (farthest forward), and each surface resampled on the same number of points by
// fraction of its length: point k of the root and point k of the tip are reached at once, and so
// the leading edges and the trailing edges are.
//
// The faces are placed in the axes' coordinates, the horizontal axis along the chord (growing aft)
// and the vertical one up: the foremost point of either path lies blockMargin aft of the block's
// front, the lowest blockMargin above its bottom. The wire is straight, so each pair of points
// gives the towers' points where that line meets the towers' planes. The cut starts leadIn outside
// the block, level with the edge it enters by, and ends where it started.
namespace Foam {

// One face of the block.
struct FaceCut
{
    QString profile;
    double chord = 0;
    double kerf = 0;
    double distance = 0;       // from the first tower's plane
    QVector<QPointF> section;  // the core's outline on this face, closed, axes' coordinates
    QVector<QPointF> path;     // where the wire crosses this face, point by point (start and end outside)
    double pathLength = 0;     // of the kerf path, lead-in and lead-out left out
};

struct CoreCut
{
    FaceCut root;
    FaceCut tip;
    QVector<QPointF> firstTower;  // the first two axes at each point of the paths
    QVector<QPointF> secondTower; // the last two
    QVector<double> feeds; // F of the move to each point (the first, reached rapidly, has none): mm/min
                           // along the four axes together, so that the face moving farther goes at the feed
    int entryIndex = 1;    // the edge the wire enters by, first reached
    int leadingEdgeIndex = 0;  // where both faces reach their leading edge
    int trailingEdgeIndex = 0; // and their trailing edge (the first time)
    QRectF block;              // the block's side, the same on both faces
    double length = 0;  // summed over the moves, on the face moving farther, mm
    double minutes = 0; // at the feed
};

// Points the wire crosses each face at, per mm of the longest surface: about one every 0.25 mm, so
// that a straight move departs from the curve by less than 0.01 mm round a 5 mm nose.
constexpr double PathStep = 0.25;

// The cut of the panel on the machine. Throws Ribs::RibError naming the field of what it refuses:
// what ribSet refuses of the panel, a machine value out of range (the machine's JSON key), a block
// too small for the cores, and a cut that would take an axis past its travel ("limits"), the
// message naming the axis and by how much.
CoreCut coreCut(const Ribs::WingPanel& panel, const Ribs::PanelSections& sections, const HotWireMachine& machine);

// The panel's ends as the core's faces: only the sheeting taken off, in the panel's frame (x aft of
// the root's leading edge, y up), each a closed loop counterclockwise from its aft end; the tip second.
QVector<Ribs::Rib> coreSections(const Ribs::WingPanel& panel, const Ribs::PanelSections& sections);

} // namespace Foam
