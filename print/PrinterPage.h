#pragma once

#include "PlotSurface.h"
#include "TemplateLayout.h"

#include <QSizeF>
#include <functional>
#include <memory>

class QPdfWriter;
class QTemporaryFile;

// A printed sheet, A4 unless a template says otherwise. The coordinate system covers an area of a
// given size in centimetres (setPaperSize), centred across the sheet and from its top edge, so
// that a centimetre of that area is a centimetre of paper whatever printable area a printer
// reports. The drawing goes into a PDF file that is handed over only once the document is
// complete, so that a document given up half-way reaches no printer.
class PrinterPage : public PlotSurface
{
public:
    // dotsPerInch: the printer's resolution; line widths are in these dots.
    explicit PrinterPage(int dotsPerInch = 1200);
    ~PrinterPage() override;

    int dotsPerInch() const { return m_dpi; }
    // 1 upright, 2 across. Taken by the next document, not by one already begun.
    void setOrientation(int orientation);
    int orientation() const { return m_orientation; }
    // The size of the area the coordinate system covers, in centimetres.
    void setPaperSize(double widthCm, double heightCm);
    QSizeF paperSize() const { return m_paperCm; }
    // The sheet as it lies for the current orientation, in millimetres.
    QSizeF sheetSizeMm() const;
    // The sheet's name for the printer: "A4", "A3", "Letter".
    QString mediaName() const { return TemplateLayout::paperName(m_paper); }

    // Draws every page of a template. A document not yet begun takes the template's sheet
    // and orientation. Throws PrinterError.
    void drawTemplate(const TemplateLayout& layout);
    // Draws pageCount pages, each painted by paint(painter, page, unitsPerMm) from the sheet's
    // top left corner. A document not yet begun takes the paper and orientation. Throws
    // PrinterError.
    void drawPages(Paper paper, bool upright, int pageCount,
                   const std::function<void(QPainter&, int, double)>& paint);

    // Whether something was drawn since the last end of the document.
    bool hasDocument() const;
    // Ends the document and gives the path of its PDF file, kept until the next document begins
    // or the page goes; empty when nothing was drawn. Throws PrinterError.
    QString endDocument();
    // Drops the document begun.
    void discardDocument();

protected:
    // Begins a document at the first drawing.
    QPainter& painter() override;
    QRectF drawableArea() const override;
    QVector<qreal> dashPattern() const override;

private:
    double dots(double cm) const { return cm / 2.54 * m_dpi; }

    int m_dpi;
    int m_orientation = 1;
    Paper m_paper = Paper::A4;
    QSizeF m_paperCm{21, 29.7};
    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<QPdfWriter> m_pdf;
    std::unique_ptr<QPainter> m_painter;
};
