#include "XfoilRun.h"
#include "PolarChecks.h"
#include "PolarFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace {

// Fewer points do not make an outline XFoil can panel; the import refuses them too.
constexpr int MinimumProfilePoints = 10;

// XFoil works in the run's own folder, so its commands name files without a path: short, and
// free of the blanks a temporary folder's path could hold.
const QString ProfileFile = QStringLiteral("profil.dat");

QString number(double v)
{
    return QString::number(v, 'g', 10);
}

QString reasonFor(const QString& name, const QString& reason)
{
    return QStringLiteral("Profil « %1 » : %2").arg(name, reason);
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
    s += QStringLiteral("LOAD %1\n").arg(ProfileFile);
    s += QStringLiteral("PANE\nOPER\n");
    s += QStringLiteral("VISC %1\n").arg(number(c.reynolds));
    s += QStringLiteral("VPAR\nN %1\n\n").arg(number(c.ncrit));
    s += QStringLiteral("MACH %1\n").arg(number(c.mach));
    s += QStringLiteral("ITER %1\n").arg(c.iterations);
    s += QStringLiteral("PACC\n%1\n\n").arg(polarFile);
    return s.toLatin1();
}

QString polarFileName(int child)
{
    return QStringLiteral("polaire-%1.txt").arg(child);
}

// XFoil's prompt in OPER (".OPERva   c>"): it has read the command before and answered it.
// XFoil prints every iteration: the output is searched from where the last search ended.
bool hasPrompt(const QByteArray& output, qsizetype from = 0)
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

// Four angles given up in a row end a direction, as XFoil's ASEQ halts: past them the section
// has stalled and more angles only cost time.
constexpr int GivenUpLimit = 4;
// New XFoils a section may need after losing one on an angle.
constexpr int ChildLimit = 12;
// A child that neither uses its CPU nor answers (blocked on a full disk, stopped) is ended when
// it has been silent this many times the angle's CPU limit.
constexpr int WallTimesCpu = 10;

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

} // namespace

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


XfoilRun::XfoilRun(const QString& name, const QVector<QPointF>& points, const XfoilConditions& conditions,
                   const XfoilSettings& settings, QObject* parent)
    : QObject(parent), m_name(name), m_points(points), m_conditions(conditions), m_settings(settings)
{
    m_result.name = name;
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        if (m_process)
            m_process->kill();
    });
    m_watchdog = new QTimer(this);
    m_watchdog->setInterval(50);
    connect(m_watchdog, &QTimer::timeout, this, &XfoilRun::watch);
}

XfoilRun::~XfoilRun()
{
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

void XfoilRun::start()
{
    if (m_running)
        return;
    m_running = true;
    m_timedOut = false;
    m_result = XfoilResult{};
    m_result.name = m_name;
    m_launching = true;
    launch();
    m_launching = false;
}

void XfoilRun::launch()
{
    if (m_points.size() < MinimumProfilePoints)
        return fail(XfoilFailure::BadProfile,
                    QStringLiteral("il a %1 point(s), il en faut au moins %2 pour calculer une polaire.")
                        .arg(m_points.size())
                        .arg(MinimumProfilePoints));
    for (const QPointF& p : m_points)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return fail(XfoilFailure::BadProfile,
                        QStringLiteral("une de ses coordonnées n'est pas un nombre."));
    const auto [xmin, xmax] = std::minmax_element(
        m_points.begin(), m_points.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    if (!(xmax->x() > xmin->x()))
        return fail(XfoilFailure::BadProfile,
                    QStringLiteral("il n'a pas de corde (tous ses points ont le même x)."));
    if (const QString why = m_conditions.invalidReason(); !why.isEmpty())
        return fail(XfoilFailure::BadConditions,
                    QStringLiteral("conditions de calcul refusées : %1.").arg(why));

    if (m_settings.xfoilPath.isEmpty()) {
        m_xfoil = QStandardPaths::findExecutable(QStringLiteral("xfoil"));
        if (m_xfoil.isEmpty())
            return fail(XfoilFailure::Missing,
                        QStringLiteral("XFoil est introuvable : installez le paquet Debian xfoil."));
    } else {
        m_xfoil = m_settings.xfoilPath;
        if (!QFileInfo(m_xfoil).isFile())
            return fail(XfoilFailure::Missing,
                        QStringLiteral("XFoil est introuvable à l'emplacement %1.").arg(m_xfoil));
    }

    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid() || !writeFile(m_dir->filePath(ProfileFile), seligText(m_name, unitChord(m_points))))
        return fail(XfoilFailure::NotStarted,
                    QStringLiteral("impossible d'écrire les fichiers de calcul dans le dossier temporaire."));

    m_directions = sweep(m_conditions);
    m_direction = 0;
    m_next = 0;
    m_lastConverged.reset();
    m_upStart.reset();
    m_givenUpInARow = 0;
    m_convergedThisWay = false;
    m_needInit = false;
    m_retrying = false;
    m_quitting = false;
    m_children = 0;
    m_plan.clear();
    m_timer->start(m_conditions.timeLimitSeconds * 1000);
    startChild();
}

void XfoilRun::startChild()
{
    ++m_children;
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

    m_process = new QProcess(this);
    m_process->setProcessEnvironment(env);
    m_process->setWorkingDirectory(m_dir->path());
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &XfoilRun::readOutput);
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        processFinished(exitCode, status == QProcess::CrashExit);
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(XfoilFailure::NotStarted,
                 QStringLiteral("XFoil n'a pas pu être lancé (%1).").arg(m_process->errorString()));
    });
    // Its input opens once it has started: what is written before is lost.
    const QByteArray setup = setupCommands(m_conditions, polarFileName(m_children));
    connect(m_process, &QProcess::started, this, [this, setup] { m_process->write(setup); });
    m_setupLog.clear();
    m_pending.clear();
    m_output.clear();
    m_pending.append({Step::Setup});
    m_stepCpuStart = 0;
    m_stepWallStart = QDateTime::currentMSecsSinceEpoch();
    m_watchdog->start();
    m_process->start(m_xfoil, {});
}

