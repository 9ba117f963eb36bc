#pragma once

#include "Printers.h"

#include <memory>

// The system's printers through Qt's printer support over CUPS. The page is made as a PDF file
// and handed to the CUPS queue of the current printer when the document ends.
class QtPrinters : public Printers
{
public:
    QtPrinters();
    ~QtPrinters() override;

    QStringList names() override;
    int orientation(const QString& name) override;
    void makeCurrent(const QString& name) override;
    void setOrientation(int orientation) override;
    PrinterPage& page() override;
    void endDocument() override;
    void discardDocument() override;

    QString current() const { return m_current; }

private:
    QString m_current;
    std::unique_ptr<PrinterPage> m_page;
};
