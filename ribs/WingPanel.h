#pragma once

#include <QString>
#include <QVector>

// A wing panel as the builder describes it, root to tip: plain values, checked when the ribs are
// made (ribSet) and read from or written to a JSON file (WingPanelJson.h). Lengths in millimetres.
namespace Ribs {

// A notch for a spar, cut square to the rib's chord line from its top, its bottom or both.
struct SparNotch
{
    double position = 0; // the notch's centre, fraction of the rib's chord (strictly between 0 and 1)
    double width = 0;    // along the chord
    double depth = 0;    // from the rib's surface, after sheeting, at the notch's centre
    bool top = false;
    bool bottom = false;

    bool operator==(const SparNotch&) const = default;
};

// The section of a leading- or trailing-edge stock: a strip as sawn, or a triangle whose point is
// the section's edge (the usual trailing-edge stock).
enum class StockShape { Rectangle, Triangle };

// The seat of the leading- or trailing-edge stock; width and height 0: none. The rib stops at the
// stock's inner face, which stands square to the chord, and the stock's section is cut from it.
struct StockCutout
{
    double width = 0;  // along the chord: from the section's leading edge aft, or its trailing edge forward
    double height = 0; // of the inner face, centred on the section's mean line there
    StockShape shape = StockShape::Rectangle;

    bool operator==(const StockCutout&) const = default;
};

// Feet under each rib that stand on the flat building board: the ribs stand at the panel's heights
// and twist, and the feet are cut off once the wing holds together. None when width is 0.
struct JigTabs
{
    QVector<double> positions{0.15, 0.85}; // the feet's centres, fractions of the rib's chord
    double width = 0;                      // of each foot, along the board
    double board = 0;                      // the root rib's lowest point above the board

    bool operator==(const JigTabs&) const = default;
};

enum class HoleShape { Round, RoundedSlot };

// Holes cut between the spar and the trailing-edge stock to lighten the ribs; none when count is 0.
struct LighteningHoles
{
    int count = 0;     // at most; as many as fit in each rib
    double margin = 3; // wood kept between a hole and the rib's outline, and between two holes
    HoleShape shape = HoleShape::Round;

    bool operator==(const LighteningHoles&) const = default;
};

struct WingPanel
{
    QString rootProfile; // names in the collection; the same twice for a panel of one section
    QString tipProfile;
    double rootChord = 0;
    double tipChord = 0;
    double span = 0;
    int ribCount = 2;          // evenly spaced, the first at the root and the last at the tip
    QVector<double> stations;  // mm from the root; when given, they replace ribCount
    double sweep = 0;          // the tip's leading edge, mm aft of the root's
    double washout = 0;        // degrees at the tip, nose down, growing linearly from 0 at the root
    double washoutAxis = 0.25; // where each rib turns: this fraction of its chord, on the chord line
    double sheeting = 0;       // taken off the top and the bottom
    QVector<SparNotch> notches;
    StockCutout leadingEdgeStock;
    StockCutout trailingEdgeStock;
    JigTabs jigTabs;
    LighteningHoles lighteningHoles;
    double kerf = 0; // width a laser burns away: cut paths move out by half of it, holes in

    bool operator==(const WingPanel&) const = default;
};

} // namespace Ribs
