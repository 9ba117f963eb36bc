#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// Conversions between texts and numbers shared by every window.

// The number at the start of a text. Blanks, tabs and line feeds anywhere are skipped; then a
// sign, digits with at most one '.', and an exponent (E or D) are read as far as they go.
// 0 when there is none; the decimal separator is always '.'. Infinite beyond a double's range.
double LeadingNumber(const QString& text);

// The text as a number when the whole of it (blanks around it aside) is a number in the
// system's number format.
std::optional<double> StrictNumber(const QString& text);

// A number as text in the system's number format: shortest form, up to 15 significant digits.
QString NumberText(double value);

// A field value as text: a number in the system's number format, nothing for NULL.
QString FieldText(const QVariant& value);

// A number for a database statement: a point as decimal separator, up to 15 significant digits.
QString SqlNumberText(double value);

// A number with the pattern "0.####": at least one digit before the separator, at most four
// (or `decimals`) after it, in the system's number format, without group separators.
QString PatternText(double value, int decimals = 4);

// True when the text holds nothing but spaces (or nothing).
bool IsBlank(const QString& text);

// A number the user typed: in the system's number format, or with a point or a comma as the
// decimal separator whatever the system's ("12,5" and "12.5" are 12.5 everywhere). Blanks
// around it are allowed; group separators are not.
std::optional<double> TypedNumber(const QString& text);
