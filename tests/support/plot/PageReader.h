#pragma once

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QString>

// Reads printed pages back with the poppler tools (pdftoppm, pdftotext, pdfinfo).
namespace PageReader {

// The first page at the given resolution, without smoothing of lines, so that colours stay pure.
// A null image when the page cannot be read.
QImage raster(const QString& pdfPath, int dotsPerInch);
QImage raster(const QByteArray& pdf, int dotsPerInch);
// The text of the page.
QString text(const QString& pdfPath);
QString text(const QByteArray& pdf);
// The words of the page from firstWord to the end of its line, with the blanks between them
// counted from the gaps, for a text in Arial of the given size; empty when firstWord is not there.
QString textLine(const QString& pdfPath, const QString& firstWord, double fontPoints);
QString textLine(const QByteArray& pdf, const QString& firstWord, double fontPoints);
// The size of the first page in points; empty when the file is not a complete PDF.
QSizeF pageSize(const QString& pdfPath);

// The PDF files in the folders where CUPS-PDF puts the pages of this user's jobs and those of
// unknown users: a job's page is the file that was not there before it.
QSet<QString> cupsPdfFiles();

// Pixels of a colour class.
inline bool isGreen(QRgb c)
{
    return qGreen(c) > 200 && qRed(c) < 90 && qBlue(c) < 90;
}
inline bool isDark(QRgb c)
{
    return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

} // namespace PageReader
