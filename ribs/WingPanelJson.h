#pragma once

#include "WingPanel.h"

#include <QByteArray>

// A wing panel's description as a small JSON file, one object whose keys are WingPanel's fields
// (the README shows one). Only the file's form is checked here; its values are checked when the
// ribs are made.
namespace Ribs {

// Throws RibError naming the key for text that is not a JSON object, a key it does not know, a
// required key missing (rootProfile, rootChord, span, and ribCount or stations) or a value of the
// wrong type. tipProfile and tipChord default to the root's, ribCount to the number of stations
// when they are given; the other keys to WingPanel's values.
WingPanel wingPanelFromJson(const QByteArray& json);

// Every field, stations instead of ribCount when there are any; stock cut-outs, jig tabs, lightening
// holes and a kerf only when set, and a stock's shape only when it is not a rectangle.
QByteArray wingPanelToJson(const WingPanel& panel);

} // namespace Ribs
