#pragma once

#include "PolarStore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The polars of the sections that ship with the program, computed once with XFoil and kept as a
// text file in the data folder (ShippedSections::FiguresFile), so that a new collection gets
// every section's characteristics without running XFoil.
//
// The file: lines beginning with '#' are comments; then, for each section,
//     polaire NAME
//     Re 200000 Ncrit 9 Mach 0 alpha -6 16 0.5 iterations 100 xfoil 6.99 date 2026-12-13T16:05:00Z incidences 45
//         rejetees 1        (on the same line, when the checks left converged angles out)
//     alpha CL CD CDp CM Top_Xtr Bot_Xtr      (one line per converged angle, XFoil's columns)
// and a blank line; "sans-polaire NAME" for a section XFoil did not converge on. The
// characteristics are not written: they are drawn from the points when the file is loaded,
// as after a run.
namespace ShippedFigures {

// A line of the file that cannot be read; the message names the file and the line.
class FormatError : public std::runtime_error
{
public:
    explicit FormatError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct Figures
{
    QList<PolarStore::StoredPolar> polars; // in the file's order, characteristics drawn from the points
    QStringList without;                   // sections without a polar
};

// The file's text for the collection's polars of the given Reynolds number and Ncrit, for each of
// names in turn; a name without such a polar is written "sans-polaire". header: comment lines
// put first (without their '#').
QByteArray text(const QSqlDatabase& db, const QStringList& names, double reynolds, double ncrit,
                const QStringList& header = {});

// Throws FormatError.
Figures parse(const QByteArray& text, const QString& fileName);
Figures read(const QString& path);

// Stores every polar of the file, with its characteristics, for the profiles of the collection
// that bear its names (others are skipped), in one write transaction; the shape of
// ShippedSections::FiguresLoader. Throws
// DbError, a FormatError being turned into one. Returns the polars stored.
int load(const QSqlDatabase& db, const QString& path);

// The shipped polars at the other Reynolds numbers: polars/re-N.txt beside the figures file, in
// the order of N.
inline constexpr auto PolarsFolder = "polars";
QStringList polarFiles(const QString& figuresFile);

// The figures file, then every polar file beside it (polarFiles): what a new collection gets.
// The shape of ShippedSections::FiguresLoader. Returns the polars stored.
int loadWithPolars(const QSqlDatabase& db, const QString& figuresFile);

// What adding the shipped polars to a collection made before them did.
struct Added
{
    int polars = 0;      // polars stored
    int profiles = 0;    // profiles that got at least one
    int otherPoints = 0; // profiles bearing a shipped section's name whose points are not the section's
};

// Adds to the collection at path the shipped polars it lacks: for each profile whose name and
// points are those of a shipped section (dataFolder, as a new collection gets them), each polar
// at conditions it has no polar at. Nothing it holds is replaced, and typed values stay. Throws
// DbError (nothing stored then).
Added addShipped(const QSqlDatabase& db, const QString& dataFolder);

} // namespace ShippedFigures
