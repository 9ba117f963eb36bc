#pragma once

#include <QString>

class Printers;

// The printer a document goes to, found as every print of the program finds it: the printer
// asked for first when the system has it, then the system's printers in their order. The first
// that answers (its orientation read twice gives upright, then across, or either) is made current
// and given the document's orientation. A printer whose orientation cannot be read is taken all
// the same, but the failure is kept: nothing of such a document may reach a printer.
struct PrinterChoice
{
    QString name;        // the printer made current; empty when none
    bool failed = false; // an operation on the printers failed
};

// orientation: 1 upright, 2 across.
PrinterChoice choosePrinter(Printers& printers, const QString& asked, int orientation);

// What the user is told when the printer cannot be used.
QString printerNotConnected();
