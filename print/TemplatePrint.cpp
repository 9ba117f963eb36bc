#include "TemplatePrint.h"

#include "PrinterChoice.h"
#include "PrinterPage.h"
#include "Printers.h"

#include <exception>

TemplatePrint::TemplatePrint(Printers& printers, std::function<TemplateOptions()> options,
                             std::function<void(const QString&)> told)
    : m_printers(printers), m_options(std::move(options)), m_told(std::move(told))
{
}

QStringList TemplatePrint::printerNames() const
{
    try {
        return m_printers.names();
    } catch (const std::exception&) {
        return {};
    }
}

QString TemplatePrint::firstAnswering()
{
    QStringList names;
    try {
        names = m_printers.names();
    } catch (const std::exception&) {
        return {};
    }
    for (const QString& name : std::as_const(names)) {
        try {
            const int first = m_printers.orientation(name);
            const int second = m_printers.orientation(name);
            if (first == 1 || second == 2)
                return name;
        } catch (const std::exception&) {
            return name;
        }
    }
    return {};
}

void TemplatePrint::failed()
{
    if (m_printerFailed)
        return;
    m_printerFailed = true;
    if (m_told)
        m_told(printerNotConnected());
}

void TemplatePrint::discard()
{
    m_printers.discardDocument();
}

// A chord the template refuses is known before anything is printed: the window checks it, and
// the layout refuses it again (finish) should it come another way.
void TemplatePrint::print(const QString& listText, const std::function<QVector<QPointF>()>& points, double chord)
{
    if (!setUp(chord))
        return;
    // Points that cannot be read, or a page the printer does not take, leave nothing sent.
    try {
        m_points = points();
        finish(listText);
    } catch (const std::exception&) {
        abandon();
    }
}

bool TemplatePrint::setUp(double chord)
{
    m_printerFailed = false;
    m_sent = false;
    m_set = m_options ? m_options() : TemplateOptions();
    m_chord = chord;
    m_points.clear();
    m_printerName.clear();

    // A printer the user chose in the preview goes first; the others follow as a fallback.
    const PrinterChoice choice = ::choosePrinter(m_printers, m_chosen, m_set.upright ? 1 : 2);
    m_printerName = choice.name;
    if (choice.failed)
        failed();

    if (m_printerFailed) {
        // Nothing of this call may reach the printer.
        discard();
        return false;
    }
    return true;
}

void TemplatePrint::finish(const QString& listText)
{
    // The pages are drawn once the outline is known whole: where the pen lifts, and how many
    // sheets the template takes.
    std::optional<TemplateLayout> layout;
    try {
        layout.emplace(printedTemplate(listText, m_points, m_chord, m_set));
    } catch (const TemplateError& e) {
        discard();
        if (m_told)
            m_told(e.message());
        return;
    }
    m_printers.page().drawTemplate(*layout);
    m_printers.endDocument();
    m_sent = true;
}

void TemplatePrint::abandon()
{
    discard();
    // A page that cannot be finished must not pass for a printed one.
    failed();
}
