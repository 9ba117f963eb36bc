// The rib sheets sent to a printer.

#include "RibSheetsPrint.h"

#include "PrinterChoice.h"
#include "PrinterPage.h"
#include "Printers.h"
#include "RibSheets.h"

#include <exception>

QString printRibSheets(const RibSheets& sheets, Printers& printers, const QString& printerName)
{
    const PrinterChoice choice = choosePrinter(printers, printerName, sheets.upright() ? 1 : 2);
    if (!choice.failed) {
        try {
            printers.page().drawPages(sheets.paper(), sheets.upright(), sheets.sheetCount(),
                                      sheetPainter(sheets));
            printers.endDocument();
            return {};
        } catch (const std::exception&) {
        }
    }
    // Nothing of a document that failed may reach the printer.
    try {
        printers.discardDocument();
    } catch (const std::exception&) {
    }
    return printerNotConnected();
}
