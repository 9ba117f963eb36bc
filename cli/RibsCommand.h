#pragma once

#include <QStringList>
#include <QTextStream>

// profils-cli ribs [--collection DIR] PANEL.json [--format pdf|svg|dxf] [--paper A4|A3|Letter]
// [--portrait|--landscape] OUT: every rib of the wing panel the JSON file describes, its sections
// read from the collection, laid on sheets at full size (RibSheets) and written to OUT. Returns 0
// when written, 1 when refused (said on err, nothing written), 2 when the command line is not one
// of ribs's, with nothing said: the caller prints the usage.
int writeRibs(const QStringList& args, QTextStream& out, QTextStream& err);

// The usage lines of the command, and what it does.
QString ribsSyntax();
QString ribsUsage();
