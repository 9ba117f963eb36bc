#include "XfoilRun.h"
#include "Decimal.h"
#include "PolarChecks.h"
#include "PolarFile.h"
#include "XfoilExchange.h"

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

QString reasonFor(const QString& name, const QString& reason)
{
    return QStringLiteral("Profil « %1 » : %2").arg(name, reason);
}

// New XFoils a section may need after losing one on an angle.
constexpr int ChildLimit = 12;
// A child that neither uses its CPU nor answers (blocked on a full disk, stopped) is ended when
// it has been silent this many times the angle's CPU limit: far more than a busy machine makes
// an angle wait.
constexpr int WallTimesCpu = 60;

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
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


XfoilRun::XfoilRun(const QString& name, const QVector<QPointF>& points, const XfoilConditions& conditions,
                   const XfoilSettings& settings, QObject* parent)
    : QObject(parent), m_name(name), m_points(points), m_conditions(conditions), m_settings(settings)
{
    m_result.name = name;
    m_retry.retries = true;
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        endChild(m_retry);
        if (m_sequence.process)
            m_sequence.process->kill();
        else
            fail(XfoilFailure::TimeLimit, QStringLiteral("XFoil n'a pas fini en %1 s et a été arrêté.")
                                              .arg(m_conditions.timeLimitSeconds));
    });
    m_watchdog = new QTimer(this);
    m_watchdog->setInterval(50);
    connect(m_watchdog, &QTimer::timeout, this, &XfoilRun::watch);
}

