#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Stand-ins for the xfoil program: shell scripts reading the commands XFoil would be given and
// answering as told, so that every way a run can end is reached without XFoil's own whims.
namespace StandInXfoil {

// Sets $polar to the polar file the commands name (the line after the first PACC).
inline const QByteArray FindPolar = "polar=$(awk 'p { print; exit } /^PACC$/ { p = 1 }')\n";

inline const QByteArray DefaultConditions =
    " Mach =   0.000     Re =     0.200 e 6     Ncrit =   9.000  9.000";

// XFoil 6.99's polar file with n rows: up from 0° by 1°, then down from -1°, as our sweep goes.
inline QByteArray polarText(int rows, const QByteArray& conditionsLine = DefaultConditions)
{
    QByteArray text = "  \n       XFOIL         Version 6.99\n  \n Calculated polar for: Stand-in\n  \n"
                      " 1 1 Reynolds number fixed          Mach number fixed\n  \n"
                      " xtrf =   1.000 (top)        1.000 (bottom)\n" +
                      conditionsLine +
                      "\n  \n"
                      "   alpha    CL        CD       CDp       CM     Top_Xtr  Bot_Xtr  Top_Itr  Bot_Itr\n"
                      "  ------ -------- --------- --------- -------- -------- -------- -------- --------\n";
    const int up = rows - rows / 3;
    for (int i = 0; i < rows; ++i) {
        const double alpha = i < up ? i : up - i - 1;
        const double cz = 0.2 + 0.1 * alpha - 0.004 * alpha * alpha;
        text += QString::asprintf("%8.3f %8.4f %9.5f %9.5f %8.4f %8.4f %8.4f %8.4f %8.4f\n", alpha, cz,
                                  0.009 + 0.0004 * alpha * alpha, 0.003, -0.05 + 0.001 * alpha, 0.6, 0.9,
                                  10.0, 150.0)
                    .toLatin1();
    }
    return text;
}

// A script writing that polar file.
inline QByteArray writesPolar(const QByteArray& text)
{
    return FindPolar + "cat > \"$polar\" <<'POLAR'\n" + text + "POLAR\n";
}

// Writes an executable script named xfoil into dir and returns its path.
inline QString write(const QString& dir, const QByteArray& body)
{
    const QString path = dir + QStringLiteral("/xfoil");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

} // namespace StandInXfoil
