/*
 * Runs a batch of XFoil jobs, stores each result in the database, and keeps a progress box up to
 * date. start launches the batch and a 250 ms timer. Each resultReady stores the result, appends
 * its report and refreshes the progress text, and the timer refreshes it in between. A refused
 * progress step cancels the batch. When the batch finishes, end stops the timer, drops the
 * progress box, shows a summary built from the reports and emits finished.
 */
#include "AnalysisRun.h"

#include <QTimer>

AnalysisRun::AnalysisRun(UserDialogs& dialogs, const QSqlDatabase& db, const QList<XfoilJob>& jobs,
                         const XfoilConditions& conditions, const XfoilSettings& settings, bool replaceTyped,
                         QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_db(db), m_jobs(jobs), m_replaceTyped(replaceTyped)
{
    setObjectName(QStringLiteral("AnalyseEnCours"));
    // The batch and the timer are children of this object and are deleted along with it.
    m_batch = new XfoilBatch(this);
    m_batch->setConditions(conditions);
    m_batch->setSettings(settings);
    // The box is looked at often, so that a cancel is taken at once and the time left moves.
    m_timer = new QTimer(this);
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, &AnalysisRun::showProgress);
    connect(m_batch, &XfoilBatch::resultReady, this, [this](int, const XfoilResult& result) {
        // Every result is stored and reported, whether or not it succeeded. Only a successful
        // store emits profileStored.
        const Analysis::Report report = Analysis::store(m_db, result, m_replaceTyped);
        m_reports.append(report);
        m_last = result.name;
        if (report.ok)
            emit profileStored(report.name);
        showProgress();
    });
    connect(m_batch, &XfoilBatch::finished, this, &AnalysisRun::end);
}

AnalysisRun::~AnalysisRun() = default;

void AnalysisRun::start()
{
    m_clock.start();
    // The progress box counts up to the number of jobs. It is created before the batch starts, so
    // the first results can update it.
    m_progress = m_dialogs.progress(QStringLiteral("Analyse"), QStringLiteral("Arrêter"), int(m_jobs.size()));
    m_batch->start(m_jobs);
    m_timer->start();
    showProgress();
}

bool AnalysisRun::isRunning() const
{
    return m_batch->isRunning();
}

void AnalysisRun::showProgress()
{
    // Does nothing before start, after end has reset the box, or once the batch has stopped.
    if (!m_progress || !m_batch->isRunning())
        return;
    const int done = int(m_reports.size());
    const int total = int(m_jobs.size());
    QString text = QStringLiteral("%1 profil(s) calculé(s) sur %2").arg(done).arg(total);
    if (!m_last.isEmpty())
        text += QStringLiteral("\nDernier : ") + m_last;
    const QString left = Analysis::timeLeft(m_clock.elapsed(), done, total);
    if (!left.isEmpty())
        text += QStringLiteral("\nTemps restant : environ ") + left;
    // When step returns false, the batch is cancelled. The summary still comes through end once
    // the batch reports that it has finished.
    if (!m_progress->step(done, text))
        m_batch->cancel();
}

void AnalysisRun::end(bool cancelled)
{
    m_timer->stop();
    // Releasing the box first makes later timer or result calls to showProgress return at once.
    m_progress.reset();
    int failed = 0;
    for (const Analysis::Report& r : std::as_const(m_reports))
        failed += r.ok ? 0 : 1;
    m_dialogs.message(summary(cancelled), QStringLiteral("Analyse"),
                      failed > 0 || cancelled ? UserDialogs::Icon::Warning : UserDialogs::Icon::Information);
    emit finished(cancelled);
}

QString AnalysisRun::summary(bool cancelled) const
{
    int stored = 0, kept = 0;
    QStringList lines;
    for (const Analysis::Report& r : m_reports) {
        stored += r.ok ? 1 : 0;
        kept += r.ok && !r.outcome.keptFields.isEmpty() ? 1 : 0;
        lines.append(r.line);
    }
    const int total = int(m_jobs.size());
    QString head = cancelled
                       ? QStringLiteral("Calcul arrêté : %1 profil(s) calculé(s) et enregistré(s) sur %2.")
                       : QStringLiteral("%1 profil(s) calculé(s) et enregistré(s) sur %2.");
    head = head.arg(stored).arg(total);
    // Jobs that never produced a report, for example after a cancel, are counted neither as stored
    // nor as failed. With 10 jobs and 6 reports of which 5 are ok, the head says 5 out of 10, with
    // 1 in failure.
    const int failed = int(m_reports.size()) - stored;
    if (failed > 0)
        head += QStringLiteral(" %1 en échec : rien n'a été enregistré pour eux.").arg(failed);
    if (kept > 0)
        head += QStringLiteral(" %1 garde(nt) les valeurs saisies.").arg(kept);
    // Each report's own line follows the head, after a blank line.
    return lines.isEmpty() ? head : head + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}
