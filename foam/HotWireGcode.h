#pragma once

#include "CoreCut.h"
#include "HotWireMachine.h"
#include "WingPanel.h"

#include <QString>

// The G-code of a core's cut, for a 4-axis hot-wire controller: millimetres, absolute (G21 G90,
// G94 feed per minute), a rapid move to the start outside the block, then every cutting move with
// its four axes, so that both ends of the wire stay on one straight line, and each its own F (see
// CoreCut::feeds). The header is comments only, plain ASCII, without semicolons or nested
// parentheses, which some controllers take for the start of a comment.
namespace Foam {

// The program; panelName names the panel in the header ("panneau.json", or its name in the collection).
QString hotWireGcode(const CoreCut& cut, const Ribs::WingPanel& panel, const HotWireMachine& machine,
                     const QString& panelName);

// Writes the G-code to path whole or not at all. Throws Ribs::RibError (field empty) with the
// system's reason when the file cannot be written.
void writeHotWireGcode(const QString& path, const QString& gcode);

// "Coupe : 1 234,5 mm en 4 min 56 s à 250 mm/min", the face moving farther measured.
QString cutSummary(const CoreCut& cut, const HotWireMachine& machine);

} // namespace Foam
