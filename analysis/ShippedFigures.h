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
// that bear its names (others are skipped); the shape of ShippedSections::FiguresLoader. Throws
// DbError, a FormatError being turned into one. Returns the polars stored.
int load(const QSqlDatabase& db, const QString& path);

} // namespace ShippedFigures
