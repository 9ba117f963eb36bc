/*
 * Reads XFoil's polar save file in two passes over its lines. The first pass takes the version,
 * the conditions line and the column positions, and stops at a line of names holding alpha with
 * dashes below it. The second pass reads each non-blank line after that as one point, picking
 * values by those positions. matches then compares the parsed conditions with those asked for,
 * within what XFoil's printing loses.
 */
#include "PolarFile.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <cmath>

namespace PolarFile {

namespace {

// The columns read, in PolarPoint's field order: each row's values are gathered in this order and
// built into a point by position.
const std::array<QString, 7> Columns = {
    QStringLiteral("alpha"), QStringLiteral("CL"),      QStringLiteral("CD"),      QStringLiteral("CDp"),
    QStringLiteral("CM"),    QStringLiteral("Top_Xtr"), QStringLiteral("Bot_Xtr"),
};

bool isDashes(const QString& line)
{
    const QString s = line.trimmed();
    return s.startsWith(QStringLiteral("---"));
}

} // namespace

std::optional<Contents> parse(const QByteArray& text)
{
    const QStringList lines = QString::fromLatin1(text).split(QLatin1Char('\n'));
    Contents c;
    bool haveConditions = false;
    int row = 0;
    // index[k] is where Columns[k] stands among the header's names, and so in every row.
    std::array<qsizetype, Columns.size()> index{};
    qsizetype columnCount = 0;

    static const QRegularExpression version(QStringLiteral("\\bVersion\\s+(\\d\\S*)"));
    // "Mach =   0.000     Re =     0.200 e 6     Ncrit =   9.000  9.000"
    static const QRegularExpression conditions(QStringLiteral(
        "Mach\\s*=\\s*([-+0-9.]+)\\s+Re\\s*=\\s*([0-9.]+)\\s*e\\s*([-+]?\\d+)\\s+Ncrit\\s*=\\s*([0-9.]+)"));

    for (; row < lines.size(); ++row) {
        const QString& line = lines[row];
        if (const auto m = version.match(line); m.hasMatch() && c.version.isEmpty())
            c.version = m.captured(1);
        if (const auto m = conditions.match(line); m.hasMatch()) {
            c.mach = m.captured(1).toDouble();
            const QString mantissa = m.captured(2);
            const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
            // Digits after the point fix what the last printed one is worth: "0.200 e 6" has 3, so
            // 10^(6 − 3) = 1000.
            const qsizetype decimals = point < 0 ? 0 : mantissa.size() - point - 1;
            c.reynolds = mantissa.toDouble() * std::pow(10.0, m.captured(3).toInt());
            c.reynoldsDigit = std::pow(10.0, m.captured(3).toInt() - decimals);
            c.ncrit = m.captured(4).toDouble();
            haveConditions = true;
        }
        const QStringList names = line.simplified().split(QLatin1Char(' '));
        if (names.contains(Columns[0]) && row + 1 < lines.size() && isDashes(lines[row + 1])) {
            for (size_t k = 0; k < Columns.size(); ++k) {
                index[k] = names.indexOf(Columns[k]);
                if (index[k] < 0)
                    return std::nullopt;
            }
            columnCount = names.size();
            row += 2;
            break;
        }
    }
    // A conditions line that comes after the column header is never seen, since the first pass
    // stops there.
    if (!haveConditions || columnCount == 0)
        return std::nullopt;

    for (; row < lines.size(); ++row) {
        const QString line = lines[row].simplified();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        // Rows are split on single blanks after simplified(), so a field count unlike the header's
        // refuses the whole file.
        if (fields.size() != columnCount)
            return std::nullopt;
        std::array<double, Columns.size()> v{};
        for (size_t k = 0; k < Columns.size(); ++k) {
            bool ok = false;
            v[k] = fields[index[k]].toDouble(&ok);
            if (!ok || !std::isfinite(v[k]))
                return std::nullopt;
        }
        c.points.append({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    }
    return c;
}

// 54321 prints as "0.054 e 6" and reads back as 54000, off by 321, within 0.51 × 1000 = 510.
bool matches(const Contents& contents, const XfoilConditions& conditions)
{
    // XFoil rounds Re to thousands ("0.054 e 6" for 54321), Mach and Ncrit to three decimals.
    return std::abs(contents.reynolds - conditions.reynolds) <= 0.51 * contents.reynoldsDigit &&
           std::abs(contents.mach - conditions.mach) <= 0.0006 &&
           std::abs(contents.ncrit - conditions.ncrit) <= 0.0006;
}

} // namespace PolarFile
