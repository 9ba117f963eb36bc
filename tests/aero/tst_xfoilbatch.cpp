/*
 * Tests XfoilBatch, which runs a list of XfoilJob profiles through child XFoil processes, mostly
 * against a shell script that Workshop writes into a temporary directory. The script leaves files
 * behind: how many copies ran at once, and the process ids of those told to hang. Each test can
 * then check the batch from outside: one result per profile, tagged with its index, and progress
 * counted from zero to the total. It also checks the cap on parallel children, that cancelling or
 * deleting the batch kills running children at once, and that an empty list still finishes from
 * the event loop. The last test compares a batch with single XfoilRun::compute runs on the real
 * xfoil, when it is installed.
 */
#include "StandInXfoil.h"
#include "XfoilBatch.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

// Reads the Selig file by hand rather than through the library reader. Each line is split on
// whitespace and kept only when it has exactly two fields and both parse as doubles, so a line
// such as "0.5 abc" is dropped. An unreadable file stops the whole test program, because every
// test here depends on these points.
QVector<QPointF> naca2412()
{
    QFile f(QStringLiteral(PROFILS_TEST_DATA "/selig/naca2412.dat"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read naca2412.dat");
    QVector<QPointF> points;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> v = line.simplified().split(' ');
        bool x = false, y = false;
        // The comma expression parses both fields only for their ok flags, then yields x && y as
        // the condition. The values are parsed a second time on the next line.
        if (v.size() == 2 && (v[0].toDouble(&x), v[1].toDouble(&y), x && y))
            points.append({v[0].toDouble(), v[1].toDouble()});
    }
    return points;
}

// Every job gets the same NACA 2412 points. Only the name changes, and the script reads that name
// back from the first line of profil.dat to choose what it does.
QList<XfoilJob> jobs(const QStringList& names)
{
    QList<XfoilJob> out;
    for (const QString& name : names)
        out.append({name, naca2412()});
    return out;
}

// A stand-in that stays a while, notes how many of its kind run beside it, then answers by the
// profile's name: "Crash..." crashes, "Slow..." notes its process id and hangs, others write a
// good polar.
class Workshop
{
public:
    // A slow profile writes its pid into a file named after that pid, then uses exec to turn
    // itself into sleep. The recorded pid is therefore the hanging process itself, which alive()
    // can probe. Other profiles drop a marker in running/, sleep 0.4 s so that concurrent copies
    // overlap, and append the count of markers to counts. They then remove their marker. A crash
    // profile sends itself SIGSEGV before any polar is written; the rest write a 12-point polar.
    Workshop()
    {
        // The script writes into both folders without creating them, so they must exist before the
        // first child starts.
        QDir(m_dir.path()).mkdir(QStringLiteral("running"));
        QDir(m_dir.path()).mkdir(QStringLiteral("pids"));
        const QByteArray dir = m_dir.path().toUtf8();
        m_xfoil =
            StandInXfoil::write(m_dir.path(), "name=$(head -n 1 profil.dat)\n"
                                              "case \"$name\" in Slow*) echo $$ > '" +
                                                  dir +
                                                  "/pids/'$$; exec sleep 30;; esac\n"
                                                  "touch '" +
                                                  dir +
                                                  "/running/'$$\n"
                                                  "sleep 0.4\n"
                                                  "ls '" +
                                                  dir + "/running' | wc -l >> '" + dir +
                                                  "/counts'\n"
                                                  "rm '" +
                                                  dir +
                                                  "/running/'$$\n"
                                                  "case \"$name\" in Crash*) kill -SEGV $$;; esac\n" +
                                                  StandInXfoil::writesPolar(StandInXfoil::polarText(12)));
    }

    // jobs is passed through as given; parallelism_data expects 0 to mean one child per core.
    XfoilSettings settings(int jobs) const
    {
        XfoilSettings s;
        s.xfoilPath = m_xfoil;
        s.preloadPath = QStringLiteral(PROFILS_XFOIL_PRELOAD);
        s.jobs = jobs;
        return s;
    }

    // The most stand-ins seen running at once.
    int mostAtOnce() const
    {
        // Each line of counts is one child's view of how many markers existed while it held its
        // own. A missing file and the empty piece after the last newline both count as 0.
        QFile f(m_dir.filePath(QStringLiteral("counts")));
        int most = 0;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                most = std::max(most, line.trimmed().toInt());
        return most;
    }

    // The list grows only as slow children reach their echo, so callers poll it with QTRY_* while
    // the event loop runs.
    QList<pid_t> slowOnes() const
    {
        QList<pid_t> pids;
        for (const QString& name : QDir(m_dir.filePath(QStringLiteral("pids"))).entryList(QDir::Files))
            pids.append(name.toInt());
        return pids;
    }

private:
    // Holds the script and every record file. Each test declares its Workshop before the batch, so
    // this folder outlives the children.
    QTemporaryDir m_dir;
    QString m_xfoil;
};

// Signal 0 sends nothing: kill only reports whether the pid can still be signalled.
bool alive(pid_t pid)
{
    return ::kill(pid, 0) == 0;
}

} // namespace

