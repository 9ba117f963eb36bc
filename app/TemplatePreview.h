#pragma once

#include <QDialog>

class QComboBox;
class TemplateLayout;

// A look at the template's pages before they are printed, with the printer to print on:
// "Imprimer" accepts the dialog, "Annuler" rejects it.
class TemplatePreview : public QDialog
{
    Q_OBJECT

public:
    TemplatePreview(const TemplateLayout& layout, const QStringList& printers, const QString& preselected,
                    QWidget* parent = nullptr);

    QString chosenPrinter() const;
    // The pictures of the pages, as shown.
    QList<QImage> pages() const { return m_pages; }

    // The pages' scale on the screen, in pixels to the millimetre.
    static constexpr double PixelsPerMm = 2;

private:
    QComboBox* m_printers = nullptr;
    QList<QImage> m_pages;
};
