#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Stand-ins for the xfoil program: shell scripts reading the commands XFoil would be given and
// answering as told, so that every way a run can end is reached without XFoil's own whims.
namespace StandInXfoil {

// Sets $polar to the polar file the commands name (the line after the first PACC).
// The shell reads line by line: awk would wait for more input than the commands sent so far.
inline const QByteArray FindPolar =
    "while IFS= read -r line; do [ \"$line\" = PACC ] && { IFS= read -r polar; break; }; done\n";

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

// What an answering stand-in does with one angle, by its text ("3", "-0.5", a shell pattern).
struct Angle
{
    QByteArray alpha;
    QByteArray action; // shell lines; $a is the angle. `row` appends a good row and says so (`row
                       // 0.003`: with that Cx instead), `put 'ROW'` appends that row and says so,
                       // `failed` says VISCAL failed to converge
};

// A stand-in that answers XFoil's commands one by one as XFoil does: a prompt after each, the
// polar file named after PACC, and for each angle of ALFA or ASEQ a row with "Point added to
// stored polar", unless one of angles says otherwise. ASEQ halts after four failures in a row, as
// XFoil's does. Every command it reads is appended to the file log when given. The rows are
// those of polarText: Cz 0.2 + 0.1 a - 0.004 a², Cx 0.009 + 0.0004 a².
inline QByteArray answering(const QList<Angle>& angles = {}, const QString& log = {})
{
    QByteArray body =
        "row() { awk -v a=\"$a\" -v cx=\"${1:-}\" 'BEGIN { if (cx == \"\") cx = 0.009 + 0.0004 * a * a; "
        "printf \"%8.3f %8.4f %9.5f %9.5f %8.4f %8.4f %8.4f %8.4f %8.4f\\n\", "
        "a, 0.2 + 0.1 * a - 0.004 * a * a, cx, 0.003, -0.05 + 0.001 * a, 0.6, 0.9, 10, 150 }' "
        ">> \"$polar\"; echo ' Point added to stored polar  1'; ok=1; }\n"
        "put() { echo \"$1\" >> \"$polar\"; echo ' Point added to stored polar  1'; ok=1; }\n"
        "failed() { echo ' VISCAL:  Convergence failed'; ok=0; }\n"
        "header() { cat > \"$polar\" <<'HEADER'\n" +
        polarText(0) +
        "HEADER\n}\n"
        "answer() {\n"
        "  a=$1; ok=1\n"
        "  case \"$a\" in\n";
    for (const Angle& angle : angles)
        body += "  " + angle.alpha + ") " + angle.action + " ;;\n";
    body += "  *) row ;;\n"
            "  esac\n"
            "}\n";
    body += log.isEmpty() ? QByteArray("note() { :; }\n")
                          : "note() { printf '%s\\n' \"$1\" >> '" + log.toUtf8() + "'; }\n";
    body += "while IFS= read -r line; do\n"
            "  note \"$line\"\n"
            "  case \"$line\" in\n"
            "  PACC) IFS= read -r polar; IFS= read -r dump; note \"$polar\"; note \"$dump\"; header\n"
            "    echo ' Polar accumulation enabled' ;;\n"
            "  QUIT) exit 0 ;;\n"
            "  'ALFA '*) answer \"${line#ALFA }\" ;;\n"
            "  'ASEQ '*) set -- ${line#ASEQ }; bad=0\n"
            "    for a in $(awk -v a=\"$1\" -v b=\"$2\" -v s=\"$3\" "
            "'BEGIN { n = int((b - a) / s + 0.5); for (i = 0; i <= n; i++) printf \"%g\\n\", a + i * s }'); do\n"
            "      answer \"$a\"\n"
            "      if [ $ok = 1 ]; then bad=0; else bad=$((bad + 1)); fi\n"
            "      if [ $bad -ge 4 ]; then echo ' Sequence halted since previous  4 points did not converge'; break; fi\n"
            "    done ;;\n"
            "  esac\n"
            "  printf '.OPERva   c>  \\n'\n"
            "done\n";
    return body;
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
