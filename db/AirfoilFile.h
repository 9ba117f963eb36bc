#pragma once

#include <QByteArray>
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
// A point farther than this many chords from the box of the other points is a stray line, not
// part of the outline.
inline constexpr double FarthestPoint = 5;
// Airfoil files hold a few thousand points at most; a larger file is not one and is not read.
inline constexpr qint64 LargestFile = 16 * 1024 * 1024;

// What parse does with a first header line that cannot be a profile's name (too long, control
// characters).
enum class BadName {
    Refuse,      // throws Error of kind Name
    UseFileName, // takes the file's base name instead and says why in Airfoil::refusedNameReason
};

struct Airfoil
{
    // The first header line with its blanks folded, or what it holds as it stands when it is
    // written between double quotes (see seligText); the file's base name when there is no
    // header line.
    QString name;
    QStringList otherHeader; // the header lines after the name
    int refusedNameLine = 0;   // with BadName::UseFileName, the name line refused...
    QString refusedNameReason; // ...and why (NameRules::whyRefused)
    Format format = Format::Selig;
    QVector<QPointF> points; // Selig order: trailing edge, upper surface, leading edge, lower surface
    int duplicatesDropped = 0; // consecutive repeated points left out
};

// A file that is not a readable airfoil, or cannot be written. line is 1-based, 0 for the
// whole file.
class Error : public std::runtime_error
{
public:
    enum class Kind {
        Content, // the file cannot be read as an airfoil
        Name,    // only its name line is refused: BadName::UseFileName reads it under the file's name
    };
    Error(const QString& file, int line, const QString& reason, Kind kind = Kind::Content);
    Kind kind() const { return m_kind; }
    QString file() const { return m_file; }
    int line() const { return m_line; }
    QString reason() const { return m_reason; }
    // "Fichier f, ligne n : reason" (without the line part when line is 0).
    QString message() const;

private:
    QString m_file;
    int m_line = 0;
    QString m_reason;
    Kind m_kind = Kind::Content;
};

// Reads the text of a file; fileName names it in errors and gives the name when the text has no
// header. Throws Error.
Airfoil parse(const QString& text, const QString& fileName, BadName badName = BadName::Refuse);
// The text of a file's bytes: UTF-16 (told by its byte order mark, or without one by where the
// zero bytes fall), UTF-8, or Latin-1 when it is not valid UTF-8.
QString decode(const QByteArray& bytes);
// Reads a file from disk, no larger than LargestFile, its text as decode gives it. Throws Error.
Airfoil read(const QString& path, BadName badName = BadName::Refuse);

// True when this line, met before any coordinates, is a header line, which can name the
// profile: not blank, not an XFoil comment, and not coordinates, even broken ones.
bool readsAsName(const QString& line);

// The Selig text of an outline: the name line, then one "x y" line per point. parse reads it
// back to the same name (any name NameRules allows) and the very same numbers. A name that
// would not read back as it stands is written between double quotes, which parse takes off: one
// that reads as coordinates or a comment, is empty, has blanks around it, runs of blanks or
// blanks other than spaces inside, or starts with a byte order mark; or such a name already
// between quotes. A first point of two whole numbers above 1, which could pass for a Lednicer
// count line, is written with a plus sign.
QString seligText(const QString& name, const QVector<QPointF>& points);
// Writes it to path, replacing the file only once the whole text is written. Throws Error.
void writeSelig(const QString& path, const QString& name, const QVector<QPointF>& points);

} // namespace AirfoilFile