class TestXfoilBatch : public QObject
{
    Q_OBJECT
private slots:
    // Lets QSignalSpy store the XfoilResult argument of resultReady as a QVariant, which the tests
    // read back with value<XfoilResult>().
    void initTestCase() { qRegisterMetaType<XfoilResult>(); }
    void everyProfileGivesOneResult();
    void parallelism_data();
    void parallelism();
    void cancelKeepsFinishedResults();
    void deletedWhileRunning();
    void emptyList();
    void realXfoil();
};

// Five profiles run with two jobs. The crashing profile still yields a result, with Crashed and no
// points, and is counted in the progress and results like the others.
void TestXfoilBatch::everyProfileGivesOneResult()
{
    Workshop w;
    XfoilBatch batch;
    batch.setSettings(w.settings(2));
    QSignalSpy results(&batch, &XfoilBatch::resultReady);
    QSignalSpy progress(&batch, &XfoilBatch::progress);
    QSignalSpy finished(&batch, &XfoilBatch::finished);
    const QStringList names{"Un", "Deux", "Crash trois", "Quatre", "Cinq"};
    batch.start(jobs(names));
    // isRunning is already true right after start() returns, before the event loop has turned.
    QVERIFY(batch.isRunning());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.count(), 1);
    // finished carries false here and true after cancel().
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!batch.isRunning());

    QCOMPARE(results.count(), names.size());
    QList<int> indexes;
    // Children finish in any order, so indexes are gathered and sorted rather than expected in
    // sequence.
    for (const QList<QVariant>& r : results) {
        const int index = r[0].toInt();
        const XfoilResult result = r[1].value<XfoilResult>();
        indexes.append(index);
        QCOMPARE(result.name, names[index]);
        QCOMPARE(result.ok(), !names[index].startsWith(QStringLiteral("Crash")));
        QCOMPARE(result.failure, result.ok() ? XfoilFailure::None : XfoilFailure::Crashed);
        QCOMPARE(result.polar.points.size(), result.ok() ? 12 : 0);
    }
    std::sort(indexes.begin(), indexes.end());
    QCOMPARE(indexes, (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(batch.results().size(), names.size());

    // Expects (0, 5) at the start, then one emission per finished profile up to (5, 5): six
    // emissions in all.
    QCOMPARE(progress.count(), names.size() + 1);
    for (int i = 0; i < progress.count(); ++i)
        QCOMPARE(progress[i], (QList<QVariant>{i, int(names.size())}));
}

void TestXfoilBatch::parallelism_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("expected");

    QTest::newRow("one at a time") << 1 << 1;
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("three") << 3 << 3;
    // A ideal thread count below 1 is clamped to one job, matching the std::max here.
    QTest::newRow("one per core") << 0 << std::max(1, QThread::idealThreadCount());
}

// As many children run at once as the jobs allow, and no more.
void TestXfoilBatch::parallelism()
{
    QFETCH(int, jobs);
    QFETCH(int, expected);
    Workshop w;
    XfoilBatch batch;
    batch.setSettings(w.settings(jobs));
    QCOMPARE(batch.jobs(), expected);
    QSignalSpy finished(&batch, &XfoilBatch::finished);
    QStringList names;
    for (int i = 0; i < 2 * expected; ++i)
        names << QStringLiteral("Profil %1").arg(i);
    batch.start(::jobs(names));
    QVERIFY(finished.wait(30000));
    QCOMPARE(batch.results().size(), names.size());
    QCOMPARE(w.mostAtOnce(), expected);
}

