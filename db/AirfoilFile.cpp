#include "AirfoilFile.h"

#include "NameRules.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <optional>

namespace AirfoilFile {

Error::Error(const QString& file, int line, const QString& reason, Kind kind)
    : std::runtime_error((file + QStringLiteral(": ") + reason).toStdString()), m_file(file), m_line(line),
      m_reason(reason), m_kind(kind)
{
}

QString Error::message() const
{
    if (m_line > 0)
        return QStringLiteral("Fichier %1, ligne %2 : %3").arg(m_file).arg(m_line).arg(m_reason);
    return QStringLiteral("Fichier %1 : %2").arg(m_file, m_reason);
}

namespace {

// Longer lines are not read as coordinates: two numbers as seligText writes them, the largest and
// the smallest doubles included, take well under this.
constexpr qsizetype LongestDataLine = 1000;

enum class Kind {
    Blank,
    Comment, // "#..." lines, which XFoil skips
    Pair,    // two numbers
    Numeric, // looks like coordinates but is not two numbers: "1.0000 ......", "(0.0013)", "0.5", "nan"
    Text,
};

struct Line
{
    int number = 0;
    Kind kind = Kind::Text;
    QStringView raw; // as written, without the blanks around it
    QString text;    // with its blanks folded
    QStringList tokens;
    QPointF point;
};

const QRegularExpression& numberPattern()
{
    // Written so that a long run of digits is tried one way only: matching stays linear.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([EeDd][+-]?\\d+)?$"));
    return number;
}

// -.0046, 0.59E-03, 1.000000000000000000, 1, and Fortran's 0.59D-03; never nan or inf. A number
// too small for a double reads as 0.
std::optional<double> strictNumber(const QString& token)
{
    if (!numberPattern().match(token).hasMatch())
        return std::nullopt;
    QString text = token;
    text.replace(QLatin1Char('D'), QLatin1Char('E')).replace(QLatin1Char('d'), QLatin1Char('E'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (ok && std::isfinite(value))
        return value;
    if (value == 0)
        return 0.0;
    return std::nullopt;
}

// nan and inf as C libraries print them, old ones included (1.#INF00, -1.#IND00), and numbers
// beyond the largest double (1e400).
bool nonFinite(const QString& token)
{
    static const QRegularExpression names(
        QStringLiteral("^[+-]?(nan(\\(\\w*\\))?|inf(inity)?|\\d\\.#(inf|ind|qnan|snan)\\d*)$"),
        QRegularExpression::CaseInsensitiveOption);
    return names.match(token).hasMatch() || (numberPattern().match(token).hasMatch() && !strictNumber(token));
}

// Placeholders and parenthesised values of old tabulations ("......", "(0.0013)").
bool looksNumeric(const QString& token)
{
    static const QRegularExpression chars(QStringLiteral("^[-+().,\\d]+$"));
    static const QRegularExpression digit(QStringLiteral("\\d"));
    return strictNumber(token) || nonFinite(token) ||
           (chars.match(token).hasMatch() && (token.contains(digit) || token.contains(QLatin1String(".."))));
}

Line classify(QStringView raw, int number)
{
    Line line;
    line.number = number;
    line.raw = raw.trimmed();
    line.text = line.raw.toString().simplified();
    if (line.text.isEmpty()) {
        line.kind = Kind::Blank;
        return line;
    }
    if (line.text.startsWith(QLatin1Char('#'))) {
        line.kind = Kind::Comment;
        return line;
    }
    if (line.raw.size() > LongestDataLine)
        return line;
    line.tokens = line.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (line.tokens.size() == 2) {
        const auto x = strictNumber(line.tokens[0]);
        const auto y = strictNumber(line.tokens[1]);
        if (x && y) {
            line.kind = Kind::Pair;
            line.point = {*x, *y};
            return line;
        }
    }
    bool numeric = true;
    for (const QString& t : std::as_const(line.tokens))
        numeric = numeric && looksNumeric(t);
    line.kind = numeric ? Kind::Numeric : Kind::Text;
    return line;
}

// Lines end with LF, CRLF or a lone CR.
QVector<Line> splitLines(QStringView text)
{
    QVector<Line> lines;
    lines.reserve(text.count(QLatin1Char('\n')) + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            continue;
        lines.append(classify(text.mid(start, i - start), int(lines.size()) + 1));
        if (i + 1 < text.size() && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return lines;
}

// A text as it is quoted in a message, cut short when long.
QString shown(QStringView text)
{
    constexpr qsizetype longest = 60;
    if (text.size() <= longest)
        return text.toString();
    const qsizetype cut = text[longest - 1].isHighSurrogate() ? longest - 1 : longest;
    return text.left(cut).toString() + QChar(0x2026);
}

QString whyNotAPair(const Line& line)
{
    for (const QString& t : line.tokens) {
        if (nonFinite(t))
            return QStringLiteral("« %1 » n'est pas un nombre fini.").arg(shown(t));
        if (!strictNumber(t))
            return QStringLiteral("« %1 » n'est pas un nombre.").arg(shown(t));
    }
    return QStringLiteral("deux valeurs x y attendues, %1 trouvée(s) : « %2 ».")
        .arg(line.tokens.size())
        .arg(shown(line.text));
}

bool quotedLine(QStringView s)
{
    return s.size() >= 2 && s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"');
}

// True when name, written alone on the first line, would not read back as itself. Names of
// that kind are written between double quotes, and a first line between quotes is taken as it
// stands when what it holds is of that kind: so the quotes are decided on what is left once
// every pair of surrounding quotes is off, and a name that is quoted already gets one more pair.
bool needsQuotes(QStringView name)
{
    while (quotedLine(name))
        name = name.mid(1, name.size() - 2);
    const QString core = name.toString();
    return core.isEmpty() || core.front() == QChar(0xFEFF) || core.simplified() != core || !readsAsName(core);
}

QString nameOf(const Line& line)
{
    if (quotedLine(line.raw) && needsQuotes(line.raw))
        return line.raw.mid(1, line.raw.size() - 2).toString();
    return line.text;
}

struct Point
{
    QPointF p;
    int line = 0;
    int index = 0; // in the file's lines
};

bool isWhole(double v)
{
    return v == std::floor(v);
}

// Nearer the smallest x (leading edge) than the largest (trailing edge).
bool startsAtLeadingEdge(const QVector<Point>& points, int first)
{
    double xmin = points[first].p.x(), xmax = xmin;
    for (int i = first; i < points.size(); ++i) {
        xmin = std::min(xmin, points[i].p.x());
        xmax = std::max(xmax, points[i].p.x());
    }
    const double x0 = points[first].p.x();
    return std::abs(x0 - xmin) < std::abs(x0 - xmax);
}

// "61.  61.", "33.0 35.0": two whole numbers above 1, never signed nor with an exponent.
bool looksLikeCounts(const Line& line)
{
    static const QRegularExpression count(QStringLiteral("^\\d+\\.?\\d*$"));
    return line.kind == Kind::Pair && count.match(line.tokens[0]).hasMatch() &&
           count.match(line.tokens[1]).hasMatch() && line.point.x() > 1 && line.point.y() > 1 &&
           isWhole(line.point.x()) && isWhole(line.point.y());
}

QVector<Point> withoutRepeats(const QVector<Point>& points, int first)
{
    QVector<Point> kept;
    kept.reserve(points.size() - first);
    for (int k = first; k < points.size(); ++k) {
        if (kept.isEmpty() || kept.last().p != points[k].p)
            kept.append(points[k]);
    }
    return kept;
}

// The first point farther than FarthestPoint chords from the box of all the other points, the
// chord being that box's larger side; -1 when there is none. Each point's box of the others
// comes from the two smallest and two largest values on each axis, which keeps it linear.
int farPoint(const QVector<Point>& points)
{
    struct Axis
    {
        double lo[2] = {HUGE_VAL, HUGE_VAL};
        double hi[2] = {-HUGE_VAL, -HUGE_VAL};
        qsizetype loAt = -1, hiAt = -1;
        void add(double v, qsizetype at)
        {
            if (v < lo[0]) {
                lo[1] = lo[0];
                lo[0] = v;
                loAt = at;
            } else if (v < lo[1]) {
                lo[1] = v;
            }
            if (v > hi[0]) {
                hi[1] = hi[0];
                hi[0] = v;
                hiAt = at;
            } else if (v > hi[1]) {
                hi[1] = v;
            }
        }
        double low(qsizetype without) const { return loAt == without ? lo[1] : lo[0]; }
        double high(qsizetype without) const { return hiAt == without ? hi[1] : hi[0]; }
    };
    if (points.size() < 3)
        return -1;
    Axis x, y;
    for (qsizetype k = 0; k < points.size(); ++k) {
        x.add(points[k].p.x(), k);
        y.add(points[k].p.y(), k);
    }
    for (qsizetype k = 0; k < points.size(); ++k) {
        const QPointF p = points[k].p;
        const double chord = std::max(x.high(k) - x.low(k), y.high(k) - y.low(k));
        const double dx = std::max({x.low(k) - p.x(), p.x() - x.high(k), 0.0});
        const double dy = std::max({y.low(k) - p.y(), p.y() - y.high(k), 0.0});
        if (std::max(dx, dy) > FarthestPoint * chord)
            return int(k);
    }
    return -1;
}

QString tooBig()
{
    return QStringLiteral("trop gros pour un fichier de profil (plus de %1 Mo).")
        .arg(LargestFile / (1024 * 1024));
}

} // namespace

bool readsAsName(const QString& line)
{
    const Line l = classify(QStringView(line), 0);
    return l.kind == Kind::Text || (l.kind == Kind::Numeric && l.tokens.size() == 1);
}

Airfoil parse(const QString& text, const QString& fileName, BadName badName)
{
    if (text.size() > LargestFile)
        throw Error(fileName, 0, tooBig());
    QStringView body(text);
    if (body.startsWith(QChar(0xFEFF)))
        body = body.mid(1);
    const QVector<Line> lines = splitLines(body);

    Airfoil airfoil;
    bool named = false;
    int i = 0;
    // Header: every line before the first pair of numbers. A lone number is a name ("2412");
    // "121 Data Points" is text; "1.0000 ......" is a broken coordinate line. The name is checked
    // as soon as it is met, so that a file read whole as one line is refused at once.
    for (; i < lines.size() && lines[i].kind != Kind::Pair; ++i) {
        const Line& l = lines[i];
        if (l.kind == Kind::Numeric && l.tokens.size() > 1)
            throw Error(fileName, l.number, whyNotAPair(l));
        if (l.kind != Kind::Text && l.kind != Kind::Numeric)
            continue;
        if (named) {
            airfoil.otherHeader.append(l.text);
            continue;
        }
        named = true;
        airfoil.name = nameOf(l);
        const QString why = NameRules::whyRefused(airfoil.name);
        if (why.isEmpty())
            continue;
        if (badName == BadName::Refuse)
            throw Error(fileName, l.number, QStringLiteral("nom de profil refusé. ") + why,
                        Error::Kind::Name);
        airfoil.name.clear();
        airfoil.refusedNameLine = l.number;
        airfoil.refusedNameReason = why;
    }
    if (i == lines.size())
        throw Error(fileName, 0, QStringLiteral("aucune coordonnée x y trouvée."));

    // Coordinates, possibly in blocks separated by blank lines; text after them (a source, a
    // URL) is left out, unless more coordinates follow it.
    QVector<Point> points;
    for (; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.kind == Kind::Pair) {
            points.append({l.point, l.number, i});
        } else if (l.kind == Kind::Numeric) {
            throw Error(fileName, l.number, whyNotAPair(l));
        } else if (l.kind == Kind::Text) {
            for (int j = i + 1; j < lines.size(); ++j) {
                if (lines[j].kind != Kind::Pair && lines[j].kind != Kind::Numeric)
                    continue;
                if (!l.tokens.isEmpty() && looksNumeric(l.tokens.first()))
                    throw Error(fileName, l.number, whyNotAPair(l));
                throw Error(fileName, l.number,
                            QStringLiteral("« %1 » coupe les coordonnées : texte inattendu, ou second profil "
                                           "dans le même fichier.")
                                .arg(shown(l.text)));
            }
            break;
        }
    }

    // A Lednicer count line ("61.  61.") is taken only when the points that follow add up to
    // it and start at the leading edge: an outline whose first point is two whole numbers is
    // not one. Only the sum is checked, as some files give the counts in the wrong order (e850:
    // 33 and 35 over 35 then 33 points).
    int first = 0;
    if (points.size() > 1 && looksLikeCounts(lines[points[0].index]) &&
        points[0].p.x() + points[0].p.y() == double(points.size() - 1) && startsAtLeadingEdge(points, 1))
        first = 1;
    const int firstLine = points[first].line;
    if (points.size() - first < MinimumPoints)
        throw Error(fileName, firstLine,
                    QStringLiteral("seulement %1 point(s), il en faut au moins %2.")
                        .arg(points.size() - first)
                        .arg(MinimumPoints));

    // A stray line is reported as such before it spoils the order of the points; the check is
    // made again on the outline as it is kept, which seligText writes and parse reads back.
    auto refuseFarPoint = [&](const QVector<Point>& outline) {
        const int far = farPoint(outline);
        if (far < 0)
            return;
        const Point& p = outline[far];
        const Line& l = lines[p.index];
        if (p.index == points[0].index && looksLikeCounts(l))
            throw Error(fileName, p.line,
                        QStringLiteral("« %1 » ressemble à une ligne de décompte Lednicer, mais %2 points la "
                                       "suivent, et non %3 + %4.")
                            .arg(shown(l.text))
                            .arg(points.size() - 1)
                            .arg(p.p.x())
                            .arg(p.p.y()));
        throw Error(fileName, p.line,
                    QStringLiteral("le point « %1 » est à plus de %2 cordes des autres points du contour.")
                        .arg(shown(l.text))
                        .arg(FarthestPoint));
    };
    refuseFarPoint(withoutRepeats(points, first));

    QVector<Point> loop;
    if (startsAtLeadingEdge(points, first)) {
        // Lednicer order, with or without a count line: both surfaces from the leading to the
        // trailing edge. The second surface starts where x falls back to the leading edge.
        double xmin = points[first].p.x(), xmax = xmin;
        for (int k = first; k < points.size(); ++k) {
            xmin = std::min(xmin, points[k].p.x());
            xmax = std::max(xmax, points[k].p.x());
        }
        int split = -1;
        double drop = 0;
        for (int k = first + 1; k < points.size(); ++k) {
            const double d = points[k].p.x() - points[k - 1].p.x();
            if (d < drop) {
                drop = d;
                split = k;
            }
        }
        if (split < 0 || -drop < (xmax - xmin) / 2)
            throw Error(fileName, firstLine,
                        QStringLiteral("ordre des points non reconnu : ni Selig (du bord de fuite au bord de fuite), "
                                       "ni Lednicer (deux surfaces du bord d'attaque au bord de fuite)."));
        for (int k = split - 1; k >= first; --k)
            loop.append(points[k]);
        // Both surfaces start at the leading edge; the loop passes it once.
        const int lower = points[split].p == points[first].p ? split + 1 : split;
        for (int k = lower; k < points.size(); ++k)
            loop.append(points[k]);
        airfoil.format = Format::Lednicer;
    } else {
        loop = points.mid(first);
    }

    const QVector<Point> kept = withoutRepeats(loop, 0);
    airfoil.duplicatesDropped = int(loop.size() - kept.size());
    if (kept.size() < MinimumPoints)
        throw Error(fileName, firstLine,
                    QStringLiteral("seulement %1 point(s) distincts, il en faut au moins %2.")
                        .arg(kept.size())
                        .arg(MinimumPoints));
    refuseFarPoint(kept);
    airfoil.points.reserve(kept.size());
    for (const Point& p : kept)
        airfoil.points.append(p.p);
    int le = 0;
    for (int k = 1; k < airfoil.points.size(); ++k) {
        if (airfoil.points[k].x() < airfoil.points[le].x())
            le = k;
    }
    if (le == 0 || le == airfoil.points.size() - 1)
        throw Error(fileName, firstLine,
                    QStringLiteral("ordre des points non reconnu : le bord d'attaque n'est pas entre les deux surfaces."));

    if (!named || airfoil.refusedNameLine > 0) {
        airfoil.name = QFileInfo(fileName).completeBaseName().simplified();
        const QString why = NameRules::whyRefused(airfoil.name);
        if (!why.isEmpty())
            throw Error(fileName, 0,
                        QStringLiteral("le nom du fichier ne peut pas servir de nom de profil. ") + why);
    }
    return airfoil;
}

QString decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    // Without a byte order mark UTF-16 shows in its zero bytes: digits, blanks and Latin letters
    // have a zero high byte, the second of each pair in little-endian, the first in big-endian.
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype k = 0; k < sample; ++k) {
        if (bytes[k] == 0)
            ++(k % 2 == 0 ? evenZeros : oddZeros);
    }
    const qsizetype units = sample / 2;
    if (units > 0 && oddZeros * 4 >= units * 3 && evenZeros * 4 < units)
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    if (units > 0 && evenZeros * 4 >= units * 3 && oddZeros * 4 < units)
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

Airfoil read(const QString& path, BadName badName)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(fileName, 0, QStringLiteral("lecture impossible : %1").arg(file.errorString()));
    if (file.size() > LargestFile)
        throw Error(fileName, 0, tooBig());
    // A pipe or a device tells no size: read no further than the limit.
    const QByteArray bytes = file.isSequential() ? file.read(LargestFile + 1) : file.readAll();
    if (bytes.size() > LargestFile)
        throw Error(fileName, 0, tooBig());
    return parse(decode(bytes), fileName, badName);
}

QString seligText(const QString& name, const QVector<QPointF>& points)
{
    QString line = name;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (needsQuotes(line))
        line = QLatin1Char('"') + line + QLatin1Char('"');
    QString text = line + QLatin1Char('\n');
    // Fixed notation as in the UIUC files, with at least five decimals, and as many more as it
    // takes to read back the very same number.
    auto number = [](double v, bool plus) {
        QString text = QString::number(v, 'f', QLocale::FloatingPointShortest);
        qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point < 0) {
            point = text.size();
            text += QLatin1Char('.');
        }
        while (text.size() - point - 1 < 5)
            text += QLatin1Char('0');
        if (plus)
            text.prepend(QLatin1Char('+'));
        return text.rightJustified(10);
    };
    for (qsizetype k = 0; k < points.size(); ++k) {
        const QPointF& p = points[k];
        // A Lednicer count line is never signed.
        const bool plus = k == 0 && p.x() > 1 && p.y() > 1 && isWhole(p.x()) && isWhole(p.y());
        text += number(p.x(), plus) + QLatin1Char(' ') + number(p.y(), false) + QLatin1Char('\n');
    }
    return text;
}

void writeSelig(const QString& path, const QString& name, const QVector<QPointF>& points)
{
    const QString fileName = QFileInfo(path).fileName();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(fileName, 0, QStringLiteral("écriture impossible : %1").arg(file.errorString()));
    file.write(seligText(name, points).toUtf8());
    if (!file.commit())
        throw Error(fileName, 0, QStringLiteral("écriture impossible : %1").arg(file.errorString()));
}

} // namespace AirfoilFile