void XfoilRun::send(Step step, double alpha)
{
    QByteArray command;
    switch (step) {
    case Step::Init:
        command = "INIT\n";
        break;
    case Step::Target:
    case Step::Walk:
    case Step::Retry:
        command = "ALFA " + number(alpha).toLatin1() + '\n';
        break;
    case Step::Quit:
        // A blank line leaves OPER; QUIT is only known at the top level.
        command = "\nQUIT\n";
        m_quitting = true;
        break;
    case Step::Setup:
        return;
    }
    m_output.clear();
    m_pending.append({step, alpha});
    m_stepCpuStart = childCpuMs();
    m_stepWallStart = QDateTime::currentMSecsSinceEpoch();
    m_process->write(command);
}

void XfoilRun::readOutput()
{
    if (!m_process)
        return;
    const QByteArray chunk = m_process->readAllStandardOutput();
    m_output += chunk;
    if (m_pending.isEmpty())
        return;
    const Step step = m_pending.first().step;
    if (step == Step::Setup) {
        m_setupLog += chunk;
        const qsizetype enabled = m_output.indexOf("Polar accumulation enabled");
        if (enabled < 0 || !hasPrompt(m_output, enabled))
            return;
        if (m_setupLog.contains("Buffer airfoil not available"))
            return fail(XfoilFailure::Unreadable, QStringLiteral("XFoil n'a pas pu lire ses coordonnées."));
        return stepDone(true);
    }
    // A prompt is a dozen characters: it may have begun in the chunk before.
    if (step == Step::Quit || !hasPrompt(m_output, std::max<qsizetype>(0, m_output.size() - chunk.size() - 16)))
        return;
    stepDone(!m_output.contains("VISCAL:  Convergence failed"));
}

void XfoilRun::stepDone(bool converged)
{
    const Pending done = m_pending.takeFirst();
    m_output.clear();
    switch (done.step) {
    case Step::Setup:
        // A new XFoil after a lost angle starts from the last converged one.
        if (m_children > 1 && m_lastConverged)
            m_plan.prepend({Step::Walk, *m_lastConverged});
        break;
    case Step::Init:
        m_needInit = false;
        break;
    case Step::Target:
    case Step::Retry:
        if (converged) {
            m_lastConverged = done.alpha;
            m_convergedThisWay = true;
            if (m_direction == 0 && !m_upStart)
                m_upStart = done.alpha;
            m_givenUpInARow = 0;
            m_retrying = false;
        } else if (done.step == Step::Target && m_givenUpInARow == 0) {
            // One more try for the first angle of a run of failures, from a fresh boundary layer:
            // walked to by half steps from its converged neighbour, or cold when there is none.
            // Past a stall every angle fails, and trying each again would cost twice as much.
            m_retrying = true;
            if (m_lastConverged && std::abs(done.alpha - *m_lastConverged) <= m_conditions.alphaStep * 1.001)
                m_plan = {{Step::Init}, {Step::Walk, *m_lastConverged},
                          {Step::Walk, (*m_lastConverged + done.alpha) / 2}, {Step::Retry, done.alpha}};
            else
                m_plan = {{Step::Init}, {Step::Retry, done.alpha}};
        } else {
            // Given up: the next angle goes on from where XFoil stands, as its own sequence does;
            // a boundary layer that failed there is often nearer than a cold start.
            m_retrying = false;
            giveUp(done.alpha);
        }
        break;
    case Step::Walk:
        if (!converged) {
            // The walk failed: the angle it led to is given up without being asked again.
            if (m_retrying && !m_plan.isEmpty() && m_plan.last().step == Step::Retry)
                giveUp(m_plan.last().alpha);
            m_retrying = false;
            m_plan.clear();
        }
        break;
    case Step::Quit:
        return;
    }
    nextTarget();
}

