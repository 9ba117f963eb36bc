#pragma once

#include <QString>

// Numbers written for the user with a decimal comma, whatever the system's number format: in
// messages, labels, the fields of the wing's windows and the comments of the files made for the
// workshop. One function per way of writing them. (Numbers in the system's format are
// `NumberText` and `PatternText`; numbers for SQLite and XFoil keep their point.)
namespace Decimal {

// At most `decimals` decimals, trailing zeros dropped, never "-0": a measure or a value in a
// message ("12,5", "0,0417").
QString brief(double value, int decimals = 4);

// Exactly `decimals` decimals: figures that line up in a column or are read side by side
// ("12,50").
QString fixed(double value, int decimals);

// The shortest form with at most `digits` significant digits: a length in a comment or a label
// where its size is not known beforehand.
QString significant(double value, int digits);

// A whole number with its thousands apart, as builders read a Reynolds number ("120 489").
QString grouped(double value);

// A value given back to the field it was typed in: 12 significant digits keep what was typed.
QString field(double value);

} // namespace Decimal
