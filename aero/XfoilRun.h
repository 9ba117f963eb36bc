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
    // new one goes on at the next angle. An angle of 100 iterations takes about 0.05 s.
    int angleCpuLimitMs = 1000;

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
// already run so). XFoil's output is read as it comes, angle by angle.
//
// One XFoil runs the sequence a builder would type: ASEQ up from the angle nearest 0 to
// alphaTo, INIT, ASEQ down to alphaFrom, so that every angle it converges is XFoil's own answer
// to that sequence. Then a second XFoil tries each angle the sequence failed on again, from a
// fresh boundary layer (INIT) walked by half steps from its converged neighbour, or cold at the
// first angle of a direction: the polar holds all the sequence gives and what the retries add.
// An angle on which XFoil loops or dies costs only that angle: a new XFoil goes on at the next
// one, started from the last converged angle. Every converged angle then passes the physical
// checks (PolarChecks).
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
        Setup, // loading, paneling, conditions, the polar file: done at "Polar accumulation enabled"
        Sweep, // ASEQ over the rest of a direction, answered angle by angle
        Init,  // INIT
        Warm,  // an angle converged first, whatever its outcome (see stepDone)
        Walk,  // an angle on the way to a failed one (its converged neighbour, a half step)
        Retry, // the failed angle again
        Quit,
    };
    struct Pending
    {
        Step step;
        double alpha = 0;
    };
    // One XFoil: the sequence's, or the one that tries failed angles again.
    struct Child
    {
        QProcess* process = nullptr;
        QByteArray output; // since the last command
        QByteArray setupLog;
        std::optional<Pending> pending;
        QList<Pending> plan; // to send next
        bool retries = false;
        bool warmed = false;  // has converged an angle before its first INIT
        qsizetype scanned = 0; // of output, searched for the sweep's answers
        qint64 cpuStart = 0;
        qint64 wallStart = 0;
    };
    enum Outcome { NotAsked, Converged, Failed, Lost };
    // New XFoils a section may need after losing one on an angle.
    static constexpr int ChildLimit = 12;

    void launch();
    void startChild(Child& child);
    void send(Child& child, Pending p);
    void readOutput(Child& child);
    void readSweep(Child& child);
    void stepDone(Child& child, bool converged);
    void advance();
    void nextRetry();
    std::optional<double> neighbour(qsizetype direction, qsizetype index) const;
    void childLost(Child& child);
    void endChild(Child& child);
    void watch();
    void timeUp(); // the section's time limit
    qint64 cpuMs(const Child& child) const;
    void processFinished(Child& child, int exitCode, bool crashed);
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
    QTimer* m_timer = nullptr;    // the section's time limit
    QTimer* m_watchdog = nullptr; // the angle's
    Child m_sequence;
    Child m_retry;
    QStringList m_polarFiles; // every child's, in the order they were started
    int m_started = 0;        // children started in all

    // The sequence: two directions of angles in the order they are asked, and what became of each.
    QList<QList<double>> m_directions;
    QList<QList<Outcome>> m_outcomes;
    qsizetype m_direction = 0;
    qsizetype m_next = 0;      // the next angle of the direction the sequence has not answered
    bool m_sequenceDone = false;
    QList<std::pair<qsizetype, qsizetype>> m_retrying; // failed angles still to try again
    std::optional<std::pair<qsizetype, qsizetype>> m_tried; // the one being tried
};
