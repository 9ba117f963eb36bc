#pragma once

#include "HotWireMachine.h"

#include <QByteArray>

// A hot-wire machine's description as a small JSON file, lengths in millimetres, feed in mm/min:
//
//   { "towerDistance": 1000, "rootFace": 150, "axes": "XYUV",
//     "limits": { "X": [0, 600], "Y": [0, 300], "U": [0, 600], "V": [0, 300] },
//     "feed": 250, "kerfRoot": 1.0, "kerfTip": 1.2, "leadIn": 10,
//     "block": { "front": 20, "bottom": 20 }, "order": "te-first", "mirror": false }
//
// with, besides, "firstSurface" ("upper" or "lower") and the block's "margin", "length" and
// "height". Only the file's form is checked here; its values are checked when the cut is made.
namespace Foam {

// Throws Ribs::RibError naming the key for text that is not a JSON object, a key it does not know,
// a required key missing (towerDistance, rootFace, limits, feed, block with front and bottom), a
// value of the wrong type, or limits that do not name each of the axes once.
HotWireMachine machineFromJson(const QByteArray& json);

// Every key; the block's margin, length and height only when they are not their defaults.
QByteArray machineToJson(const HotWireMachine& machine);

} // namespace Foam
