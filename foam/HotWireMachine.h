#pragma once

#include <QString>
#include <QVector>

// A 4-axis hot-wire machine as the builder describes it: two towers facing each other, each moving
// its end of the wire along two axes, and the foam block between them. Plain values, checked when
// the cut is made (CoreCut.h) and read from or written to a JSON file (MachineJson.h). Lengths in
// millimetres, in the axes' own coordinates.
namespace Foam {

// Travel of one axis, both ends included.
struct AxisTravel
{
    double low = 0;
    double high = 0;

    bool operator==(const AxisTravel&) const = default;
};

// Where the wire enters the section: at its trailing edge (from behind the block) or its leading
// edge (from in front of it).
enum class EntryEdge { TrailingEdge, LeadingEdge };

struct HotWireMachine
{
    double towerDistance = 1000; // between the two towers' wire planes
    double rootFace = 150;       // from the tower of the first two axes to the block's near face
    QString axes = QStringLiteral("XYUV"); // first tower's horizontal and vertical, then the second's
    QVector<AxisTravel> limits{{0, 600}, {0, 300}, {0, 600}, {0, 300}}; // in the order of `axes`
    double feed = 250;    // mm/min, at the face of the block that moves farther
    double kerfRoot = 0;  // width the wire burns away at the root face
    double kerfTip = 0;   // and at the tip face, where it moves at another speed
    double leadIn = 10;   // how far outside the block the wire starts, and ends
    double blockFront = 20;  // the block's leading-edge side, in the horizontal axes' coordinate
    double blockBottom = 20; // the block's bottom, in the vertical axes' coordinate
    double blockMargin = 5;  // foam kept ahead of the foremost leading edge and under the lowest point
    double blockLength = 0;  // along the chord; 0: the cores' extent and a margin at each end
    double blockHeight = 0;  // 0: the cores' height and a margin above and below
    EntryEdge entry = EntryEdge::TrailingEdge;
    bool upperFirst = true; // the upper surface cut before the lower
    bool mirror = false;    // the other wing: the root on the far face, the tip on the near one

    bool operator==(const HotWireMachine&) const = default;
};

} // namespace Foam
