#pragma once

#include "Characteristics.h"
#include "Polar.h"
#include "XfoilConditions.h"

#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

class QProcess;
class QTemporaryDir;
class QTimer;

// Where XFoil and its helper library are, and how many runs a batch keeps going at once.
struct XfoilSettings
{
    QString xfoilPath;   // empty: "xfoil" found on the PATH
    QString preloadPath; // library keeping XFoil from trapping FP errors; empty: defaultPreloadPath()
    int jobs = 0;        // XfoilBatch's parallel runs; 0 or less: one per core
    // CPU time XFoil may spend on one angle before it is taken to loop: the child is ended and a
    // new one goes on at the next angle. An angle of 100 iterations takes about 0.2 s.
    int angleCpuLimitMs = 3000;

    // The preload library installed beside the program, or in ../lib/profils/ from it, or where
    // the build put it; empty when none is there (XFoil then runs without it).
    static QString defaultPreloadPath();
};

enum class XfoilFailure {
    None,
    Missing,       // no XFoil program
    NotStarted,    // XFoil could not be started
    BadProfile,    // too few points, no chord, coordinates that are not numbers
    BadConditions, // conditions XFoil cannot be asked for
    TimeLimit,     // killed at the time limit
    Crashed,       // ended by a signal or with an error status
    Unreadable,    // no polar file, or one that is not XFoil's or not for the conditions asked
    TooFewPoints,  // fewer converged angles than the conditions' minimum
};

// What one profile's run gives: a polar and its characteristics, or a failure and its reason
// (French, naming the profile) with nothing else.
struct XfoilResult
{
    QString name;
    XfoilFailure failure = XfoilFailure::None;
    QString error;
    Polar polar;
    Characteristics characteristics;

    bool ok() const { return failure == XfoilFailure::None; }
};
Q_DECLARE_METATYPE(XfoilResult)

// Computes one profile's polar with XFoil in child processes, without blocking: start() returns
// at once and finished() follows from the event loop, failures included. The profile is written
// as a Selig file in a temporary folder (normalised to a chord from 0 to 1 when its x does not
// already run so). XFoil is driven angle by angle and its output read as it comes: the sweep goes
// up from the angle nearest 0 to alphaTo, then from a fresh boundary layer down to alphaFrom, so
// that each angle starts from a converged neighbour. An angle that fails is tried once more from
// its converged neighbour by half steps; the boundary layer is re-initialised after a failure; an
// angle on which XFoil loops or dies costs only that angle: a new XFoil goes on at the next one,
// started from the last converged angle. Four angles given up in a row past a converged one end a
// direction, as in XFoil's own ASEQ. Every converged angle then passes the physical checks (PolarChecks).
class XfoilRun : public QObject
{
    Q_OBJECT
public:
    // points in Selig order (trailing edge, upper surface, leading edge, lower surface), any chord.
    XfoilRun(const QString& name, const QVector<QPointF>& points, const XfoilConditions& conditions,
             const XfoilSettings& settings = {}, QObject* parent = nullptr);
    ~XfoilRun() override; // kills XFoil if it still runs

    void start();
    bool isRunning() const { return m_running; }
    const XfoilResult& result() const { return m_result; }

    // Runs and waits in a local event loop: for the command line and tests, not for a window.
    static XfoilResult compute(const QString& name, const QVector<QPointF>& points,
                               const XfoilConditions& conditions, const XfoilSettings& settings = {});

signals:
    void finished(const XfoilResult& result);

private:
    // What a command sent to XFoil is for.
    enum class Step {
        Setup,  // loading, paneling, conditions, the polar file: done at "Polar accumulation enabled"
        Init,   // INIT
        Target, // an angle of the sweep
        Walk,   // an angle on the way to a failed one (its neighbour, a half step)
        Retry,  // the failed angle again, after the walk
        Quit,
    };
    struct Pending
    {
        Step step;
        double alpha = 0;
    };

    void launch();
    void startChild();
    void send(Step step, double alpha = 0);
    void readOutput();
    void stepDone(bool converged);
    void childLost(const QString& why);
    void nextTarget();
    void nextDirection();
    void giveUp(double alpha);
    void watch();
    qint64 childCpuMs() const;
    void processFinished(int exitCode, bool crashed);
    void readPolars();
    void fail(XfoilFailure failure, const QString& reason);
    void finish();

    QString m_name;
    QVector<QPointF> m_points;
    XfoilConditions m_conditions;
    XfoilSettings m_settings;
    XfoilResult m_result;
    bool m_running = false;
    bool m_launching = false;
    bool m_timedOut = false;
    bool m_preloaded = false;
    QString m_xfoil;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess* m_process = nullptr;
    QTimer* m_timer = nullptr;    // the section's time limit
    QTimer* m_watchdog = nullptr; // the angle's
    QByteArray m_output;          // XFoil's output since the last command
    QByteArray m_setupLog;        // and while it loaded the profile
    QList<Pending> m_pending;     // sent, not yet answered, in order
    QList<Pending> m_plan;        // to send next, before the sweep's next angle
    int m_children = 0;
    qint64 m_stepCpuStart = 0;
    qint64 m_stepWallStart = 0;

    // The sweep: two directions of angles in the order they are asked.
    QList<QList<double>> m_directions;
    qsizetype m_direction = 0;
    qsizetype m_next = 0;                // next angle of the direction
    std::optional<double> m_lastConverged; // in this direction (or its start)
    std::optional<double> m_upStart;     // the first converged angle going up: where going down starts
    int m_givenUpInARow = 0;
    bool m_convergedThisWay = false; // an angle of the direction converged: failures now mean a stall
    bool m_needInit = false;
    bool m_retrying = false;
    bool m_quitting = false;
};