XfoilRun::~XfoilRun()
{
    for (Child* child : {&m_sequence, &m_retry})
        if (child->process) {
            child->process->disconnect(this);
            child->process->kill();
            child->process->waitForFinished(5000);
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
    if (!m_dir->isValid() || !writeFile(m_dir->filePath(QLatin1String(ProfileFile)), seligText(m_name, unitChord(m_points))))
        return fail(XfoilFailure::NotStarted,
                    QStringLiteral("impossible d'écrire les fichiers de calcul dans le dossier temporaire."));

    m_directions = sweep(m_conditions);
    m_outcomes.clear();
    for (const QList<double>& angles : std::as_const(m_directions))
        m_outcomes.append(QList<Outcome>(angles.size(), NotAsked));
    m_direction = 0;
    m_next = 0;
    m_sequenceDone = false;
    m_retrying.clear();
    m_tried.reset();
    m_started = 0;
    m_polarFiles.clear();
    m_sequence.plan.clear();
    m_retry.plan.clear();
    m_timer->start(m_conditions.timeLimitSeconds * 1000);
    m_watchdog->start();
    startChild(m_sequence);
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

void XfoilRun::send(Child& child, Pending p)
{
    QByteArray command;
    switch (p.step) {
    case Step::Sweep: {
        const QList<double>& angles = m_directions[m_direction];
        const double last = angles.last();
        const double step = last < p.alpha ? -m_conditions.alphaStep : m_conditions.alphaStep;
        command = p.alpha == last ? "ALFA " + number(p.alpha).toLatin1() + '\n'
                                  : QStringLiteral("ASEQ %1 %2 %3\n").arg(number(p.alpha), number(last), number(step)).toLatin1();
        break;
    }
    case Step::Init:
        command = "INIT\n";
        break;
    case Step::Warm:
    case Step::Walk:
    case Step::Retry:
        command = "ALFA " + number(p.alpha).toLatin1() + '\n';
        break;
    case Step::Quit:
        // A blank line leaves OPER; QUIT is only known at the top level.
        command = "\nQUIT\n";
        break;
    case Step::Setup:
        return;
    }
    child.output.clear();
    child.scanned = 0;
    child.pending = p;
    child.cpuStart = cpuMs(child);
    child.wallStart = QDateTime::currentMSecsSinceEpoch();
    child.process->write(command);
}

void XfoilRun::readOutput(Child& child)
{
    if (!child.process)
        return;
    const QByteArray chunk = child.process->readAllStandardOutput();
    child.output += chunk;
    if (!child.pending)
        return;
    const Step step = child.pending->step;
    if (step == Step::Setup) {
        child.setupLog += chunk;
        const qsizetype enabled = child.output.indexOf("Polar accumulation enabled");
        if (enabled < 0 || !hasPrompt(child.output, enabled))
            return;
        if (child.setupLog.contains("Buffer airfoil not available"))
            return fail(XfoilFailure::Unreadable, QStringLiteral("XFoil n'a pas pu lire ses coordonnées."));
        return stepDone(child, true);
    }
    if (step == Step::Sweep)
        return readSweep(child);
    // A prompt is a dozen characters: it may have begun in the chunk before.
    if (step == Step::Quit ||
        !hasPrompt(child.output, std::max<qsizetype>(0, child.output.size() - chunk.size() - 16)))
        return;
    stepDone(child, !child.output.contains(FailedText));
}

// Each angle of an ASEQ ends with its point added to the polar or with VISCAL's failure; the
// prompt comes after the last one, or after XFoil halts the sequence on four failures in a row.
void XfoilRun::readSweep(Child& child)
{
    QList<Outcome>& outcomes = m_outcomes[m_direction];
    for (;;) {
        const qsizetype added = child.output.indexOf(AddedText, child.scanned);
        const qsizetype failed = child.output.indexOf(FailedText, child.scanned);
        if (added < 0 && failed < 0)
            break;
        const bool converged = added >= 0 && (failed < 0 || added < failed);
        const qsizetype at = converged ? added : failed;
        child.scanned = at + (converged ? qsizetype(sizeof AddedText) : qsizetype(sizeof FailedText)) - 1;
        if (m_next < outcomes.size())
            outcomes[m_next++] = converged ? Converged : Failed;
        // The next angle's time starts now.
        child.cpuStart = cpuMs(child);
        child.wallStart = QDateTime::currentMSecsSinceEpoch();
    }
    if (!hasPrompt(child.output, std::max<qsizetype>(0, child.scanned - 16)))
        return;
    // Past a halt the sequence asks no more of this direction.
    m_next = outcomes.size();
    stepDone(child, true);
}

std::optional<double> XfoilRun::neighbour(qsizetype direction, qsizetype index) const
{
    if (index > 0)
        return m_outcomes[direction][index - 1] == Converged ? std::optional(m_directions[direction][index - 1])
                                                              : std::nullopt;
    // The first angle going down has the first going up beside it.
    if (direction > 0 && m_outcomes[0].first() == Converged)
        return m_directions[0].first();
    return std::nullopt;
}

void XfoilRun::stepDone(Child& child, bool converged)
{
    const Pending done = *child.pending;
    child.pending.reset();
    child.output.clear();
    child.scanned = 0;

    switch (done.step) {
    case Step::Setup:
        // A new XFoil of the sequence, after one was lost, starts from the last converged angle.
        if (!child.retries && m_started > 1)
            for (qsizetype i = m_next - 1; i >= -1; --i)
                if (const std::optional<double> n = neighbour(m_direction, i + 1)) {
                    child.plan.prepend({Step::Warm, *n});
                    break;
                }
        break;
    case Step::Sweep:
    case Step::Init:
    case Step::Walk:
        // The walk to a failed angle failed: the angle is not asked again.
        if (!converged)
            child.plan.clear();
        break;
    case Step::Warm:
        // A new XFoil that has never converged an angle starts far worse after INIT than one that
        // has (cold at -5.5°, RG15 loops where after 0° and INIT it converges at once).
        child.warmed = true;
        break;
    case Step::Retry:
        if (converged && m_tried)
            m_outcomes[m_tried->first][m_tried->second] = Converged;
        break;
    case Step::Quit:
        return;
    }
    advance();
}

void XfoilRun::advance()
{
    if (!m_running)
        return;
    if (!m_sequenceDone) {
        if (!m_sequence.process || m_sequence.pending)
            return;
        if (!m_sequence.plan.isEmpty())
            return send(m_sequence, m_sequence.plan.takeFirst());
        if (m_next < m_directions[m_direction].size())
            return send(m_sequence, {Step::Sweep, m_directions[m_direction][m_next]});
        // Down from a fresh boundary layer, as XFoil is run by hand.
        if (m_direction + 1 < m_directions.size()) {
            ++m_direction;
            m_next = 0;
            return send(m_sequence, {Step::Init});
        }
        m_sequenceDone = true;
        return send(m_sequence, {Step::Quit});
    }
    if (m_sequence.process)
        return; // its QUIT is under way
    if (m_retry.plan.isEmpty())
        return nextRetry();
    if (m_retry.pending)
        return;
    if (!m_retry.process) {
        if (m_started >= ChildLimit)
            return readPolars();
        return startChild(m_retry);
    }
    send(m_retry, m_retry.plan.takeFirst());
}

// The angles the sequence failed on, each tried again in turn by the retrying XFoil: from a fresh
// boundary layer walked by half steps from its converged neighbour (the sequence's, or one a
// retry brought back), or cold at the first angle of a direction. Past a stall, where the
// neighbour failed too, an angle is not tried again.
void XfoilRun::nextRetry()
{
    while (!m_retrying.isEmpty()) {
        const auto [direction, index] = m_retrying.takeFirst();
        const double alpha = m_directions[direction][index];
        QList<Pending> plan;
        if (const std::optional<double> n = neighbour(direction, index))
            plan = {{Step::Init}, {Step::Walk, *n}, {Step::Walk, (*n + alpha) / 2}, {Step::Retry, alpha}};
        else if (index == 0)
            plan = {{Step::Init}, {Step::Retry, alpha}};
        else
            continue;
        if (!(m_retry.process && m_retry.warmed) && m_outcomes[0].first() == Converged)
            plan.prepend({Step::Warm, m_directions[0].first()});
        m_tried = {direction, index};
        m_retry.plan = plan;
        return advance();
    }
    readPolars();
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

void XfoilRun::processFinished(Child& child, int exitCode, bool crashed)
{
    if (m_timedOut)
        return fail(
            XfoilFailure::TimeLimit,
            QStringLiteral("XFoil n'a pas fini en %1 s et a été arrêté.").arg(m_conditions.timeLimitSeconds));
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

void XfoilRun::readPolars()
{
    m_watchdog->stop();
    endChild(m_sequence);
    endChild(m_retry);
    // The sequence's files first: of an angle answered twice, the sequence's answer stands.
    QStringList files;
    for (const QString& f : std::as_const(m_polarFiles))
        if (f.startsWith(QLatin1String("polaire")))
            files.append(f);
    for (const QString& f : std::as_const(m_polarFiles))
        if (!f.startsWith(QLatin1String("polaire")))
            files.append(f);
    const XfoilExchange::PolarFiles read = XfoilExchange::readPolarFiles(*m_dir, files, m_conditions);
    if (!read.error.isEmpty())
        return fail(XfoilFailure::Unreadable, read.error);
    if (!read.anyFile)
        return fail(XfoilFailure::Unreadable, m_sequence.setupLog.contains("Buffer airfoil not available")
                                                  ? QStringLiteral("XFoil n'a pas pu lire ses coordonnées.")
                                                  : QStringLiteral("XFoil n'a pas écrit de polaire."));
    const QList<PolarPoint>& all = read.points;
    const QList<double>& overflows = read.overflows;
    const QString& version = read.version;

    // The angles asked only: those on the way to a failed angle are not the polar's. Of an angle
    // computed twice (a new XFoil starting from it, a retry walking through it), the first answer
    // stands.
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
    polar.rejections = checked.reasons;
    // An angle whose only answers overflowed is a rejected point; one answered well elsewhere (a
    // walk going through it again) is not.
    QList<double> overflowed;
    for (const double a : std::as_const(overflows)) {
        const auto same = [a](double b) { return std::abs(a - b) < 0.0005; };
        if (std::any_of(asked.begin(), asked.end(), same) && std::none_of(overflowed.begin(), overflowed.end(), same) &&
            std::none_of(points.begin(), points.end(), [&](const PolarPoint& p) { return same(p.alpha); })) {
            overflowed.append(a);
            polar.rejections.append(QStringLiteral("α %1° : valeur hors de sa colonne dans la polaire d'XFoil")
                                        .arg(Decimal::significant(a, 6)));
        }
    }
    polar.rejectedPoints = int(polar.rejections.size());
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
    endChild(m_sequence);
    endChild(m_retry);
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
