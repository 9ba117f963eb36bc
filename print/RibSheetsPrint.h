#pragma once

#include <QString>

class Printers;
class RibSheets;

// Prints every sheet on the system's printers, found as the template's print finds them
// (choosePrinter): printerName first when given, the sheets' orientation. The document is sent
// only once complete. Returns an empty string when sent, otherwise what the user is told
// ("Imprimante non connectée").
QString printRibSheets(const RibSheets& sheets, Printers& printers, const QString& printerName = {});
