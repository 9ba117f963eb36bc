#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a program to its end (a minute at most) and gives what it wrote, its output then its
// errors; ok, when given, says whether it ended normally with status 0.
inline QString runProgram(const QString& program, const QStringList& arguments, bool* ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput()) +
           QString::fromUtf8(process.readAllStandardError());
}
