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

class QProcess;
class QTemporaryDir;
class QTimer;

// Where XFoil and its helper library are, and how many runs a batch keeps going at once.
struct XfoilSettings
{
    QString xfoilPath;   // empty: "xfoil" found on the PATH
    QString preloadPath; // library keeping XFoil from trapping FP errors; empty: defaultPreloadPath()
    int jobs = 0;        // XfoilBatch's parallel runs; 0 or less: one per core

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

// Computes one profile's polar with XFoil in a child process, without blocking: start() returns
// at once and finished() follows from the event loop, failures included. The profile is written
// as a Selig file in a temporary folder (normalised to a chord from 0 to 1 when its x does not
// already run so); XFoil sweeps up from the angle nearest 0 to alphaTo, then from a fresh
// boundary layer down to alphaFrom, so that each angle starts from a converged neighbour.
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
    void launch();
    void processFinished(int exitCode, bool crashed);
    void readPolar();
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
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess* m_process = nullptr;
    QTimer* m_timer = nullptr;
};
