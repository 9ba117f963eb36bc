#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

class PrinterPage;

// A printer operation that could not be done: no printer, a printer that does not answer, a
// page that could not be made or sent.
class PrinterError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The system's printers as the printed template uses them. Every operation that fails throws
// PrinterError. The program uses the system's printers; tests play printers that answer, fail
// or do not exist.
class Printers
{
public:
    virtual ~Printers() = default;

    // The system's printers, in the system's order.
    virtual QStringList names() = 0;
    // A printer's orientation: 1 upright, 2 across; another value for one the print cannot use.
    virtual int orientation(const QString& name) = 0;
    // Makes a printer the current one, the one the page goes to.
    virtual void makeCurrent(const QString& name) = 0;
    // The current printer's orientation for the next document: 1 upright, 2 across.
    virtual void setOrientation(int orientation) = 0;
    // The current printer's page: coordinates, font, line style and width, drawing. A document
    // begins with the first drawing on it.
    virtual PrinterPage& page() = 0;
    // Sends the page drawn since the document began.
    virtual void endDocument() = 0;
    // Drops the document begun: nothing of it is sent. It does not fail: a document dropped is
    // a file closed and forgotten.
    virtual void discardDocument() = 0;
};
