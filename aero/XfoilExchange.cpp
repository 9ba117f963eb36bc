#include "XfoilExchange.h"
#include "PolarFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace XfoilExchange {

namespace {

// XFoil reads the first line as the name only when it does not look like coordinates or a
// comment ("1 2", "#..."); otherwise it asks for a name and would take the next command as one.
QString nameLine(const QString& name)
{
    QString line = name;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    line = line.trimmed();
    if (line.isEmpty() || !line.front().isLetter())
        line.prepend(QStringLiteral("Profil "));
    return line;
}

} // namespace

QString number(double v)
{
    return QString::number(v, 'g', 10);
}

// The same rule as the import's measures: coordinates already running from 0 to 1 are kept as
// they are, others have their leading edge moved to the origin and their chord scaled to 1.
QVector<QPointF> unitChord(const QVector<QPointF>& loop)
{
    const auto le = std::min_element(loop.begin(), loop.end(),
                                     [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    double xmax = le->x();
    for (const QPointF& p : loop)
        xmax = std::max(xmax, p.x());
    const double chord = xmax - le->x();
    constexpr double Tolerance = 0.005;
    if (std::abs(le->x()) <= Tolerance && std::abs(xmax - 1) <= Tolerance)
        return loop;
    QVector<QPointF> out;
    out.reserve(loop.size());
    for (const QPointF& p : loop)
        out.append((p - *le) / chord);
    return out;
}

QByteArray seligText(const QString& name, const QVector<QPointF>& points)
{
    QByteArray text = nameLine(name).toUtf8() + '\n';
    // Ten decimals keep every digit of the usual files, so XFoil reads the very values given.
    for (const QPointF& p : points)
        text += QString::number(p.x(), 'f', 10).toLatin1() + ' ' +
                QString::number(p.y(), 'f', 10).toLatin1() + '\n';
    return text;
}

// What a new XFoil is told before its first angle. Plotting is switched off (PLOP, G F) since
// there is no display; each child writes a polar file of its own.
QByteArray setupCommands(const XfoilConditions& c, const QString& polarFile)
{
    QString s = QStringLiteral("PLOP\nG F\n\n");
    s += QStringLiteral("LOAD %1\n").arg(QLatin1String(ProfileFile));
    s += QStringLiteral("PANE\nOPER\n");
    s += QStringLiteral("VISC %1\n").arg(number(c.reynolds));
    s += QStringLiteral("VPAR\nN %1\n\n").arg(number(c.ncrit));
    s += QStringLiteral("MACH %1\n").arg(number(c.mach));
    s += QStringLiteral("ITER %1\n").arg(c.iterations);
    s += QStringLiteral("PACC\n%1\n\n").arg(polarFile);
    return s.toLatin1();
}

// XFoil's prompt in OPER (".OPERva   c>"): it has read the command before and answered it.
// XFoil prints every iteration: the output is searched from where the last search ended.
bool hasPrompt(const QByteArray& output, qsizetype from)
{
    for (qsizetype i = output.indexOf(".OPER", from); i >= 0; i = output.indexOf(".OPER", i + 1)) {
        qsizetype j = i + 5;
        while (j < output.size() && output[j] >= 'a' && output[j] <= 'z')
            ++j;
        const qsizetype blanks = j;
        while (j < output.size() && output[j] == ' ')
            ++j;
        if (j > blanks && output.mid(j, 2) == "c>")
            return true;
    }
    return false;
}

// The two directions of the sweep: up from the angle nearest 0, then down from the angle below it.
QList<QList<double>> sweep(const XfoilConditions& c)
{
    const QList<double> alphas = c.alphas();
    qsizetype start = 0;
    for (qsizetype k = 1; k < alphas.size(); ++k)
        if (std::abs(alphas[k]) < std::abs(alphas[start]))
            start = k;
    QList<QList<double>> out{alphas.mid(start)};
    if (start > 0) {
        QList<double> down = alphas.mid(0, start);
        std::reverse(down.begin(), down.end());
        out.append(down);
    }
    return out;
}

PolarFiles readPolarFiles(const QTemporaryDir& dir, const QStringList& files, const XfoilConditions& c)
{
    PolarFiles out;
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        out.anyFile = true;
        QByteArray text = f.readAll();
        // An XFoil ended while it wrote leaves a row cut short: the rows before it stand.
        if (!text.isEmpty() && !text.endsWith('\n'))
            text.truncate(text.lastIndexOf('\n') + 1);
        // A value too large for its column comes out as asterisks (Fortran's overflow): the
        // angle converged on nonsense, and is left out as the checks leave out the others.
        QList<QByteArray> lines = text.split('\n');
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (lines[i].contains('*')) {
                out.overflows.append(lines[i].simplified().split(' ').value(0).toDouble());
                lines.removeAt(i);
            }
        const std::optional<PolarFile::Contents> contents = PolarFile::parse(lines.join('\n'));
        if (!contents) {
            out.error = QStringLiteral("la polaire écrite par XFoil est illisible.");
            return out;
        }
        if (!PolarFile::matches(*contents, c)) {
            out.error = QStringLiteral("la polaire écrite par XFoil n'est pas pour les conditions demandées.");
            return out;
        }
        if (out.version.isEmpty())
            out.version = contents->version;
        out.points += contents->points;
    }
    return out;
}

} // namespace XfoilExchange
