#pragma once

#include "XfoilRun.h"

#include <QList>
#include <QObject>
#include <QQueue>

#include <utility>

// One profile to compute.
struct XfoilJob
{
    QString name;
    QVector<QPointF> points; // Selig order, any chord
};

// Computes many profiles' polars, one XFoil child per core (or per the settings' jobs) at a
// time, without blocking the thread's event loop: the GUI thread's, or a command line's
// QCoreApplication::exec(). Results come as each profile ends, in no set order.
class XfoilBatch : public QObject
{
    Q_OBJECT
public:
    explicit XfoilBatch(QObject* parent = nullptr);
    ~XfoilBatch() override; // kills the children still running

    void setConditions(const XfoilConditions& conditions) { m_conditions = conditions; }
    void setSettings(const XfoilSettings& settings) { m_settings = settings; }
    // Children at most at once.
    int jobs() const;

    // Starts a batch; ignored while one runs. An empty list finishes at once (from the event loop).
    void start(const QList<XfoilJob>& profiles);
    // Kills the running children and drops the profiles not started; the results already given
    // stay. finished(true) is emitted before it returns.
    void cancel();

    bool isRunning() const { return m_active; }
    // The results given so far, in the order they came.
    const QList<XfoilResult>& results() const { return m_results; }

signals:
    void progress(int done, int total);
    // index: the profile's place in the list given to start().
    void resultReady(int index, const XfoilResult& result);
    void finished(bool cancelled);

private:
    void launchNext();

    XfoilConditions m_conditions;
    XfoilSettings m_settings;
    QQueue<std::pair<int, XfoilJob>> m_waiting;
    QList<XfoilRun*> m_running;
    QList<XfoilResult> m_results;
    int m_total = 0;
    bool m_active = false;
};
