#include "AirfoilFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <cmath>
#include <optional>

namespace AirfoilFile {

Error::Error(const QString& file, int line, const QString& reason)
    : std::runtime_error((file + QStringLiteral(": ") + reason).toStdString()), m_file(file), m_line(line),
      m_reason(reason)
{
}

QString Error::message() const
{
    if (m_line > 0)
        return QStringLiteral("Fichier %1, ligne %2 : %3").arg(m_file).arg(m_line).arg(m_reason);
    return QStringLiteral("Fichier %1 : %2").arg(m_file, m_reason);
}

namespace {

enum class Kind {
    Blank,
    Comment, // "#..." lines, which XFoil skips
    Pair,    // two numbers
    Numeric, // looks like coordinates but is not two numbers: "1.0000 ......", "(0.0013)", "0.5"
    Text,
};

struct Line
{
    int number = 0;
    Kind kind = Kind::Text;
    QString text;
    QStringList tokens;
    QPointF point;
};

// -.0046, 0.59E-03, 1.000000000000000000, 1, and Fortran's 0.59D-03; never nan or inf.
std::optional<double> strictNumber(const QString& token)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([EeDd][+-]?\\d+)?$"));
    if (!number.match(token).hasMatch())
        return std::nullopt;
    QString text = token;
    text.replace(QLatin1Char('D'), QLatin1Char('E')).replace(QLatin1Char('d'), QLatin1Char('E'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Placeholders and parenthesised values of old tabulations ("......", "(0.0013)").
bool looksNumeric(const QString& token)
{
    static const QRegularExpression chars(QStringLiteral("^[-+().,\\d]+$"));
    static const QRegularExpression digit(QStringLiteral("\\d"));
    return strictNumber(token) ||
           (chars.match(token).hasMatch() && (token.contains(digit) || token.contains(QLatin1String(".."))));
}

Line classify(const QString& raw, int number)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    Line line;
    line.number = number;
    line.text = raw.simplified();
    if (line.text.isEmpty()) {
        line.kind = Kind::Blank;
        return line;
    }
    if (line.text.startsWith(QLatin1Char('#'))) {
        line.kind = Kind::Comment;
        return line;
    }
    line.tokens = line.text.split(blanks, Qt::SkipEmptyParts);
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

QString whyNotAPair(const Line& line)
{
    for (const QString& t : line.tokens) {
        if (!strictNumber(t))
            return QStringLiteral("« %1 » n'est pas un nombre.").arg(t);
    }
    return QStringLiteral("deux valeurs x y attendues, %1 trouvée(s) : « %2 ».").arg(line.tokens.size()).arg(line.text);
}

struct Point
{
    QPointF p;
    int line = 0;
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

} // namespace

Airfoil parse(const QString& text, const QString& fileName)
{
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList rawLines = normalised.split(QLatin1Char('\n'));

    QVector<Line> lines;
    lines.reserve(rawLines.size());
    for (int i = 0; i < rawLines.size(); ++i)
        lines.append(classify(rawLines[i], i + 1));

    Airfoil airfoil;
    QStringList header;
    int i = 0;
    // Header: every line before the first pair of numbers. A lone number is a name ("2412");
    // "121 Data Points" is text; "1.0000 ......" is a broken coordinate line.
    for (; i < lines.size() && lines[i].kind != Kind::Pair; ++i) {
        const Line& l = lines[i];
        if (l.kind == Kind::Numeric && l.tokens.size() > 1)
            throw Error(fileName, l.number, whyNotAPair(l));
        if (l.kind == Kind::Text || l.kind == Kind::Numeric)
            header.append(l.text);
    }
    if (i == lines.size())
        throw Error(fileName, 0, QStringLiteral("aucune coordonnée x y trouvée."));

    // Coordinates, possibly in blocks separated by blank lines; text after them (a source, a
    // URL) is left out, unless more coordinates follow it.
    QVector<Point> points;
    for (; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.kind == Kind::Pair) {
            points.append({l.point, l.number});
        } else if (l.kind == Kind::Numeric) {
            throw Error(fileName, l.number, whyNotAPair(l));
        } else if (l.kind == Kind::Text) {
            for (int j = i + 1; j < lines.size(); ++j) {
                if (lines[j].kind != Kind::Pair && lines[j].kind != Kind::Numeric)
                    continue;
                if (strictNumber(l.tokens.first()))
                    throw Error(fileName, l.number, whyNotAPair(l));
                throw Error(fileName, l.number,
                            QStringLiteral("« %1 » coupe les coordonnées : texte inattendu, ou second profil "
                                           "dans le même fichier.")
                                .arg(l.text));
            }
            break;
        }
    }

    // Lednicer count line ("61.  61."): two whole numbers above 1, followed by the leading edge.
    int first = 0;
    if (points.size() > 1) {
        const QPointF c = points[0].p;
        if (c.x() > 1 && c.y() > 1 && isWhole(c.x()) && isWhole(c.y()) && startsAtLeadingEdge(points, 1))
            first = 1;
    }
    const int firstLine = points.isEmpty() ? 0 : points[first].line;
    if (points.size() - first < MinimumPoints)
        throw Error(fileName, firstLine,
                    QStringLiteral("seulement %1 point(s), il en faut au moins %2.")
                        .arg(points.size() - first)
                        .arg(MinimumPoints));

    QVector<QPointF> loop;
    if (startsAtLeadingEdge(points, first)) {
        // Lednicer order, with or without a count line: both surfaces from the leading to the
        // trailing edge. The counts are not trusted (some files state them wrong); the second
        // surface starts where x falls back to the leading edge.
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
            loop.append(points[k].p);
        // Both surfaces start at the leading edge; the loop passes it once.
        const int lower = points[split].p == points[first].p ? split + 1 : split;
        for (int k = lower; k < points.size(); ++k)
            loop.append(points[k].p);
        airfoil.format = Format::Lednicer;
    } else {
        for (int k = first; k < points.size(); ++k)
            loop.append(points[k].p);
    }

    for (const QPointF& p : std::as_const(loop)) {
        if (!airfoil.points.isEmpty() && airfoil.points.last() == p)
            ++airfoil.duplicatesDropped;
        else
            airfoil.points.append(p);
    }
    if (airfoil.points.size() < MinimumPoints)
        throw Error(fileName, firstLine,
                    QStringLiteral("seulement %1 point(s) distincts, il en faut au moins %2.")
                        .arg(airfoil.points.size())
                        .arg(MinimumPoints));
    int le = 0;
    for (int k = 1; k < airfoil.points.size(); ++k) {
        if (airfoil.points[k].x() < airfoil.points[le].x())
            le = k;
    }
    if (le == 0 || le == airfoil.points.size() - 1)
        throw Error(fileName, firstLine,
                    QStringLiteral("ordre des points non reconnu : le bord d'attaque n'est pas entre les deux surfaces."));

    airfoil.name = header.isEmpty() ? QFileInfo(fileName).completeBaseName() : header.first();
    airfoil.otherHeader = header.mid(1);
    return airfoil;
}

Airfoil read(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(fileName, 0, QStringLiteral("lecture impossible : %1").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return parse(text, fileName);
}

QString seligText(const QString& name, const QVector<QPointF>& points)
{
    QString name1 = name;
    name1.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString text = name1 + QLatin1Char('\n');
    // Fixed notation as in the UIUC files, with at least five decimals, and as many more as it
    // takes to read back the very same number.
    auto number = [](double v) {
        QString text = QString::number(v, 'f', QLocale::FloatingPointShortest);
        qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point < 0) {
            point = text.size();
            text += QLatin1Char('.');
        }
        while (text.size() - point - 1 < 5)
            text += QLatin1Char('0');
        return text.rightJustified(10);
    };
    for (const QPointF& p : points)
        text += number(p.x()) + QLatin1Char(' ') + number(p.y()) + QLatin1Char('\n');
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