// Cancelling kills the running children at once, starts no other, and keeps what had come.
void TestXfoilBatch::cancelKeepsFinishedResults()
{
    Workshop w;
    XfoilBatch batch;
    batch.setSettings(w.settings(2));
    QSignalSpy results(&batch, &XfoilBatch::resultReady);
    QSignalSpy progress(&batch, &XfoilBatch::progress);
    QSignalSpy finished(&batch, &XfoilBatch::finished);
    batch.start(jobs({"Un", "Deux", "Slow trois", "Slow quatre", "Cinq"}));
    // With two slots, both slow profiles can only hold them once Un and Deux have finished. That
    // is why exactly two results are expected here.
    QTRY_COMPARE_WITH_TIMEOUT(w.slowOnes().size(), 2, 20000);
    const QList<pid_t> slow = w.slowOnes();
    QCOMPARE(results.count(), 2);
    for (pid_t pid : slow)
        QVERIFY(alive(pid));

    // cancel() is synchronous: finished(true) has been emitted and both hanging children are gone
    // before it returns.
    batch.cancel();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!batch.isRunning());
    for (pid_t pid : slow)
        QVERIFY2(!alive(pid), qPrintable(QString::number(pid)));

    // Lets any late signal arrive. None may come: no further result and no second finished.
    QTest::qWait(1000);
    QCOMPARE(results.count(), 2);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(batch.results().size(), 2);
    QStringList kept;
    for (const XfoilResult& r : batch.results()) {
        QVERIFY(r.ok());
        kept << r.name;
    }
    kept.sort();
    QCOMPARE(kept, (QStringList{"Deux", "Un"}));
    QCOMPARE(progress.last(), (QList<QVariant>{2, 5}));
    QCOMPARE(w.slowOnes().size(), 2); // "Cinq" never started
    // A second cancel() on a batch that is no longer running emits nothing.
    batch.cancel();
    QCOMPARE(finished.count(), 1);
}

// Deleting the batch while both children hang must kill them. This is checked straight after the
// delete, with no turn of the event loop.
void TestXfoilBatch::deletedWhileRunning()
{
    Workshop w;
    auto* batch = new XfoilBatch;
    batch->setSettings(w.settings(2));
    batch->start(jobs({"Slow un", "Slow deux"}));
    QTRY_COMPARE_WITH_TIMEOUT(w.slowOnes().size(), 2, 20000);
    const QList<pid_t> slow = w.slowOnes();
    delete batch;
    for (pid_t pid : slow)
        QVERIFY(!alive(pid));
}

// Nothing is started, so no Workshop is needed. Both finished(false) and the single progress (0,
// 0) must come later from the event loop, not from inside start().
void TestXfoilBatch::emptyList()
{
    XfoilBatch batch;
    QSignalSpy progress(&batch, &XfoilBatch::progress);
    QSignalSpy finished(&batch, &XfoilBatch::finished);
    batch.start({});
    QCOMPARE(finished.count(), 0);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.first(), (QList<QVariant>{0, 0}));
    QVERIFY(batch.results().isEmpty());
}

// With the real XFoil, a batch gives each profile the polar a run of its own gives.
void TestXfoilBatch::realXfoil()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xfoil")).isEmpty())
        QSKIP("xfoil is not installed");
    XfoilSettings settings;
    settings.preloadPath = QStringLiteral(PROFILS_XFOIL_PRELOAD);
    const XfoilConditions conditions;
    QList<XfoilJob> profiles;
    for (const QString& file : QStringList{"naca2412", "clarky", "e387"}) {
        QFile f(QStringLiteral(PROFILS_TEST_DATA "/selig/") + file + QStringLiteral(".dat"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        XfoilJob job{file, {}};
        for (const QByteArray& line : f.readAll().split('\n').mid(1)) {
            const QList<QByteArray> v = line.simplified().split(' ');
            if (v.size() == 2)
                job.points.append({v[0].toDouble(), v[1].toDouble()});
        }
        profiles.append(job);
    }
    XfoilBatch batch;
    batch.setConditions(conditions);
    batch.setSettings(settings);
    QSignalSpy finished(&batch, &XfoilBatch::finished);
    batch.start(profiles);
    QVERIFY(finished.wait(120000));
    QCOMPARE(batch.results().size(), profiles.size());
    for (const XfoilResult& r : batch.results()) {
        QVERIFY2(r.ok(), qPrintable(r.error));
        // Results arrive in any order, so each one is matched to its job by name.
        const auto job = std::find_if(profiles.begin(), profiles.end(),
                                      [&](const XfoilJob& j) { return j.name == r.name; });
        QVERIFY(job != profiles.end());
        // A lone run with the same conditions and settings must give exactly the same points and
        // characteristics. Running alongside other children must not change a result.
        const XfoilResult alone = XfoilRun::compute(job->name, job->points, conditions, settings);
        QCOMPARE(r.polar.points, alone.polar.points);
        QCOMPARE(r.characteristics, alone.characteristics);
    }
}

QTEST_GUILESS_MAIN(TestXfoilBatch)
#include "tst_xfoilbatch.moc"
