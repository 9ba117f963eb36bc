/*
 * Implements Printers over QPrinterInfo and CUPS. orientation and makeCurrent check that a named
 * queue exists and gives a native printer. makeCurrent gives a fresh PrinterPage at that printer's
 * resolution, and endDocument turns the page's PDF into a CUPS job on the current queue.
 */
#include "QtPrinters.h"

#include "PrinterPage.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cups/cups.h>

namespace {

QPrinterInfo known(const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        throw PrinterError("no such printer: " + name.toStdString());
    return info;
}

} // namespace

QtPrinters::QtPrinters() = default;
QtPrinters::~QtPrinters() = default;

QStringList QtPrinters::names()
{
    return QPrinterInfo::availablePrinterNames();
}

int QtPrinters::orientation(const QString& name)
{
    const QPrinterInfo info = known(name);
    // A stopped queue does not answer.
    if (info.state() == QPrinter::Error)
        throw PrinterError("printer not reachable: " + name.toStdString());
    const QPrinter printer(info, QPrinter::HighResolution);
    if (printer.outputFormat() != QPrinter::NativeFormat)
        throw PrinterError("printer not reachable: " + name.toStdString());
    // Landscape reads as 2, anything else as 1.
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void QtPrinters::makeCurrent(const QString& name)
{
    const QPrinter printer(known(name), QPrinter::HighResolution);
    // An unknown name silently turns a QPrinter into a PDF writer without a file.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        throw PrinterError("printer not reachable: " + name.toStdString());
    // Replacing the page drops any document begun on the previous one, since the page's destructor
    // discards it.
    m_page = std::make_unique<PrinterPage>(printer.resolution());
    m_current = name;
}

void QtPrinters::setOrientation(int orientation)
{
    page().setOrientation(orientation);
}

PrinterPage& QtPrinters::page()
{
    if (!m_page)
        throw PrinterError("no current printer");
    return *m_page;
}

void QtPrinters::endDocument()
{
    PrinterPage& sheet = page();
    const QString file = sheet.endDocument();
    if (file.isEmpty())
        return;
    // The options Qt's own CUPS printing gives a page.
    QList<QByteArray> options = {"media", sheet.mediaName().toLatin1(), "sides", "one-sided"};
    if (sheet.orientation() == 2)
        options << "landscape"
                << "";
    QList<cups_option_t> cupsOptions;
    for (int i = 0; i < options.size(); i += 2)
        cupsOptions.append(cups_option_t{options[i].data(), options[i + 1].data()});
    // CUPS wants the queue without the instance part of a name such as "queue/instance".
    const QByteArray queue = m_current.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const int job = cupsPrintFile(queue.constData(), QFile::encodeName(file).constData(), "Profils",
                                  int(cupsOptions.size()), cupsOptions.data());
    // The PDF is removed once cupsPrintFile has returned, whether or not the job was taken.
    sheet.discardDocument();
    // cupsPrintFile returns job id 0 on failure.
    if (job == 0)
        throw PrinterError(std::string("the page was not accepted: ") + cupsLastErrorString());
}

void QtPrinters::discardDocument()
{
    // Without a current printer there is nothing to drop, and nothing is thrown.
    if (m_page)
        m_page->discardDocument();
}
