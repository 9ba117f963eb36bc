/*
 * Builds a dialog that shows every page of a template layout as it will print, together with a
 * printer choice and the page count. The pages are painted once in the constructor into images at
 * PixelsPerMm, kept in m_pages and shown side by side in a scroll area. When the dialog is
 * accepted, chosenPrinter reports the printer picked.
 */
#include "TemplatePreview.h"

#include "TemplateLayout.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TemplatePreview::TemplatePreview(const TemplateLayout& layout, const QStringList& printers,
                                 const QString& preselected, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("APERCU"));
    setWindowTitle(QStringLiteral("Aperçu avant impression"));
    auto* column = new QVBoxLayout(this);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Imprimante :"), this));
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("Printers"));
    m_printers->addItems(printers);
    // indexOf gives −1 when the preselected printer is not in the list, so the first one is chosen
    // instead.
    m_printers->setCurrentIndex(std::max(0, int(printers.indexOf(preselected))));
    row->addWidget(m_printers, 1);
    const int count = layout.pageCount();
    auto* summary = new QLabel(count == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(count), this);
    summary->setObjectName(QStringLiteral("PageCount"));
    row->addWidget(summary);
    column->addLayout(row);

    // Each page as it will print: white sheet, the template at the sheet's scale.
    auto* sheets = new QWidget;
    auto* sheetRow = new QHBoxLayout(sheets);
    // The sheet's size in millimetres times PixelsPerMm gives the image size; every page uses the
    // same size.
    const QSize size = (layout.sheetMm() * PixelsPerMm).toSize();
    for (int page = 0; page < count; ++page) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            layout.paintPage(painter, page, PixelsPerMm);
        }
        m_pages.append(image);
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("Page%1").arg(page + 1));
        picture->setPixmap(QPixmap::fromImage(image));
        picture->setFrameShape(QFrame::Box);
        sheetRow->addWidget(picture);
    }
    auto* scroller = new QScrollArea(this);
    scroller->setWidget(sheets);
    // The sheet plus a 40-pixel margin, capped at 900 × 640 so that a large sheet scrolls.
    scroller->setMinimumSize(std::min(size.width() + 40, 900), std::min(size.height() + 40, 640));
    column->addWidget(scroller, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(QStringLiteral("Imprimer"), QDialogButtonBox::AcceptRole);
    print->setObjectName(QStringLiteral("Imprimer"));
    // Without printers only Annuler can close the dialog, so an accepted preview always has a
    // printer name.
    print->setEnabled(!printers.isEmpty());
    print->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

QString TemplatePreview::chosenPrinter() const
{
    // Empty when the list of printers was empty.
    return m_printers->currentText();
}
