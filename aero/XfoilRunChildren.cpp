// XFoil's child processes: each started with the preload library in its environment, watched
// against the angle's and the section's time limits, and ended when it loops, dies or quits.

#include "XfoilRun.h"
#include "XfoilExchange.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include <unistd.h>

namespace {

// A child that neither uses its CPU nor answers (blocked on a full disk, stopped) is ended when
// it has been silent this many times the angle's CPU limit: far more than a busy machine makes
// an angle wait.
constexpr int WallTimesCpu = 60;

QString timeLimitReason(int seconds)
{
    return QStringLiteral("XFoil n'a pas fini en %1 s et a été arrêté.").arg(seconds);
}

} // namespace

using namespace XfoilExchange;

QString XfoilSettings::defaultPreloadPath()
{
    const QString file = QStringLiteral(PROFILS_XFOIL_PRELOAD_NAME);
    QStringList places;
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        places << dir + QLatin1Char('/') + file << dir + QStringLiteral("/../lib/profils/") + file;
    }
    // Running from the build tree, before any installation.
    places << QStringLiteral(PROFILS_XFOIL_PRELOAD_BUILT);
    for (const QString& p : places)
        if (QFileInfo(p).isFile())
            return QDir::cleanPath(p);
    return {};
}

void XfoilRun::startChild(Child& child)
{
    ++m_started;
    const QString polarFile = QStringLiteral("%1-%2.txt")
                                  .arg(child.retries ? QStringLiteral("reprise") : QStringLiteral("polaire"))
                                  .arg(m_started);
    m_polarFiles.append(polarFile);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display XFoil must not try to plot, and must not trap floating-point errors.
    env.remove(QStringLiteral("DISPLAY"));
    QString preload =
        m_settings.preloadPath.isEmpty() ? XfoilSettings::defaultPreloadPath() : m_settings.preloadPath;
    m_preloaded = QFileInfo(preload).isFile();
    if (m_preloaded) {
        // LD_PRELOAD splits at blanks and colons: a library under such a path goes in by a copy.
        if (preload.contains(QLatin1Char(' ')) || preload.contains(QLatin1Char(':'))) {
            const QString copy = m_dir->filePath(QFileInfo(preload).fileName());
            if (!QFileInfo::exists(copy))
                QFile::copy(preload, copy);
            preload = copy;
        }
        const QString others = env.value(QStringLiteral("LD_PRELOAD"));
        env.insert(QStringLiteral("LD_PRELOAD"),
                   others.isEmpty() ? preload : preload + QLatin1Char(':') + others);
    }

    child.process = new QProcess(this);
    QProcess* process = child.process;
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(m_dir->path());
    process->setProcessChannelMode(QProcess::MergedChannels);
    connect(process, &QProcess::readyReadStandardOutput, this, [this, &child] { readOutput(child); });
    connect(process, &QProcess::finished, this, [this, &child](int exitCode, QProcess::ExitStatus status) {
        processFinished(child, exitCode, status == QProcess::CrashExit);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(XfoilFailure::NotStarted,
                 QStringLiteral("XFoil n'a pas pu être lancé (%1).").arg(process->errorString()));
    });
    // Its input opens once it has started: what is written before is lost.
    const QByteArray setup = setupCommands(m_conditions, polarFile);
    connect(process, &QProcess::started, this, [process, setup] { process->write(setup); });
    child.output.clear();
    child.setupLog.clear();
    child.warmed = false;
    child.pending = Pending{Step::Setup};
    child.cpuStart = 0;
    child.wallStart = QDateTime::currentMSecsSinceEpoch();
    process->start(m_xfoil, {});
}

void XfoilRun::watch()
{
    for (Child* child : {&m_sequence, &m_retry}) {
        if (!child->process || !child->pending)
            continue;
        const qint64 cpu = cpuMs(*child) - child->cpuStart;
        const qint64 wall = QDateTime::currentMSecsSinceEpoch() - child->wallStart;
        // A retry walks from a cold start, where XFoil loops more often and an angle never takes
        // long when it converges: it gets half the time.
        const qint64 limit = std::max(1, child->retries ? m_settings.angleCpuLimitMs / 2 : m_settings.angleCpuLimitMs);
        if (cpu > limit || wall > WallTimesCpu * limit)
            return childLost(*child);
    }
}

qint64 XfoilRun::cpuMs(const Child& child) const
{
    if (!child.process || child.process->processId() <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(child.process->processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The command's name, in brackets, may hold blanks: fields are counted after it.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are the 14th and 15th fields, the 12th and 13th after the name.
    if (fields.size() < 13)
        return 0;
    static const long ticks = sysconf(_SC_CLK_TCK);
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / std::max(1L, ticks);
}

void XfoilRun::endChild(Child& child)
{
    if (child.process) {
        child.process->disconnect(this);
        child.process->kill();
        child.process->waitForFinished(2000);
        child.process->deleteLater();
        child.process = nullptr;
    }
    child.pending.reset();
    child.output.clear();
    child.scanned = 0;
}

// An XFoil that loops on an angle, or dies on it, is ended; the angle is lost, nothing else.
void XfoilRun::childLost(Child& child)
{
    const Pending lost = child.pending.value_or(Pending{Step::Quit});
    endChild(child);
    child.plan.clear();
    if (child.retries)
        return advance();
    if (lost.step == Step::Setup && m_started == 1)
        return fail(XfoilFailure::TimeLimit, QStringLiteral("XFoil n'a pas chargé le profil et a été arrêté."));
    if (lost.step == Step::Sweep && m_next < m_outcomes[m_direction].size())
        m_outcomes[m_direction][m_next++] = Lost;
    if (lost.step == Step::Quit || m_started >= ChildLimit) {
        m_sequenceDone = true;
        for (qsizetype d = 0; d < m_outcomes.size(); ++d)
            for (qsizetype i = 0; i < m_outcomes[d].size(); ++i)
                if (m_outcomes[d][i] == Failed)
                    m_retrying.append({d, i});
        return advance();
    }
    startChild(child);
}

void XfoilRun::timeUp()
{
    m_timedOut = true;
    endChild(m_retry);
    if (m_sequence.process)
        m_sequence.process->kill();
    else
        fail(XfoilFailure::TimeLimit, timeLimitReason(m_conditions.timeLimitSeconds));
}

void XfoilRun::processFinished(Child& child, int exitCode, bool crashed)
{
    if (m_timedOut)
        return fail(XfoilFailure::TimeLimit, timeLimitReason(m_conditions.timeLimitSeconds));
    const bool setup = child.pending && child.pending->step == Step::Setup;
    if (setup && child.process)
        child.setupLog += child.process->readAllStandardOutput();
    const bool first = !child.retries && m_started == 1;
    // The first XFoil dying before its first angle, or XFoil trapping a floating-point error
    // without the library that stops it: nothing will go better with another.
    if ((crashed || exitCode != 0) && ((setup && first) || (crashed && !m_preloaded))) {
        // Qt gives the signal's number as the exit code of a process a signal ended.
        QString how = crashed ? QStringLiteral("signal %1").arg(exitCode)
                              : QStringLiteral("code de sortie %1").arg(exitCode);
        if (!m_preloaded)
            how += QStringLiteral(", sans la bibliothèque profils_xfoil_preload");
        return fail(XfoilFailure::Crashed, QStringLiteral("XFoil s'est arrêté anormalement (%1).").arg(how));
    }
    // The first XFoil ending by itself before its first angle has said all it will.
    if (setup && first)
        return readPolars();
    // The sequence's XFoil after its QUIT, and any that ends otherwise: as lost.
    childLost(child);
}
