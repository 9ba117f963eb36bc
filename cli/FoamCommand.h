#pragma once

#include <QStringList>
#include <QTextStream>

// profils-cli foam [--collection DIR] PANEL.json MACHINE.json OUT.gcode: the hot-wire G-code of the
// wing panel's foam core (Foam::coreCut), its sections read from the collection, for the machine
// the second file describes. Returns 0 when written, 1 when refused (said on err, nothing
// written), 2 when the command line is not one of foam's, with nothing said: the caller prints
// the usage.
int writeFoamCore(const QStringList& args, QTextStream& out, QTextStream& err);

// The usage lines of the command, and what it does.
QString foamSyntax();
QString foamUsage();
