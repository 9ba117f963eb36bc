#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

// Airfoil coordinate files (.dat) as exchanged with XFoil, XFLR5 and the UIUC database: read in
// the Selig and the Lednicer layouts, written in the Selig layout.
namespace AirfoilFile {

enum class Format { Selig, Lednicer };

// Fewer points than this cannot describe an outline.
inline constexpr int MinimumPoints = 10;

struct Airfoil
{
    QString name;            // first header line, or the file's base name when there is none
    QStringList otherHeader; // the header lines after the name
    Format format = Format::Selig;
    QVector<QPointF> points; // Selig order: trailing edge, upper surface, leading edge, lower surface
    int duplicatesDropped = 0; // consecutive repeated points left out
};

// A file that is not a readable airfoil, or cannot be written. line is 1-based, 0 for the
// whole file.
class Error : public std::runtime_error
{
public:
    Error(const QString& file, int line, const QString& reason);
    QString file() const { return m_file; }
    int line() const { return m_line; }
    QString reason() const { return m_reason; }
    // "Fichier f, ligne n : reason" (without the line part when line is 0).
    QString message() const;

private:
    QString m_file;
    int m_line = 0;
    QString m_reason;
};

// Reads the text of a file; fileName names it in errors and gives the name when the text has no
// header. Throws Error.
Airfoil parse(const QString& text, const QString& fileName);
// Reads a file from disk (UTF-8, or Latin-1 when it is not valid UTF-8). Throws Error.
Airfoil read(const QString& path);

// The Selig text of an outline: the name line, then one "x y" line per point.
QString seligText(const QString& name, const QVector<QPointF>& points);
// Writes it to path, replacing the file only once the whole text is written. Throws Error.
void writeSelig(const QString& path, const QString& name, const QVector<QPointF>& points);

} // namespace AirfoilFile
