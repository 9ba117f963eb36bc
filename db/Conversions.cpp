/*
 * Converts between text and doubles for display, database statements and user input. LeadingNumber
 * is a lenient scanner that always reads '.' as the decimal point and parses with std::from_chars.
 * StrictNumber and TypedNumber parse through QLocale, and TypedNumber falls back to the C locale.
 * NumberText, SqlNumberText and PatternText format numbers, and each keeps a negative zero from
 * showing as "-0".
 */
#include "Conversions.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

double LeadingNumber(const QString& text)
{
    std::string s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        // A character beyond ASCII becomes '\x7f', which is not a digit, sign, point or exponent
        // letter, so the scan stops there. Truncating it to char instead could turn U+0131 into
        // '1'. Because whitespace is dropped everywhere before scanning, "1 2" reads as 12.
        s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x7f');
    }
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::string number;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            number.push_back(s[i]);
            digits = true;
        } else if (s[i] == '.' && !point) {
            number.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    // A text with no digit before the first other character, such as ".", "-" or "abc", gives 0.
    if (!digits)
        return 0;
    // 'd' and 'D' are rewritten as 'e' because from_chars knows only 'e'. The exponent is kept
    // only when a digit follows, so "3e" and "3e+" both give 3.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        const size_t start = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            exponent.push_back(s[j++]);
        if (j > start)
            number += exponent;
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: tell an overflow from an underflow by the exponent.
        const auto e = number.find('e');
        const bool tiny = e != std::string::npos && number.find('-', e) != std::string::npos;
        // For example, "1e999" gives infinity and "1e-999" gives 0. Four hundred digits with no
        // exponent also give infinity.
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // The sign is applied after parsing, so "-1e999" gives minus infinity.
    return negative ? -value : value;
}

std::optional<double> StrictNumber(const QString& text)
{
    QLocale locale;
    // With group separators rejected, "1,234" fails in a locale whose group separator is ','
    // instead of reading as 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString NumberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The comparison is also true for -0.0, which is passed on as 0.0.
    return locale.toString(value == 0 ? 0.0 : value, 'g', 15);
}

QString FieldText(const QVariant& value)
{
    // An invalid or NULL value gives an empty text, never "0".
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return NumberText(value.toDouble());
    default:
        return value.toString();
    }
}

QString SqlNumberText(double value)
{
    // QString::number ignores the locale, so the decimal separator is always '.'.
    return QString::number(value == 0 ? 0.0 : value, 'g', 15);
}

QString PatternText(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals);
    const QString point = locale.decimalPoint();
    // Trailing zeros are trimmed only when there is a separator. For example, 12.5 gives "12.5000"
    // and then "12.5", and 3 gives "3.0000" and then "3". With decimals 0, 10 stays "10".
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // For example, -0.00001 gives "-0.0000", which is trimmed to "-0" and then changed here to
    // "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool IsBlank(const QString& text)
{
    for (QChar c : text) {
        // Only U+0020 counts as blank, so a tab makes the text not blank. An empty text is blank.
        if (c != u' ')
            return false;
    }
    return true;
}

std::optional<double> TypedNumber(const QString& text)
{
    if (const auto value = StrictNumber(text))
        return value;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    QString point = text.trimmed();
    // This is the fallback after the system format fails. "12,5" under an English locale, or
    // "12.5" under a locale that groups with '.', is rejected by StrictNumber and read here as
    // 12.5.
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = c.toDouble(point, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}