void XfoilRun::giveUp(double)
{
    ++m_givenUpInARow;
}

void XfoilRun::nextTarget()
{
    if (!m_plan.isEmpty()) {
        const Pending p = m_plan.takeFirst();
        if (p.step == Step::Init)
            m_needInit = false;
        return send(p.step, p.alpha);
    }
    const QList<double>& angles = m_directions[m_direction];
    // Failures before any angle of the direction converged are no stall: the sweep goes on.
    if (m_next >= angles.size() || (m_convergedThisWay && m_givenUpInARow >= GivenUpLimit))
        return nextDirection();
    const double alpha = angles[m_next++];
    if (m_needInit) {
        m_plan.append({Step::Target, alpha});
        m_needInit = false;
        return send(Step::Init);
    }
    send(Step::Target, alpha);
}

void XfoilRun::nextDirection()
{
    if (++m_direction >= m_directions.size())
        return send(Step::Quit);
    m_next = 0;
    m_givenUpInARow = 0;
    m_convergedThisWay = false;
    // Down from a fresh boundary layer, as XFoil run by hand after INIT; a failed angle is tried
    // again from the first converged angle going up, its neighbour.
    m_lastConverged = m_upStart;
    m_needInit = true;
    nextTarget();
}

void XfoilRun::watch()
{
    if (!m_process || m_pending.isEmpty())
        return;
    const qint64 cpu = childCpuMs() - m_stepCpuStart;
    const qint64 wall = QDateTime::currentMSecsSinceEpoch() - m_stepWallStart;
    const qint64 limit = std::max(1, m_settings.angleCpuLimitMs);
    if (cpu > limit || wall > WallTimesCpu * limit)
        childLost(QStringLiteral("XFoil a tourné sans fin"));
}

qint64 XfoilRun::childCpuMs() const
{
    if (!m_process || m_process->processId() <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process->processId()));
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

void XfoilRun::childLost(const QString&)
{
    if (!m_process)
        return;
    const Pending lost = m_pending.isEmpty() ? Pending{Step::Quit} : m_pending.first();
    m_watchdog->stop();
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished(2000);
    m_process->deleteLater();
    m_process = nullptr;
    m_pending.clear();

    if (lost.step == Step::Setup && m_children == 1)
        return fail(XfoilFailure::TimeLimit,
                    QStringLiteral("XFoil n'a pas chargé le profil et a été arrêté."));
    if (lost.step == Step::Quit || lost.step == Step::Setup || m_children >= ChildLimit)
        return readPolars();
    if (lost.step == Step::Target || lost.step == Step::Retry) {
        giveUp(lost.alpha);
    } else if (lost.step == Step::Walk && m_retrying && !m_plan.isEmpty()) {
        giveUp(m_plan.last().alpha);
    }
    m_retrying = false;
    m_plan.clear();
    m_needInit = false;
    startChild();
}

void XfoilRun::processFinished(int exitCode, bool crashed)
{
    if (m_timedOut)
        return fail(
            XfoilFailure::TimeLimit,
            QStringLiteral("XFoil n'a pas fini en %1 s et a été arrêté.").arg(m_conditions.timeLimitSeconds));
    const bool setup = !m_pending.isEmpty() && m_pending.first().step == Step::Setup;
    if (setup && m_process)
        m_setupLog += m_process->readAllStandardOutput();
    if ((crashed || exitCode != 0) && !m_quitting) {
        // The first XFoil dying before its first angle, or XFoil trapping a floating-point error
        // without the library that stops it: nothing will go better with another.
        if ((setup && m_children == 1) || (crashed && !m_preloaded)) {
            // Qt gives the signal's number as the exit code of a process a signal ended.
            QString how = crashed ? QStringLiteral("signal %1").arg(exitCode)
                                  : QStringLiteral("code de sortie %1").arg(exitCode);
            if (!m_preloaded)
                how += QStringLiteral(", sans la bibliothèque profils_xfoil_preload");
            return fail(XfoilFailure::Crashed,
                        QStringLiteral("XFoil s'est arrêté anormalement (%1).").arg(how));
        }
        return childLost(QStringLiteral("XFoil s'est arrêté"));
    }
    // Ended by itself or after QUIT: what it wrote is the run's answer.
    m_watchdog->stop();
    readPolars();
}

