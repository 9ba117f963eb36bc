// The template commands of the window: print, preview and the template as a file. The window
// reads its controls here; what the commands do is TemplateCommands's.

#include "Profils.h"

#include "CurrentProfile.h"
#include "PlotWidget.h"
#include "TemplateCommands.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>

void Profils::setPrinters(Printers* printers)
{
    m_printers = printers;
    m_templates->setPrinters(printers);
}

TemplateOptions Profils::templateOptions() const
{
    TemplateOptions options;
    options.upright = Option6->isChecked();
    options.base = Option1->isChecked();
    options.frame = Option8->isChecked();
    options.lineWidth = Frame1->surface().lineWidth();
    return options;
}

std::optional<double> Profils::templateChord()
{
    const std::optional<double> chord = m_templates->printedChord(Text2->text());
    if (!chord) {
        Text2->setFocus();
        Text2->selectAll();
    }
    return chord;
}

// The screen is drawn again first, as it always was when the print was asked for; once the page
// is sent, a line of the window says where it went.
void Profils::printTemplate()
{
    if (m_profile->refusedWithoutProfile(QStringLiteral("Imprimer")))
        return;
    const std::optional<double> chord = templateChord();
    if (!chord)
        return;
    m_profile->draw();
    const QString sent = m_templates->print(m_profile->listText(), *chord);
    if (!sent.isEmpty())
        statusBar()->showMessage(sent);
}

// The pages as they will print, and the printer to print on; nothing is sent unless the user
// says "Imprimer" there.
void Profils::previewTemplate()
{
    if (m_profile->refusedWithoutProfile(QStringLiteral("Aperçu avant impression")) || !m_profile->storeTypedValues())
        return;
    const std::optional<double> chord = templateChord();
    if (!chord)
        return;
    m_templates->preview(m_profile->listText(), *chord, this, [this] { printTemplate(); });
}

void Profils::exportTemplate()
{
    if (!m_profile->storeTypedValues())
        return;
    m_templates->writeFile(m_profile->listText(), Text2->text());
}
