#include "XfoilRun.h"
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

namespace {

// Fewer points do not make an outline XFoil can panel; the import refuses them too.
constexpr int MinimumProfilePoints = 10;

// XFoil works in the run's own folder, so its commands name files without a path: short, and
// free of the blanks a temporary folder's path could hold.
const QString ProfileFile = QStringLiteral("profil.dat");
const QString PolarFileName = QStringLiteral("polaire.txt");
const QString ScriptFile = QStringLiteral("commandes.txt");
const QString LogFile = QStringLiteral("xfoil.txt");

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

// XFoil's commands. Plotting is switched off (PLOP, G F) since there is no display. The sweep
// starts at the angle nearest 0, where a cold start converges best, and goes up; INIT then
// drops the stalled boundary layer before going down from the next angle below.
QByteArray script(const XfoilConditions& c)
{
    const QList<double> alphas = c.alphas();
    qsizetype start = 0;
    for (qsizetype k = 1; k < alphas.size(); ++k)
        if (std::abs(alphas[k]) < std::abs(alphas[start]))
            start = k;
    const auto sweep = [&](double from, double to, double step) {
        return from == to ? QStringLiteral("ALFA %1\n").arg(number(from))
                          : QStringLiteral("ASEQ %1 %2 %3\n").arg(number(from), number(to), number(step));
    };

    QString s = QStringLiteral("PLOP\nG F\n\n");
    s += QStringLiteral("LOAD %1\n").arg(ProfileFile);
    s += QStringLiteral("PANE\nOPER\n");
    s += QStringLiteral("VISC %1\n").arg(number(c.reynolds));
    s += QStringLiteral("VPAR\nN %1\n\n").arg(number(c.ncrit));
    s += QStringLiteral("MACH %1\n").arg(number(c.mach));
    s += QStringLiteral("ITER %1\n").arg(c.iterations);
    s += QStringLiteral("PACC\n%1\n\n").arg(PolarFileName);
    s += sweep(alphas[start], alphas.last(), c.alphaStep);
    if (start > 0) {
        s += QStringLiteral("INIT\n");
        s += sweep(alphas[start - 1], alphas.first(), -c.alphaStep);
    }
    s += QStringLiteral("PACC\n\nQUIT\n");
    return s.toLatin1();
}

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
        m_process->kill();
    });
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

    QString xfoil;
    if (m_settings.xfoilPath.isEmpty()) {
        xfoil = QStandardPaths::findExecutable(QStringLiteral("xfoil"));
        if (xfoil.isEmpty())
            return fail(XfoilFailure::Missing,
                        QStringLiteral("XFoil est introuvable : installez le paquet Debian xfoil."));
    } else {
        xfoil = m_settings.xfoilPath;
        if (!QFileInfo(xfoil).isFile())
            return fail(XfoilFailure::Missing,
                        QStringLiteral("XFoil est introuvable à l'emplacement %1.").arg(xfoil));
    }

    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid() ||
        !writeFile(m_dir->filePath(ProfileFile), seligText(m_name, unitChord(m_points))) ||
        !writeFile(m_dir->filePath(ScriptFile), script(m_conditions)))
        return fail(XfoilFailure::NotStarted,
                    QStringLiteral("impossible d'écrire les fichiers de calcul dans le dossier temporaire."));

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
    m_process->setStandardInputFile(m_dir->filePath(ScriptFile));
    // XFoil talks a lot: into a file, it can never fill a pipe nobody reads.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_dir->filePath(LogFile));
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        processFinished(exitCode, status == QProcess::CrashExit);
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(XfoilFailure::NotStarted,
                 QStringLiteral("XFoil n'a pas pu être lancé (%1).").arg(m_process->errorString()));
    });

    m_timer->start(m_conditions.timeLimitSeconds * 1000);
    m_process->start(xfoil, {});
}

void XfoilRun::processFinished(int exitCode, bool crashed)
{
    if (m_timedOut)
        return fail(
            XfoilFailure::TimeLimit,
            QStringLiteral("XFoil n'a pas fini en %1 s et a été arrêté.").arg(m_conditions.timeLimitSeconds));
    if (crashed || exitCode != 0) {
        // Qt gives the signal's number as the exit code of a process a signal ended.
        QString how = crashed ? QStringLiteral("signal %1").arg(exitCode)
                              : QStringLiteral("code de sortie %1").arg(exitCode);
        if (!m_preloaded)
            how += QStringLiteral(", sans la bibliothèque profils_xfoil_preload");
        return fail(XfoilFailure::Crashed, QStringLiteral("XFoil s'est arrêté anormalement (%1).").arg(how));
    }
    readPolar();
}

void XfoilRun::readPolar()
{
    QFile f(m_dir->filePath(PolarFileName));
    if (!f.open(QIODevice::ReadOnly)) {
        QFile log(m_dir->filePath(LogFile));
        const bool notLoaded =
            log.open(QIODevice::ReadOnly) && log.readAll().contains("Buffer airfoil not available");
        return fail(XfoilFailure::Unreadable, notLoaded
                                                  ? QStringLiteral("XFoil n'a pas pu lire ses coordonnées.")
                                                  : QStringLiteral("XFoil n'a pas écrit de polaire."));
    }
    const std::optional<PolarFile::Contents> contents = PolarFile::parse(f.readAll());
    if (!contents)
        return fail(XfoilFailure::Unreadable, QStringLiteral("la polaire écrite par XFoil est illisible."));
    if (!PolarFile::matches(*contents, m_conditions))
        return fail(XfoilFailure::Unreadable,
                    QStringLiteral("la polaire écrite par XFoil n'est pas pour les conditions demandées."));

    Polar polar;
    polar.conditions = m_conditions;
    polar.xfoilVersion = contents->version;
    polar.date = QDateTime::currentDateTimeUtc();
    polar.requestedPoints = m_conditions.requestedPoints();
    polar.points = contents->points;
    sortByAlpha(polar.points);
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
    if (m_process) {
        // The process has ended (or never started); it goes once the signal that told it returns.
        m_process->disconnect(this);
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
