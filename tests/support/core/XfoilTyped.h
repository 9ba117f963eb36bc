#pragma once

#include <QProcess>
#include <QString>

// XFoil run in a folder as a builder types at it, to compare with: no display, plotting off
// ("PLOP", "G F"), the commands (lines ended by "\n"), then QUIT. What it printed; finished, when
// given, says whether it ended within 30 s (it is ended otherwise). preload is the library that
// keeps XFoil from trapping the floating-point exceptions it raises itself without a display.
inline QString xfoilTyped(const QString& xfoil, const QString& preload, const QString& folder,
                          const QString& commands, bool* finished = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("LD_PRELOAD", preload);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(xfoil, {});
    p.write(("PLOP\nG F\n\n" + commands + "\nQUIT\n").toLatin1());
    p.closeWriteChannel();
    const bool ended = p.waitForFinished(30000);
    if (!ended)
        p.kill();
    if (finished)
        *finished = ended;
    return QString::fromLatin1(p.readAllStandardOutput());
}
