// The print command: the full-size template of the current profile.

#include "Profils.h"

#include "TemplatePrint.h"
#include "UserDialogs.h"

#include <QRadioButton>

void Profils::setPrinters(Printers* printers)
{
    m_printJob = nullptr;
    m_templatePrint.reset();
    if (!printers)
        return;
    m_templatePrint = std::make_unique<TemplatePrint>(
        *printers,
        [this] {
            TemplateOptions options;
            options.upright = Option6->isChecked();
            options.base = Option1->isChecked();
            options.frame = Option8->isChecked();
            return options;
        },
        [this](const QString& text) { m_dialogs.message(text, QString(), UserDialogs::Icon::None); });
    m_printJob = m_templatePrint.get();
}

void Profils::Command2_Click()
{
    DrawProfile(1);
}

void Profils::IM_PRINT_Click()
{
    DrawProfile(1);
}
