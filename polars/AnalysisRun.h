#pragma once

#include "Analysis.h"
#include "UserDialogs.h"
#include "XfoilBatch.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSqlDatabase>

#include <memory>

class QTimer;

// One run of the analysis from a window: the profiles are computed by an XfoilBatch while the
// event loop goes on, each result is stored as it comes, a progress box tells the count and the
// time left and can cancel (what finished is kept), and a message reports every profile at the
// end.
class AnalysisRun : public QObject
{
    Q_OBJECT

public:
    AnalysisRun(UserDialogs& dialogs, const QSqlDatabase& db, const QList<XfoilJob>& jobs,
                const XfoilConditions& conditions, const XfoilSettings& settings, bool replaceTyped,
                QObject* parent = nullptr);
    ~AnalysisRun() override;

    void start();
    bool isRunning() const;
    // What became of each profile so far, in the order they ended.
    const QList<Analysis::Report>& reports() const { return m_reports; }
    // The closing message: the count, then one line per profile.
    QString summary(bool cancelled) const;

signals:
    // A profile's polar was stored (and its characteristics, unless typed values were kept).
    void profileStored(const QString& name);
    // After the closing message.
    void finished(bool cancelled);

private:
    void showProgress();
    void end(bool cancelled);

    UserDialogs& m_dialogs;
    QSqlDatabase m_db;
    QList<XfoilJob> m_jobs;
    bool m_replaceTyped = false;
    XfoilBatch* m_batch = nullptr;
    QTimer* m_timer = nullptr;
    std::unique_ptr<UserDialogs::Progress> m_progress;
    QElapsedTimer m_clock;
    QList<Analysis::Report> m_reports;
    QString m_last; // the profile that ended last
};
