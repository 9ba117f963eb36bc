// The template of the current profile as a file: PDF pages, or SVG and DXF drawings for cutters.

#include "Profils.h"

#include "Conversions.h"
#include "DataSource.h"
#include "DbError.h"
#include "PagesFile.h"
#include "PlotWidget.h"
#include "ProfileStore.h"
#include "TemplateFiles.h"
#include "PrintedTemplate.h"
#include "UserDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

TemplateOptions Profils::templateOptions() const
{
    TemplateOptions options;
    options.upright = Option6->isChecked();
    options.base = Option1->isChecked();
    options.frame = Option8->isChecked();
    options.lineWidth = Frame1->surface().lineWidth();
    return options;
}

// The profile's points, the chord and the options are checked before the file is asked for,
// so that a refused template asks nothing and writes nothing.
void Profils::IM_GABARIT_Click()
{
    const QString title = QStringLiteral("Exporter le gabarit");
    if (!storeTypedValues())
        return;
    const QString listText = DBCombo1->currentText();
    const QString name = listText.trimmed();
    const std::optional<double> chord = typedChordCm(Text2->text());
    if (!chord) {
        m_dialogs.message(
            QStringLiteral("Emplanture : « %1 » n'est pas un nombre.\nTapez la corde en centimètres "
                           "(par exemple 12,5).\nAucun gabarit n'a été écrit.")
                .arg(Text2->text()),
            title, UserDialogs::Icon::Warning);
        return;
    }
    try {
        const TemplateLayout layout = printedTemplate(
            listText, ProfileStore::points(Data_Profils->database(), name), *chord, templateOptions());
        const QString path = PagesFile::ask(m_dialogs, title, name);
        if (path.isEmpty())
            return;
        const TemplateFiles::Format format = *TemplateFiles::formatOfPath(path);
        m_dialogs.message(TemplateFiles::write(layout, format, path), title, UserDialogs::Icon::Information);
    } catch (const TemplateError& e) {
        m_dialogs.message(e.message() + QStringLiteral("\nAucun gabarit n'a été écrit."), title,
                          UserDialogs::Icon::Warning);
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), title, UserDialogs::Icon::Warning);
    }
}