void XfoilRun::readPolars()
{
    m_watchdog->stop();
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(2000);
        m_process->deleteLater();
        m_process = nullptr;
    }
    QList<PolarPoint> all;
    QString version;
    bool anyFile = false;
    for (int child = 1; child <= m_children; ++child) {
        QFile f(m_dir->filePath(polarFileName(child)));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        anyFile = true;
        QByteArray text = f.readAll();
        // An XFoil ended while it wrote leaves a row cut short: the rows before it stand.
        if (!text.isEmpty() && !text.endsWith('\n'))
            text.truncate(text.lastIndexOf('\n') + 1);
        const std::optional<PolarFile::Contents> contents = PolarFile::parse(text);
        if (!contents)
            return fail(XfoilFailure::Unreadable, QStringLiteral("la polaire écrite par XFoil est illisible."));
        if (!PolarFile::matches(*contents, m_conditions))
            return fail(XfoilFailure::Unreadable,
                        QStringLiteral("la polaire écrite par XFoil n'est pas pour les conditions demandées."));
        if (version.isEmpty())
            version = contents->version;
        all += contents->points;
    }
    if (!anyFile)
        return fail(XfoilFailure::Unreadable, m_setupLog.contains("Buffer airfoil not available")
                                                  ? QStringLiteral("XFoil n'a pas pu lire ses coordonnées.")
                                                  : QStringLiteral("XFoil n'a pas écrit de polaire."));

    // The angles asked only: those on the way to a failed angle are not the polar's. Of an angle
    // computed twice (a new XFoil starting from it), the first answer stands.
    const QList<double> asked = m_conditions.alphas();
    QList<PolarPoint> points;
    for (const PolarPoint& p : all)
        if (std::any_of(asked.begin(), asked.end(), [&](double a) { return std::abs(a - p.alpha) < 0.0005; }))
            points.append(p);
    sortByAlpha(points);
    const PolarChecks::Outcome checked = PolarChecks::check(points, m_conditions.reynolds);

    Polar polar;
    polar.conditions = m_conditions;
    polar.xfoilVersion = version;
    polar.date = QDateTime::currentDateTimeUtc();
    polar.requestedPoints = m_conditions.requestedPoints();
    polar.points = checked.kept;
    polar.rejectedPoints = int(checked.rejected.size());
    polar.rejections = checked.reasons;
    if (polar.points.size() < m_conditions.minimumPoints)
        return fail(XfoilFailure::TooFewPoints,
                    QStringLiteral("XFoil n'a convergé qu'en %1 incidence(s) sur %2, il en faut au moins %3.")
                        .arg(polar.points.size())
                        .arg(polar.requestedPoints)
                        .arg(m_conditions.minimumPoints));
    m_result.characteristics = characteristics(polar.points);
    m_result.polar = polar;
    finish();
}

void XfoilRun::fail(XfoilFailure failure, const QString& reason)
{
    m_result = XfoilResult{};
    m_result.name = m_name;
    m_result.failure = failure;
    m_result.error = reasonFor(m_name, reason);
    // A run that fails before XFoil is up still ends from the event loop, never inside start().
    if (m_launching)
        QMetaObject::invokeMethod(this, &XfoilRun::finish, Qt::QueuedConnection);
    else
        finish();
}

void XfoilRun::finish()
{
    if (!m_running)
        return;
    m_running = false;
    m_timer->stop();
    m_watchdog->stop();
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(2000);
        m_process->deleteLater();
        m_process = nullptr;
    }
    m_dir.reset();
    emit finished(m_result);
}

XfoilResult XfoilRun::compute(const QString& name, const QVector<QPointF>& points,
                              const XfoilConditions& conditions, const XfoilSettings& settings)
{
    XfoilRun run(name, points, conditions, settings);
    QEventLoop loop;
    connect(&run, &XfoilRun::finished, &loop, &QEventLoop::quit);
    run.start();
    if (run.isRunning())
        loop.exec();
    return run.result();
}
