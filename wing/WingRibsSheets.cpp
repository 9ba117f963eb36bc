// The ribs laid on sheets of paper: the sheet preview, the files for a cutter and the print.

#include "WingRibsWindow.h"

#include "PagesFile.h"
#include "RibSheets.h"
#include "RibSheetsPrint.h"
#include "SheetView.h"
#include "TemplateFiles.h"
#include "TemplateLayout.h"
#include "UserDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

// The sheets of the ribs drawn, or why they cannot be laid out (a rib larger than the paper).
struct WingRibsWindow::Sheets
{
    // Null when there are no ribs or when they could not be laid out; in the second case problem
    // says why.
    std::unique_ptr<RibSheets> sheets;
    QString problem;
};

WingRibsWindow::~WingRibsWindow()
{
    // Hiding the window moves the focus, and the panel list would say it was chosen: nothing of
    // the window may run once it is going.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    // The Sheets object is created by the first updateSheets and owned by the window.
    delete m_sheets;
}

// 0 until updateSheets has laid out some ribs.
int WingRibsWindow::sheetCount() const
{
    return m_sheets && m_sheets->sheets ? m_sheets->sheets->sheetCount() : 0;
}

void WingRibsWindow::updateSheets()
{
    if (!m_sheets)
        m_sheets = new Sheets;
    // The view lets go of the old sheets before reset destroys them below, so it never paints
    // freed sheets.
    PreviewSheet->setSheets(nullptr);
    // Kept to tell whether the label still shows this object's own earlier problem, which alone
    // may be cleared.
    const QString previous = m_sheets->problem;
    m_sheets->sheets.reset();
    m_sheets->problem.clear();
    if (!m_ribs.isEmpty()) {
        try {
            // The Paper value stored as each combo item's data is cast back to Paper.
            m_sheets->sheets = std::make_unique<RibSheets>(m_ribs, Paper(ComboPaper->currentData().toInt()),
                                                           OptionPortrait->isChecked());
        } catch (const TemplateError& e) {
            m_sheets->problem = e.message();
        }
    }
    const int count = sheetCount();
    // Stays at 1..1 with no sheets so the range is valid; the spin box clamps its value to the new
    // count.
    SpinSheet->setRange(1, std::max(1, count));
    SpinSheet->setSuffix(QStringLiteral(" sur %1").arg(count));
    SpinSheet->setEnabled(count > 1);
    PreviewSheet->setSheets(m_sheets->sheets.get());
    PreviewSheet->showSheet(SpinSheet->value() - 1);
    // A refusal of the description is already in the label and takes precedence over any layout
    // problem.
    if (!m_refusal.isEmpty())
        return;
    if (!m_sheets->problem.isEmpty()) {
        LabelMessage->setStyleSheet(QStringLiteral("color: #b00000;"));
        LabelMessage->setText(m_sheets->problem);
    } else if (!previous.isEmpty() && LabelMessage->text() == previous) {
        LabelMessage->setStyleSheet(QString());
        LabelMessage->clear();
    }
}

// Nothing is written or printed for a description refused: a file that looks like a result
// must be one.
bool WingRibsWindow::refusedWithoutRibs(const QString& title)
{
    // Checks the refusal first, then the sheets; without sheets the layout problem is given if
    // there is one, else that there are no ribs.
    if (!m_refusal.isEmpty()) {
        m_dialogs.message(m_refusal + QStringLiteral("\nCorrigez la description du panneau."), title,
                          UserDialogs::Icon::Warning);
        return true;
    }
    if (!m_sheets || !m_sheets->sheets) {
        m_dialogs.message(m_sheets && !m_sheets->problem.isEmpty()
                              ? m_sheets->problem
                              : QStringLiteral("Aucune nervure à placer."),
                          title, UserDialogs::Icon::Warning);
        return true;
    }
    return false;
}

void WingRibsWindow::CommandExport_Click()
{
    const QString title = QStringLiteral("Exporter les nervures");
    if (refusedWithoutRibs(title))
        return;
    // Proposes the panel's name as the file name, or a generic one when no name is typed.
    QString proposed = ComboPanel->currentText().trimmed();
    if (proposed.isEmpty())
        proposed = QStringLiteral("nervures");
    const QString path = PagesFile::ask(m_dialogs, title, proposed);
    if (path.isEmpty())
        return;
    // RibFiles::write returns the message shown on success; a TemplateError means nothing was
    // written.
    try {
        m_dialogs.message(RibFiles::write(*m_sheets->sheets, *TemplateFiles::formatOfPath(path), path), title,
                          UserDialogs::Icon::Information);
    } catch (const TemplateError& e) {
        m_dialogs.message(e.message() + QStringLiteral("\nAucun fichier n'a été écrit."), title,
                          UserDialogs::Icon::Warning);
    }
}

void WingRibsWindow::CommandPrint_Click()
{
    const QString title = QStringLiteral("Imprimer les nervures");
    if (refusedWithoutRibs(title))
        return;
    // m_printers is whatever the constructor was given and may be null.
    if (!m_printers) {
        m_dialogs.message(QStringLiteral("Aucune imprimante n'est disponible : rien n'a été imprimé."), title,
                          UserDialogs::Icon::Warning);
        return;
    }
    const QString failure = printRibSheets(*m_sheets->sheets, *m_printers);
    if (!failure.isEmpty()) {
        m_dialogs.message(failure, title, UserDialogs::Icon::Warning);
        return;
    }
    // Counts the sheets sent for the message, with the singular for one.
    const int count = sheetCount();
    LabelMessage->setStyleSheet(QString());
    LabelMessage->setText(count == 1
                              ? QStringLiteral("Nervures envoyées à l'imprimante : 1 planche.")
                              : QStringLiteral("Nervures envoyées à l'imprimante : %1 planches.").arg(count));
}
