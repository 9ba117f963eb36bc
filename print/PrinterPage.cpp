/*
 * Draws onto a PDF file in the temporary directory, made at the first drawing and handed on by
 * endDocument. The paper and orientation settings reach that file only when painter() creates it;
 * after that, sheetSizeMm reads the orientation back from the writer. drawableArea and dashPattern
 * turn centimetres into dots at the resolution given to the constructor.
 */
#include "PrinterPage.h"

#include "Printers.h"
#include "TemplateFiles.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

// A resolution of zero or less falls back to 1200 dots per inch.
PrinterPage::PrinterPage(int dotsPerInch) : m_dpi(dotsPerInch > 0 ? dotsPerInch : 1200)
{
    // The graduation labels are printed before any size is set.
    setFontSize(10);
}

PrinterPage::~PrinterPage()
{
    discardDocument();
}

void PrinterPage::setOrientation(int orientation)
{
    m_orientation = orientation;
}

void PrinterPage::setPaperSize(double widthCm, double heightCm)
{
    m_paperCm = QSizeF(widthCm, heightCm);
}

QSizeF PrinterPage::sheetSizeMm() const
{
    // A document keeps the orientation it began with.
    const int orientation =
        m_pdf ? (m_pdf->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1) : m_orientation;
    const QSizeF upright = TemplateFiles::pageSize(m_paper).size(QPageSize::Millimeter);
    return orientation == 2 ? upright.transposed() : upright;
}

QRectF PrinterPage::drawableArea() const
{
    // The sheet's width in dots. A4 upright at 1200 dpi is 210 / 25.4 × 1200 ≈ 9921, the same as a
    // 21 cm area, so that area starts at x = 0.
    const double sheetWidth = sheetSizeMm().width() / 25.4 * m_dpi;
    const double width = dots(m_paperCm.width());
    return {(sheetWidth - width) / 2, 0, width, dots(m_paperCm.height())};
}

QVector<qreal> PrinterPage::dashPattern() const
{
    // Dashes of 2 mm with gaps of 1 mm, whatever the printer's resolution and the line width.
    const double width = lineWidth();
    // The pattern is counted in line widths, hence the division: at 1200 dpi, 2 mm is about 94.5
    // dots, so a 10-dot line gives dashes of 9.45 widths.
    return {dots(0.2) / width, dots(0.1) / width};
}

bool PrinterPage::hasDocument() const
{
    return m_painter != nullptr;
}

QPainter& PrinterPage::painter()
{
    if (m_painter)
        return *m_painter;
    m_file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("profils-XXXXXX.pdf")));
    if (!m_file->open()) {
        m_file.reset();
        throw PrinterError("the page file cannot be made");
    }
    // Only the unique name is wanted: the writer opens the path itself, and the temporary file
    // object removes the file when reset.
    m_file->close();
    m_pdf = std::make_unique<QPdfWriter>(m_file->fileName());
    m_pdf->setResolution(m_dpi);
    m_pdf->setPageLayout(QPageLayout(TemplateFiles::pageSize(m_paper),
                                     m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    m_pdf->setTitle(QStringLiteral("Profils"));
    m_pdf->setCreator(QStringLiteral("Profils"));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_pdf.get())) {
        m_pdf.reset();
        m_file.reset();
        throw PrinterError("the page cannot be begun");
    }
    // Kept only once begin succeeds, so hasDocument stays false after a failure and the next
    // drawing tries again.
    m_painter = std::move(painter);
    return *m_painter;
}

void PrinterPage::drawTemplate(const TemplateLayout& layout)
{
    drawPages(layout.paper(), layout.upright(), layout.pageCount(),
              [&](QPainter& p, int page, double unitsPerMm) { layout.paintPage(p, page, unitsPerMm); });
}

void PrinterPage::drawPages(Paper paper, bool upright, int pageCount,
                            const std::function<void(QPainter&, int, double)>& paint)
{
    if (!m_painter) {
        m_orientation = upright ? 1 : 2;
        m_paper = paper;
    }
    QPainter& p = painter();
    try {
        TemplateFiles::paintPages(*m_pdf, p, pageCount, paint);
    } catch (const TemplateError& e) {
        throw PrinterError(e.what());
    }
}

QString PrinterPage::endDocument()
{
    if (!m_painter)
        return {};
    const bool ended = m_painter->end();
    // The painter and writer go even when end fails; the file stays until painter() starts another
    // document or discardDocument resets it.
    m_painter.reset();
    m_pdf.reset();
    if (!ended)
        throw PrinterError("the page cannot be finished");
    return m_file->fileName();
}

void PrinterPage::discardDocument()
{
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    m_pdf.reset();
    m_file.reset();
}
