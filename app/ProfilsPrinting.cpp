// The print command: the full-size template of the current profile, and its preview.
//
// Command2 or IM_PRINT -> PrintTemplate: the chord typed in Emplanture is read and checked
// (templateChord), the screen is drawn again (DrawProfile), then TemplatePrint finds the
// printer, reads the profile's points from the collection, lays the pages out with
// printedTemplate and sends them; a line of the status bar says where they went.

#include "Profils.h"

#include "TemplatePrint.h"
#include "DbError.h"
#include "DataSource.h"
#include "ProfileStore.h"
#include "TemplatePreview.h"
#include "UserDialogs.h"

#include "Conversions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>

void Profils::setPrinters(Printers* printers)
{
    m_printers = printers;
    m_templatePrint.reset();
    if (!printers)
        return;
    m_templatePrint = std::make_unique<TemplatePrint>(
        *printers,
        [this] { return templateOptions(); },
        [this](const QString& text) { m_dialogs.message(text, QString(), UserDialogs::Icon::None); });
}

void Profils::Command2_Click()
{
    PrintTemplate();
}

void Profils::IM_PRINT_Click()
{
    PrintTemplate();
}

std::optional<double> Profils::templateChord()
{
    const QString text = Text2->text();
    const std::optional<double> chord = typedChordCm(text);
    if (chord && TemplateLayout::acceptsChord(*chord * 10))
        return chord;
    m_dialogs.message(QStringLiteral("Emplanture : « %1 » n'est pas une corde que le gabarit peut avoir.\n"
                                     "Tapez la corde en centimètres, un nombre plus grand que 0 et au plus %2 "
                                     "(par exemple 12,5).\nRien n'a été imprimé.")
                          .arg(text, NumberText(MaximumChordCm)),
                      QStringLiteral("Imprimer"), UserDialogs::Icon::Warning);
    Text2->setFocus();
    Text2->selectAll();
    return std::nullopt;
}

// A chord that is not a number, or that no sheet could hold, prints nothing: a page that looks
// like a result must be one. Once the page is sent, a line of the window says where it went.
void Profils::PrintTemplate()
{
    if (refusedWithoutProfile(QStringLiteral("Imprimer")))
        return;
    const std::optional<double> chord = templateChord();
    if (!chord)
        return;
    DrawProfile();
    if (!m_templatePrint)
        return;
    const QString listText = DBCombo1->currentText();
    m_templatePrint->print(
        listText, [this, &listText] { return ProfileStore::points(Data_Profils->database(), listText.trimmed()); },
        *chord);
    if (m_templatePrint->documentSent()) {
        statusBar()->showMessage(QStringLiteral("Gabarit de %1 envoyé à l'imprimante %2 : corde %3 mm.")
                                     .arg(listText.trimmed(), m_templatePrint->printerName(), NumberText(*chord * 10)));
    }
}

// The pages as they will print, and the printer to print on; nothing is sent unless the user
// says "Imprimer" there.
void Profils::IM_PREVIEW_Click()
{
    const QString title = QStringLiteral("Aperçu avant impression");
    if (refusedWithoutProfile(title) || !storeTypedValues())
        return;
    const std::optional<double> chord = templateChord();
    if (!chord)
        return;
    const QString listText = DBCombo1->currentText();
    try {
        const TemplateLayout layout = printedTemplate(
            listText, ProfileStore::points(Data_Profils->database(), listText.trimmed()), *chord, templateOptions());
        QStringList printers;
        QString first;
        if (m_templatePrint) {
            printers = m_templatePrint->printerNames();
            first = m_templatePrint->firstAnswering();
        }
        auto* preview = new TemplatePreview(layout, printers, first, this);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        connect(preview, &QDialog::accepted, this, [this, preview] {
            if (!m_templatePrint)
                return;
            m_templatePrint->choosePrinter(preview->chosenPrinter());
            PrintTemplate();
            m_templatePrint->choosePrinter({});
        });
        preview->open();
    } catch (const TemplateError& e) {
        m_dialogs.message(e.message(), title, UserDialogs::Icon::Warning);
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), title, UserDialogs::Icon::Warning);
    }
}
