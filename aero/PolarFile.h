#pragma once

#include "Polar.h"

#include <QByteArray>

#include <optional>

// XFoil's polar save file (PACC): a header naming the version and the conditions, a line of
// column names, a line of dashes, then one row per converged angle. Columns are found by name,
// so versions that add columns (6.99's Top_Itr and Bot_Itr) read alike.
namespace PolarFile {

struct Contents
{
    QString version; // empty when the header does not give it
    double reynolds = 0;
    double reynoldsDigit = 0; // what the last digit printed of Re is worth (XFoil: "0.200 e 6", 1000)
    double mach = 0;
    double ncrit = 0;
    QList<PolarPoint> points; // in the file's order
};

// nullopt when the text is not such a file: no conditions line, no column header, a column
// missing, a row that is not all numbers.
std::optional<Contents> parse(const QByteArray& text);

// Whether the file was computed for these conditions, to the precision XFoil prints them; a
// command XFoil did not take shows up here.
bool matches(const Contents& contents, const XfoilConditions& conditions);

} // namespace PolarFile
