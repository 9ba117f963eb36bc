/*
 * Each function writes with QString::number and then turns the decimal point into a comma, so the
 * output never follows the system's number format; grouped rounds to a whole number first and
 * needs no swap.
 */
#include "Decimal.h"

#include <cmath>

namespace {

QString withComma(QString text)
{
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

namespace Decimal {

QString brief(double value, int decimals)
{
    QString s = QString::number(value, 'f', decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return withComma(s);
}

QString fixed(double value, int decimals)
{
    return withComma(QString::number(value, 'f', decimals));
}

QString significant(double value, int digits)
{
    return withComma(QString::number(value, 'g', digits));
}

QString field(double value)
{
    return significant(value, 12);
}

QString grouped(double value)
{
    QString digits = QString::number(std::llround(value));
    // Spaces go in every three digits counting from the right; the isDigit test stops before a
    // leading minus, so -1234 gives "-1 234", not "- 1 234".
    for (qsizetype i = digits.size() - 3; i > 0 && digits[i - 1].isDigit(); i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

} // namespace Decimal
