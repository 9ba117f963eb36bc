// One profile's run from start to end: the profile and the conditions checked, XFoil found, the
// profile written, and the result given.

#include "XfoilRun.h"
#include "XfoilExchange.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Fewer points do not make an outline XFoil can panel; the import refuses them too.
constexpr int MinimumProfilePoints = 10;

// Every failure message starts with the profile's name in guillemets, then the reason.
QString reasonFor(const QString& name, const QString& reason)
{
    return QStringLiteral("Profil « %1 » : %2").arg(name, reason);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // A failed open, a short write or a failed flush all return false, which launch reports as
    // NotStarted.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

} // namespace

using namespace XfoilExchange;

XfoilRun::XfoilRun(const QString& name, const QVector<QPointF>& points, const XfoilConditions& conditions,
                   const XfoilSettings& settings, QObject* parent)
    : QObject(parent), m_name(name), m_points(points), m_conditions(conditions), m_settings(settings)
{
    m_result.name = name;
    m_retry.retries = true;
    m_timer = new QTimer(this);
    // The whole profile's time limit: started by launch and stopped by finish, it calls timeUp
    // when it runs out.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &XfoilRun::timeUp);
    m_watchdog = new QTimer(this);
    // Repeats every 50 ms through watch from launch until finish; unlike m_timer it is not
    // single-shot.
    m_watchdog->setInterval(50);
    connect(m_watchdog, &QTimer::timeout, this, &XfoilRun::watch);
}

XfoilRun::~XfoilRun()
{
    // Each live child is disconnected before it is killed, so its exit no longer reaches this run,
    // and it is then given up to five seconds to end.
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
    // The checks run in order: the outline, the conditions, XFoil's executable, then the folder;
    // the first failure ends the launch.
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
    // Equal smallest and largest x would leave unitChord dividing by a zero chord, so such an
    // outline is refused here.
    if (!(xmax->x() > xmin->x()))
        return fail(XfoilFailure::BadProfile,
                    QStringLiteral("il n'a pas de corde (tous ses points ont le même x)."));
    if (const QString why = m_conditions.invalidReason(); !why.isEmpty())
        return fail(XfoilFailure::BadConditions,
                    QStringLiteral("conditions de calcul refusées : %1.").arg(why));

    // An empty setting searches the PATH for xfoil; a given path must name an existing file.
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
    // The profile is written once, at unit chord, into this launch's fresh folder, under the bare
    // name setupCommands loads.
    if (!m_dir->isValid() || !writeFile(m_dir->filePath(QLatin1String(ProfileFile)), seligText(m_name, unitChord(m_points))))
        return fail(XfoilFailure::NotStarted,
                    QStringLiteral("impossible d'écrire les fichiers de calcul dans le dossier temporaire."));

    // Every angle of each direction starts NotAsked, and the counters, retry state and plans are
    // reset, so a restarted run begins from nothing.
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

void XfoilRun::fail(XfoilFailure failure, const QString& reason)
{
    // Anything gathered before is dropped: a failed result carries only the name, the failure kind
    // and the message.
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
    // The guard makes finish emit at most once per start, even when a queued finish arrives after
    // another.
    if (!m_running)
        return;
    m_running = false;
    m_timer->stop();
    m_watchdog->stop();
    endChild(m_sequence);
    endChild(m_retry);
    // Dropping m_dir removes the temporary folder and its files, after endChild has run for both
    // children.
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
    // A failure found inside start is queued rather than emitted, so its finished signal arrives
    // through this loop and quits it.
    if (run.isRunning())
        loop.exec();
    return run.result();
}
