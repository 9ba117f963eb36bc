#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A program run to its end (a minute at most unless told): its exit status, -1 when it did not
// end normally, and what it wrote on its output and on its errors.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline ProgramRun runToEnd(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                           int msecs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(msecs);
    ProgramRun run;
    run.exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The same, what it wrote cut into lines, empty lines left out.
struct ProgramLines
{
    int exitCode = -1;
    QStringList out;
    QStringList err;
};

inline ProgramLines runToEndByLines(const QString& program, const QStringList& arguments)
{
    const ProgramRun run = runToEnd(program, arguments);
    return {run.exitCode, run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}

// Runs a program to its end (a minute at most) and gives what it wrote, its output then its
// errors; ok, when given, says whether it ended normally with status 0.
inline QString runProgram(const QString& program, const QStringList& arguments, bool* ok = nullptr)
{
    const ProgramRun run = runToEnd(program, arguments);
    if (ok)
        *ok = run.exitCode == 0;
    return run.out + run.err;
}
