// What happens when the user prints, previews or exports the template of the current profile.
//
// Print (button Command2 or menu IM_PRINT; Profils::printTemplate in ProfilsPrinting.cpp): a
// collection without profiles is refused, the chord is checked (printedChord), the window draws
// its screen again, then print: TemplatePrint (print/) finds the printer, reads the profile's
// points (pointsOf), lays the pages out with printedTemplate (plot/PrintedTemplate.h, then
// TemplateLayout) and sends them; the line returned goes to the window's status bar. The
// preview and the files make the same pages by the same printedTemplate.

#include "TemplateCommands.h"

#include "Conversions.h"
#include "DbError.h"
#include "PagesFile.h"
#include "ProfileStore.h"
#include "TemplateFiles.h"
#include "TemplatePreview.h"
#include "TemplatePrint.h"
#include "UserDialogs.h"

TemplateCommands::TemplateCommands(UserDialogs& dialogs, std::function<QSqlDatabase()> collection,
                                   std::function<TemplateOptions()> options)
    : m_dialogs(dialogs), m_collection(std::move(collection)), m_options(std::move(options))
{
}

TemplateCommands::~TemplateCommands() = default;

void TemplateCommands::setPrinters(Printers* printers)
{
    m_print.reset();
    if (!printers)
        return;
    m_print = std::make_unique<TemplatePrint>(
        *printers, m_options,
        [this](const QString& text) { m_dialogs.message(text, QString(), UserDialogs::Icon::None); });
}

QVector<QPointF> TemplateCommands::pointsOf(const QString& listText) const
{
    return ProfileStore::points(m_collection(), listText.trimmed());
}

// A chord that is not a number, or that no sheet could hold, prints nothing: a page that looks
// like a result must be one.
std::optional<double> TemplateCommands::printedChord(const QString& text)
{
    const std::optional<double> chord = typedChordCm(text);
    if (chord && TemplateLayout::acceptsChord(*chord * 10))
        return chord;
    m_dialogs.message(QStringLiteral("Emplanture : « %1 » n'est pas une corde que le gabarit peut avoir.\n"
                                     "Tapez la corde en centimètres, un nombre plus grand que 0 et au plus %2 "
                                     "(par exemple 12,5).\nRien n'a été imprimé.")
                          .arg(text, NumberText(MaximumChordCm)),
                      QStringLiteral("Imprimer"), UserDialogs::Icon::Warning);
    return std::nullopt;
}

QString TemplateCommands::print(const QString& listText, double chordCm)
{
    if (!m_print)
        return {};
    m_print->print(listText, [this, &listText] { return pointsOf(listText); }, chordCm);
    if (!m_print->documentSent())
        return {};
    return QStringLiteral("Gabarit de %1 envoyé à l'imprimante %2 : corde %3 mm.")
        .arg(listText.trimmed(), m_print->printerName(), NumberText(chordCm * 10));
}

void TemplateCommands::preview(const QString& listText, double chordCm, QWidget* parent,
                               std::function<void()> printAgain)
{
    const QString title = QStringLiteral("Aperçu avant impression");
    try {
        const TemplateLayout layout = printedTemplate(listText, pointsOf(listText), chordCm, m_options());
        QStringList printers;
        QString first;
        if (m_print) {
            printers = m_print->printerNames();
            first = m_print->firstAnswering();
        }
        auto* preview = new TemplatePreview(layout, printers, first, parent);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(preview, &QDialog::accepted, parent, [this, preview, printAgain] {
            if (!m_print)
                return;
            m_print->choosePrinter(preview->chosenPrinter());
            printAgain();
            m_print->choosePrinter({});
        });
        preview->open();
    } catch (const TemplateError& e) {
        m_dialogs.message(e.message(), title, UserDialogs::Icon::Warning);
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), title, UserDialogs::Icon::Warning);
    }
}

void TemplateCommands::writeFile(const QString& listText, const QString& chordText)
{
    const QString title = QStringLiteral("Exporter le gabarit");
    const QString name = listText.trimmed();
    const std::optional<double> chord = typedChordCm(chordText);
    if (!chord) {
        m_dialogs.message(
            QStringLiteral("Emplanture : « %1 » n'est pas un nombre.\nTapez la corde en centimètres "
                           "(par exemple 12,5).\nAucun gabarit n'a été écrit.")
                .arg(chordText),
            title, UserDialogs::Icon::Warning);
        return;
    }
    try {
        const TemplateLayout layout = printedTemplate(listText, pointsOf(listText), *chord, m_options());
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
