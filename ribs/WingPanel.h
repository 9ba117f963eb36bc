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

// A rectangular cut-out for the leading- or trailing-edge stock; width and height 0: none.
struct StockCutout
{
    double width = 0;  // along the chord: from the section's leading edge aft, or its trailing edge forward
    double height = 0; // centred on the section's mean line at the cut-out's inner face

    bool operator==(const StockCutout&) const = default;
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

    bool operator==(const WingPanel&) const = default;
};

} // namespace Ribs
