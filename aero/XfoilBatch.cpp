/*
 * Runs a queue of profiles through XfoilRun children, at most jobs() at once, driven by each
 * child's finished signal. start queues each profile with its list index, and launchNext moves
 * them into m_running while slots are free. Each ending child stores its result, reports progress,
 * and then either launches more or ends the batch. cancel and the destructor disconnect running
 * children before deleting them, so none of their signals reach the batch.
 */
#include "XfoilBatch.h"

#include <QThread>

#include <algorithm>

XfoilBatch::XfoilBatch(QObject* parent) : QObject(parent) {}

XfoilBatch::~XfoilBatch()
{
    for (XfoilRun* run : std::as_const(m_running)) {
        run->disconnect(this);
        delete run;
    }
}

int XfoilBatch::jobs() const
{
    // Zero or a negative setting means one child per core the system reports, and at least one.
    return m_settings.jobs > 0 ? m_settings.jobs : std::max(1, QThread::idealThreadCount());
}

void XfoilBatch::start(const QList<XfoilJob>& profiles)
{
    if (m_active)
        return;
    m_active = true;
    m_waiting.clear();
    m_results.clear();
    m_total = int(profiles.size());
    for (int i = 0; i < m_total; ++i)
        m_waiting.enqueue({i, profiles[i]});
    emit progress(0, m_total);
    if (m_total == 0) {
        // Queued so finished comes after start returns; it is skipped if cancel has already ended
        // the batch.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_active && m_total == 0) {
                    m_active = false;
                    emit finished(false);
                }
            },
            Qt::QueuedConnection);
        return;
    }
    launchNext();
}

void XfoilBatch::launchNext()
{
    while (m_active && !m_waiting.isEmpty() && m_running.size() < jobs()) {
        const auto [index, job] = m_waiting.dequeue();
        auto* run = new XfoilRun(job.name, job.points, m_conditions, m_settings, this);
        m_running.append(run);
        connect(run, &XfoilRun::finished, this, [this, run, index](const XfoilResult& result) {
            m_running.removeOne(run);
            run->deleteLater();
            m_results.append(result);
            emit resultReady(index, result);
            if (!m_active)
                return;
            emit progress(int(m_results.size()), m_total);
            if (m_waiting.isEmpty() && m_running.isEmpty()) {
                m_active = false;
                emit finished(false);
            } else {
                launchNext();
            }
        });
        run->start();
    }
}

void XfoilBatch::cancel()
{
    if (!m_active)
        return;
    m_active = false;
    m_waiting.clear();
    const QList<XfoilRun*> running = m_running;
    m_running.clear();
    for (XfoilRun* run : running) {
        run->disconnect(this);
        delete run;
    }
    emit finished(true);
}
