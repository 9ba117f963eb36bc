#pragma once

#include "Characteristics.h"
#include "PolarFile.h"
#include "XfoilConditions.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// The oracle of the XFoil tests: XFoil run on a file as a builder runs it by hand, one plain
// sequence of angles, and the characteristics read off its points one by one.
namespace XfoilByHand {

struct Polar
{
    QString version;
    QList<PolarPoint> points; // sorted by alpha
};

// The sequence the program's sweep replaces: up from 0, INIT, down from the angle below.
inline QStringList standardSweep(const XfoilConditions& c)
{
    auto n = [](double v) { return QString::number(v, 'g', 10); };
    return {QStringLiteral("ASEQ 0 %1 %2").arg(n(c.alphaTo), n(c.alphaStep)), QStringLiteral("INIT"),
            QStringLiteral("ASEQ %1 %2 %3").arg(n(-c.alphaStep), n(c.alphaFrom), n(-c.alphaStep))};
}

// XFoil (with the preload library the tests build) on the file, with the conditions' commands
// and the given sequence.
inline Polar run(const QString& xfoil, const QString& datPath, const XfoilConditions& c, const QStringList& sweep)
{
    QTemporaryDir dir;
    QFile::copy(datPath, dir.filePath(QStringLiteral("hand.dat")));
    const QString script = QStringLiteral("PLOP\nG F\n\nLOAD hand.dat\nPANE\nOPER\nVISC %1\nVPAR\nN %2\n\n"
                                          "MACH %3\nITER %4\nPACC\nhand.pol\n\n%5\nPACC\n\nQUIT\n")
                               .arg(c.reynolds)
                               .arg(c.ncrit)
                               .arg(c.mach)
                               .arg(c.iterations)
                               .arg(sweep.join(QLatin1Char('\n')));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PROFILS_XFOIL_PRELOAD));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(xfoil, {});
    p.write(script.toLatin1());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qFatal("xfoil run by hand failed");

    QFile f(dir.filePath(QStringLiteral("hand.pol")));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("xfoil run by hand wrote no polar");
    const std::optional<PolarFile::Contents> contents = PolarFile::parse(f.readAll());
    if (!contents)
        qFatal("xfoil run by hand wrote an unreadable polar");
    Polar h{contents->version, contents->points};
    std::sort(h.points.begin(), h.points.end(),
              [](const PolarPoint& a, const PolarPoint& b) { return a.alpha < b.alpha; });
    return h;
}

// The characteristics read off the points one by one, as a builder would with the polar in hand.
inline Characteristics readOff(const QList<PolarPoint>& pts)
{
    Characteristics c;
    double czmax = -std::numeric_limits<double>::infinity(), fmax = czmax, cxmin = -czmax;
    for (int i = 0; i < pts.size(); ++i) {
        const PolarPoint& p = pts[i];
        if (p.cz > czmax) {
            czmax = p.cz;
            c.czmax = p.cz;
            c.czmaxAtSweepEnd = i == pts.size() - 1;
        }
        if (p.cz / p.cx > fmax) {
            fmax = p.cz / p.cx;
            c.fmax = fmax;
            c.czAtFmax = p.cz;
            c.cxAtFmax = 10000 * p.cx;
        }
        if (p.cx < cxmin) {
            cxmin = p.cx;
            c.cxmin = 10000 * p.cx;
            c.czAtCxmin = p.cz;
        }
        if (!c.alpha && i > 0 && pts[i - 1].cz < 0 && p.cz >= 0) {
            const double t = pts[i - 1].cz / (pts[i - 1].cz - p.cz);
            c.alpha = pts[i - 1].alpha + t * (p.alpha - pts[i - 1].alpha);
            c.cm0 = pts[i - 1].cm + t * (p.cm - pts[i - 1].cm);
        }
    }
    // To the precision of XFoil's polar file, as the program keeps them.
    const auto round = [](std::optional<double>& v, double step) {
        if (v)
            v = std::round(*v / step) * step;
    };
    round(c.fmax, 0.01);
    round(c.cxAtFmax, 0.1);
    round(c.cxmin, 0.1);
    round(c.alpha, 0.001);
    round(c.cm0, 0.0001);
    return c;
}

inline std::optional<PolarPoint> at(const QList<PolarPoint>& points, double alpha)
{
    for (const PolarPoint& p : points)
        if (std::abs(p.alpha - alpha) < 0.0005)
            return p;
    return std::nullopt;
}

inline QString& lastDifference()
{
    static QString text;
    return text;
}

// The program runs the sequence a builder types, then tries the angles it failed on again: every
// point of the sequence by hand is among the program's, to one unit of the last digit XFoil
// prints. Returns how many angles were compared, or -1 with lastDifference() saying which
// differs.
inline int samePath(const QList<PolarPoint>& mine, const QList<PolarPoint>& hand)
{
    int same = 0;
    for (const PolarPoint& b : hand) {
        const std::optional<PolarPoint> a = at(mine, b.alpha);
        const bool close = a && std::abs(a->cz - b.cz) < 1.5e-4 && std::abs(a->cx - b.cx) < 1.5e-5 &&
                           std::abs(a->cxp - b.cxp) < 1.5e-5 && std::abs(a->cm - b.cm) < 1.5e-4 &&
                           std::abs(a->xtrTop - b.xtrTop) < 1.5e-4 && std::abs(a->xtrBottom - b.xtrBottom) < 1.5e-4;
        if (!close) {
            lastDifference() = a ? QStringLiteral("%1°: Cz %2 Cx %3 by the program, Cz %4 Cx %5 by hand")
                                       .arg(b.alpha)
                                       .arg(a->cz)
                                       .arg(a->cx)
                                       .arg(b.cz)
                                       .arg(b.cx)
                                 : QStringLiteral("%1°: missing, converged by hand").arg(b.alpha);
            return -1;
        }
        ++same;
    }
    return same;
}

} // namespace XfoilByHand
