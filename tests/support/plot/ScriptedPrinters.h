#pragma once

#include "PrinterPage.h"
#include "Printers.h"

#include <QFile>
#include <QList>
#include <memory>

// Plays the system's printers: printers that answer with an orientation, printers whose
// orientation cannot be read, or none at all. Records what the print did with them; the pages
// are real PDF documents.
class ScriptedPrinters : public Printers
{
public:
    struct Printer
    {
        QString name;
        int orientation = 1;
        bool answers = true; // false: reading its orientation fails
    };

    QList<Printer> printers;
    int dotsPerInch = 254;  // ten dots to the millimetre
    bool refuseEnd = false; // ending a document fails

    QStringList reads; // the printer of each orientation read
    QString current;
    QList<int> orientationsSet;
    QList<QByteArray> sent; // the PDF of each document ended
    int discarded = 0;      // documents begun and dropped

    QStringList names() override
    {
        QStringList list;
        for (const Printer& p : printers)
            list.append(p.name);
        return list;
    }
    int orientation(const QString& name) override
    {
        reads.append(name);
        const Printer& p = find(name);
        if (!p.answers)
            throw PrinterError("does not answer");
        return p.orientation;
    }
    void makeCurrent(const QString& name) override
    {
        find(name);
        current = name;
        m_page = std::make_unique<PrinterPage>(dotsPerInch);
    }
    void setOrientation(int orientation) override
    {
        page().setOrientation(orientation);
        orientationsSet.append(orientation);
    }
    PrinterPage& page() override
    {
        if (!m_page)
            throw PrinterError("no current printer");
        return *m_page;
    }
    void endDocument() override
    {
        PrinterPage& p = page();
        if (refuseEnd)
            throw PrinterError("refused");
        const QString path = p.endDocument();
        if (!path.isEmpty()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw PrinterError("page file lost");
            sent.append(file.readAll());
        }
        p.discardDocument();
    }
    void discardDocument() override
    {
        if (m_page && m_page->hasDocument())
            ++discarded;
        if (m_page)
            m_page->discardDocument();
    }

private:
    const Printer& find(const QString& name) const
    {
        for (const Printer& p : printers) {
            if (p.name == name)
                return p;
        }
        throw PrinterError("no such printer");
    }

    std::unique_ptr<PrinterPage> m_page;
};
