/*
 * Reads the command-line options of section changes into an Edits, applies them to an outline in
 * one fixed order through the Geom operations, and describes the result as a proposed name and a
 * numbered French comment. One table of option syntaxes drives both the recognition of an option
 * and the list of option names, and it gives each refusal the expected form and an example.
 * parseOption is called once per option, and setOnce refuses a second value for the same change.
 * apply needs the blend's other outline filled in by the caller. proposedName, steps and comment
 * only read the edits, in the same order apply uses.
 */
#include "SectionEdits.h"

#include "Decimal.h"
#include "GeomDetail.h"
#include "SectionGeometry.h"

#include <cmath>

namespace SectionEdits {

using Geom::GeometryError;

namespace {

// One change's option, the form its value must take and an example, all quoted in the refusal
// message when the value cannot be read.
struct Syntax
{
    const char* option;
    const char* form;
    const char* example;
};

// In the order the changes are applied.
constexpr Syntax Syntaxes[] = {
    {"--blend", "AUTRE,FRACTION", "E387,0.3"}, {"--thickness", "PCT[@X]", "8 ou 8@0.3"},
    {"--camber", "PCT[@X]", "1.5 ou 1.5@0.4"}, {"--te-gap", "PCT[,LONGUEUR]", "0.5 ou 0.5,0.2"},
    {"--flap", "X,Y,DEG", "0.75,0.5,5"},       {"--points", "N", "160"},
};

// Linear search of the table: nullptr for any option that is not a change, which parseOption turns
// into false.
const Syntax* syntaxOf(const QString& option)
{
    for (const Syntax& s : Syntaxes) {
        if (option == QLatin1String(s.option))
            return &s;
    }
    return nullptr;
}

// Marked noreturn so that callers can dereference the optionals they have just checked once this
// call is behind them.
[[noreturn]] void unreadable(const Syntax& s, const QString& value)
{
    throw GeometryError(
        QString("Option %1 : « %2 » ne se lit pas comme %3 (nombres écrits avec un point, par "
                "exemple %4)")
            .arg(QString::fromLatin1(s.option), value, QString::fromUtf8(s.form),
                 QString::fromUtf8(s.example)));
}

// A finite number written with a point; the C locale's reading, whatever the system's.
std::optional<double> numberIn(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // A result that is infinite or not a number is refused in the same way as text that does not
    // parse.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "A" or "A<separator>B": the numbers, or nullopt when the text is neither.
std::optional<std::pair<double, std::optional<double>>> numberWithOption(const QString& text, QChar separator)
{
    const QStringList parts = text.split(separator);
    if (parts.size() > 2)
        return std::nullopt;
    const std::optional<double> first = numberIn(parts[0]);
    if (!first)
        return std::nullopt;
    if (parts.size() == 1)
        return std::pair{*first, std::optional<double>()};
    const std::optional<double> second = numberIn(parts[1]);
    if (!second)
        return std::nullopt;
    return std::pair{*first, second};
}

// Refuses a change given twice rather than letting the later value silently win.
template <typename T> void setOnce(std::optional<T>& slot, T value, const Syntax& s)
{
    if (slot) {
        throw GeometryError(
            QString("Option %1 donnée deux fois : chaque modification ne s'applique qu'une fois")
                .arg(QString::fromLatin1(s.option)));
    }
    slot = std::move(value);
}

// A number for a name: the command line's writing, with a point and at most four decimals.
QString nameNumber(double value)
{
    // Any comma Decimal::brief writes becomes a point, so the name repeats the values as they are
    // typed on the command line.
    return Decimal::brief(value).replace(QLatin1Char(','), QLatin1Char('.'));
}

// A fraction as a French percentage: 0.75 -> "75".
QString percentOf(double fraction)
{
    // Example: 0.3 gives "30", used in the French lines for positions and shares.
    return Decimal::brief(fraction * 100);
}

} // namespace

// Follows the table, so the names come in the order the changes are applied.
QStringList optionNames()
{
    QStringList names;
    for (const Syntax& s : Syntaxes)
        names.append(QString::fromLatin1(s.option));
    return names;
}

bool parseOption(Edits& edits, const QString& option, const QString& value)
{
    const Syntax* s = syntaxOf(option);
    if (!s)
        return false;
    if (option == QLatin1String("--blend")) {
        // The other section's name may itself hold commas: the fraction follows the last one.
        const qsizetype comma = value.lastIndexOf(QLatin1Char(','));
        const std::optional<double> fraction = comma > 0 ? numberIn(value.mid(comma + 1)) : std::nullopt;
        const QString other = value.left(comma).trimmed();
        if (!fraction || other.isEmpty())
            unreadable(*s, value);
        // The range of the fraction is not checked here: Geom::blend refuses anything outside 0 to
        // 1 when apply runs. The outline stays empty until the caller fills it.
        setOnce(edits.blend, Blend{other, *fraction, {}}, *s);
    } else if (option == QLatin1String("--thickness") || option == QLatin1String("--camber")) {
        const auto read = numberWithOption(value, QLatin1Char('@'));
        if (!read)
            unreadable(*s, value);
        if (option == QLatin1String("--thickness"))
            setOnce(edits.thickness, Thickness{read->first, read->second}, *s);
        else
            setOnce(edits.camber, Camber{read->first, read->second}, *s);
    } else if (option == QLatin1String("--te-gap")) {
        const auto read = numberWithOption(value, QLatin1Char(','));
        if (!read)
            unreadable(*s, value);
        // With no second number, the blend length is DefaultGapBlend (0.8 of the chord).
        setOnce(edits.gap, Gap{read->first, read->second.value_or(DefaultGapBlend)}, *s);
    } else if (option == QLatin1String("--flap")) {
        const QStringList parts = value.split(QLatin1Char(','));
        std::optional<double> v[3];
        // The loop runs only when there are exactly three parts; otherwise every value stays empty
        // and the test below refuses it.
        for (int i = 0; i < 3 && parts.size() == 3; ++i)
            v[i] = numberIn(parts[i]);
        if (!v[0] || !v[1] || !v[2])
            unreadable(*s, value);
        setOnce(edits.flap, Flap{*v[0], *v[1], *v[2]}, *s);
    } else {
        bool ok = false;
        // The count's range is not checked here; Geom::repanel enforces 20 to 1000.
        const int count = value.trimmed().toInt(&ok);
        if (!ok)
            unreadable(*s, value);
        setOnce(edits.points, count, *s);
    }
    return true;
}

QVector<QPointF> apply(const QVector<QPointF>& section, const Edits& edits)
{
    // Each change brings its input to the chord frame itself: doing it once more here would move
    // the points by rounding.
    if (edits.isEmpty())
        return Geom::normalised(section);
    // Each step works on the previous step's output, so reordering these blocks would change the
    // resulting shape, as the header's list explains.
    QVector<QPointF> out = section;
    if (edits.blend) {
        // Checked before Geom::blend so that the message names the other section.
        if (edits.blend->points.isEmpty())
            throw GeometryError(
                QString("Mélange avec %1 : ce profil n'a pas de points").arg(edits.blend->other));
        out = Geom::blend(out, edits.blend->points, edits.blend->fraction);
    }
    if (edits.thickness)
        out = Geom::setThickness(out, edits.thickness->percent, edits.thickness->x);
    if (edits.camber)
        out = Geom::setCamber(out, edits.camber->percent, edits.camber->x);
    if (edits.gap)
        out = Geom::trailingEdgeGap(out, edits.gap->percent, edits.gap->blend);
    if (edits.flap)
        out = Geom::flap(out, edits.flap->x, edits.flap->y, edits.flap->degrees);
    // Last, so that the stored outline has exactly the count asked, whatever the earlier steps
    // produced.
    if (edits.points)
        out = Geom::repanel(out, *edits.points);
    return out;
}

QString proposedName(const QString& original, const Edits& edits)
{
    QStringList marks{original.trimmed()};
    const auto withX = [](const QString& mark, std::optional<double> x) {
        return x ? mark + QLatin1Char('@') + nameNumber(*x) : mark;
    };
    if (edits.blend)
        marks.append(
            QStringLiteral("m%1 %2").arg(nameNumber(edits.blend->fraction), edits.blend->other.trimmed()));
    if (edits.thickness)
        marks.append(withX(QStringLiteral("e") + nameNumber(edits.thickness->percent), edits.thickness->x));
    if (edits.camber)
        marks.append(withX(QStringLiteral("c") + nameNumber(edits.camber->percent), edits.camber->x));
    // Only the gap size goes into the name; its blend length appears in the comment alone.
    if (edits.gap)
        marks.append(QStringLiteral("bf") + nameNumber(edits.gap->percent));
    if (edits.flap)
        marks.append(
            QStringLiteral("v%1@%2").arg(nameNumber(edits.flap->degrees), nameNumber(edits.flap->x)));
    if (edits.points)
        marks.append(QStringLiteral("n%1").arg(*edits.points));
    return marks.join(QLatin1Char(' '));
}

QStringList steps(const Edits& edits)
{
    QStringList lines;
    if (edits.blend) {
        lines.append(QString("mélangé avec %1 à %2 % (0 % : l'original, 100 % : %1)")
                         .arg(edits.blend->other.trimmed(), percentOf(edits.blend->fraction)));
    }
    if (edits.thickness) {
        QString line = QString("épaisseur portée à %1 % de la corde").arg(Decimal::brief(edits.thickness->percent));
        if (edits.thickness->x)
            line += QString(", son maximum à %1 % de la corde").arg(percentOf(*edits.thickness->x));
        lines.append(line);
    }
    if (edits.camber) {
        // A zero camber makes the section symmetric, so any position given for the camber is left
        // out of the line.
        QString line = edits.camber->percent == 0
                           ? QString("cambrure annulée (profil symétrique)")
                           : QString("cambrure portée à %1 % de la corde").arg(Decimal::brief(edits.camber->percent));
        if (edits.camber->x && edits.camber->percent != 0)
            line += QString(", son maximum à %1 % de la corde").arg(percentOf(*edits.camber->x));
        lines.append(line);
    }
    if (edits.gap) {
        lines.append(QString("bord de fuite %1, raccordé sur %2 % de la corde")
                         .arg(edits.gap->percent == 0
                                  ? QString("fermé")
                                  : QString("ouvert à %1 % de la corde").arg(Decimal::brief(edits.gap->percent)),
                              percentOf(edits.gap->blend)));
    }
    if (edits.flap) {
        // The sign only chooses the direction (positive is down); the angle is printed as its
        // absolute value.
        const double d = edits.flap->degrees;
        lines.append(QString("volet braqué de %1°%2, charnière à %3 % de la corde et à %4 % de l'épaisseur")
                         .arg(Decimal::brief(std::abs(d)),
                              d > 0   ? QString(" vers le bas")
                              : d < 0 ? QString(" vers le haut")
                                      : QString(),
                              percentOf(edits.flap->x), percentOf(edits.flap->y)));
    }
    if (edits.points)
        lines.append(QString("%1 points répartis le long du contour").arg(*edits.points));
    return lines;
}

QString comment(const QString& original, const Edits& edits)
{
    QString text = QString("Modifié à partir du profil %1").arg(original.trimmed());
    const QStringList lines = steps(edits);
    if (lines.isEmpty())
        return text + QLatin1Char('.');
    text += QStringLiteral(", dans cet ordre :");
    // Numbers the lines from 1 on their own lines, for example "Modifié à partir du profil RG15,
    // dans cet ordre :\n1. …". With no change, only the first sentence and a period are left.
    for (int i = 0; i < lines.size(); ++i)
        text += QStringLiteral("\n%1. %2").arg(i + 1).arg(lines[i]);
    return text + QLatin1Char('.');
}

} // namespace SectionEdits
