/*
 * Turns a finished CoreCut into the text of a G-code program. It starts with a header of
 * parenthesised comments describing the two faces, the panel, the machine, the block and the cut
 * summary. Then come the modes, a rapid move to the first path point, one G1 per later point with
 * its own feed, and M2. A point is dropped when its four coordinates print the same as the
 * previous point's. writeHotWireGcode saves the text in one piece, and cutSummary gives the
 * one-line length, time and feed that the header repeats.
 */
#include "HotWireGcode.h"

#include "Decimal.h"
#include "RibError.h"

#include <QDir>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>

namespace Foam {

namespace {


// Comments in plain ASCII: the accents taken off, anything else left out.
QString ascii(const QString& text)
{
    QString out;
    // Decomposition form D splits an accented letter into its base letter and a combining mark
    // above 127, so the mark is dropped: "é" becomes "e". Parentheses and semicolons go too,
    // because each header line is wrapped in parentheses.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() >= 32 && c.unicode() < 127 && c != QLatin1Char('(') && c != QLatin1Char(')') &&
            c != QLatin1Char(';'))
            out.append(c);
    }
    return out;
}

QString coordinate(double value)
{
    // No "-0.000": a controller reads it, but a reader's eye stops on it.
    const double rounded = std::round(value * 1000) / 1000;
    // The comparison is true for -0.0 as well, so -0.0004 rounds to -0 and is printed as 0.000.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 3);
}

QString tenth(double value)
{
    // Rounded to one decimal before formatting, so 1234.56 is shown as 1234.6.
    return Decimal::brief(std::round(value * 10) / 10);
}

QString duration(double minutes)
{
    // Rounded to whole seconds: 4.93 min gives 296 s, shown as "4 min 56 s".
    const long seconds = std::lround(minutes * 60);
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // Past an hour the seconds are dropped and minutes padded: 3725 s gives "1 h 02 min".
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString cutSummary(const CoreCut& cut, const HotWireMachine& machine)
{
    return QStringLiteral("Coupe : %1 mm en %2 à %3 mm/min")
        .arg(tenth(cut.length), duration(cut.minutes), Decimal::brief(machine.feed));
}

QString hotWireGcode(const CoreCut& cut, const Ribs::WingPanel& panel, const HotWireMachine& m,
                     const QString& panelName)
{
    QString text;
    QTextStream g(&text);
    const auto comment = [&](const QString& line) { g << '(' << ascii(line) << ")\n"; };
    // The first tower's two axis letters, then the second's ("XY" and "UV" with the default axes);
    // reads four letters of m.axes.
    const QString first = QString(m.axes[0]) + m.axes[1], second = QString(m.axes[2]) + m.axes[3];
    comment(QStringLiteral("Profils %1 - noyau au fil chaud").arg(QStringLiteral(PROFILS_VERSION)));
    comment(QStringLiteral("Panneau : %1").arg(panelName));
    for (const FaceCut* face : {&cut.root, &cut.tip}) {
        comment(QStringLiteral("%1 : %2, corde %3 mm, trait de coupe %4 mm, face a %5 mm de la tour %6")
                    .arg(face == &cut.root ? QStringLiteral("Emplanture") : QStringLiteral("Saillant"), face->profile,
                         Decimal::brief(face->chord), Decimal::brief(face->kerf), Decimal::brief(face->distance), first));
    }
    comment(QStringLiteral("Envergure %1 mm, fleche %2 mm, vrillage %3 deg autour de %4 % de la corde, coffrage %5 mm")
                .arg(Decimal::brief(panel.span), Decimal::brief(panel.sweep), Decimal::brief(panel.washout),
                     Decimal::brief(panel.washoutAxis * 100), Decimal::brief(panel.sheeting)));
    // With mirror the root sits on the second tower's side, so that tower's letters are named.
    comment(QStringLiteral("Machine : axes %1 %2, tours a %3 mm, emplanture du cote de la tour %4%5")
                .arg(first, second, Decimal::brief(m.towerDistance), m.mirror ? second : first,
                     m.mirror ? QStringLiteral(" - aile en miroir") : QString()));
    // In the axes' coordinates the rectangle's top() is its smallest vertical value, which is the
    // block's bottom because the vertical axis grows upward.
    comment(QStringLiteral("Bloc : avant a %1 %2, dessous a %3 %4, %5 x %6 mm")
                .arg(QString(m.axes[0]), Decimal::brief(cut.block.left()), QString(m.axes[1]), Decimal::brief(cut.block.top()),
                     tenth(cut.block.width()), tenth(cut.block.height())));
    comment(QStringLiteral("Chemins decales de la moitie du trait de coupe, entree par le bord %1, %2 d'abord")
                .arg(m.entry == EntryEdge::TrailingEdge ? QStringLiteral("de fuite") : QStringLiteral("d'attaque"),
                     m.upperFirst ? QStringLiteral("extrados") : QStringLiteral("intrados")));
    comment(QStringLiteral("F de chaque mouvement : vitesse sur les quatre axes ensemble, pour %1 mm/min sur la "
                           "face qui se deplace le plus")
                .arg(Decimal::brief(m.feed)));
    comment(cutSummary(cut, m));
    // Millimetres, absolute positions and feed per minute are set before any move.
    g << "G21 G90 G94\n";
    QString previous;
    // The two towers' point lists and cut.feeds are read at the same index, so all three must have
    // the same length.
    for (int i = 0; i < cut.firstTower.size(); ++i) {
        const QString axes = QStringLiteral("%1%2 %3%4 %5%6 %7%8")
                                 .arg(m.axes[0])
                                 .arg(coordinate(cut.firstTower[i].x()))
                                 .arg(m.axes[1])
                                 .arg(coordinate(cut.firstTower[i].y()))
                                 .arg(m.axes[2])
                                 .arg(coordinate(cut.secondTower[i].x()))
                                 .arg(m.axes[3])
                                 .arg(coordinate(cut.secondTower[i].y()));
        // Compared after rounding to 0.001 mm, so a move too short to show in the printed
        // coordinates produces no line; the next printed line carries its own feed.
        if (axes == previous)
            continue;
        previous = axes;
        // The first point is reached rapidly, so cut.feeds[0] is never written.
        if (i == 0)
            g << "G0 " << axes << "\n";
        else
            g << "G1 " << axes << " F" << QString::number(cut.feeds[i], 'f', 1) << "\n";
    }
    g << "M2\n";
    return text;
}

void writeHotWireGcode(const QString& path, const QString& gcode)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failure at any
    // step leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(gcode.toUtf8()) < 0 || !file.commit()) {
        // The field is left empty because the failure concerns the file, not a value.
        throw Ribs::RibError(QString(), QStringLiteral("Impossible d'écrire le fichier %1 : %2")
                                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

} // namespace Foam
