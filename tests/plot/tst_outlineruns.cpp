/*
 * Tests OutlineRuns on points given as fractions of the chord. isJump decides from a step and the
 * steps on either side of it whether that step is the pen's return between two runs. split cuts a
 * point list at its jumps into runs that join back to exactly the input. closed joins one or two
 * runs into a single outline without repeated shared points.
 */
#include "OutlineRuns.h"

#include <QtTest>

class TestOutlineRuns : public QObject
{
    Q_OBJECT

private slots:
    void isJump_data();
    void isJump();
    void split_data();
    void split();
    void closed_data();
    void closed();
};

void TestOutlineRuns::isJump_data()
{
    // The rows fix the rule: a step is a jump only when it is longer than half the chord and the
    // steps before and after it are both nonzero and run the opposite way to it. An end step, with
    // 0 on one side, is never a jump.
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("after");
    QTest::addColumn<bool>("jump");
    QTest::newRow("back to the nose between runs") << 0.1 << -1.0 << 0.05 << true;
    QTest::newRow("forward to the tail between runs") << -0.1 << 1.0 << -0.05 << true;
    QTest::newRow("half the chord exactly") << 0.1 << -0.5 << 0.1 << false;
    QTest::newRow("just over half the chord") << 0.1 << -0.5001 << 0.1 << true;
    QTest::newRow("first step of the outline") << 0.0 << -0.7 << 0.3 << false;
    QTest::newRow("last step of the outline") << 0.3 << -0.7 << 0.0 << false;
    QTest::newRow("going on the same way") << 0.1 << -0.8 << -0.2 << false;
    QTest::newRow("coming from the same way") << -0.1 << -0.8 << 0.2 << false;
    QTest::newRow("short step between runs") << 0.1 << -0.04 << 0.1 << false;
}

void TestOutlineRuns::isJump()
{
    QFETCH(double, before);
    QFETCH(double, step);
    QFETCH(double, after);
    QFETCH(bool, jump);
    QCOMPARE(OutlineRuns::isJump(before, step, after), jump);
}

void TestOutlineRuns::split_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QList<int>>("runLengths");
    QTest::newRow("one run") << QVector<QPointF>{{1, 0}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}, {1, 0}}
                             << QList<int>{5};
    QTest::newRow("two runs from the nose")
        << QVector<QPointF>{{0, 0}, {0.5, 0.06}, {1, 0}, {0, 0}, {0.5, -0.04}, {1, 0}} << QList<int>{3, 3};
    // A point repeated just before the jump stays in the first run (4, 3); one repeated just after
    // it goes to the second run (3, 4).
    QTest::newRow("repeated point before the jump")
        << QVector<QPointF>{{0, 0}, {0.5, 0.06}, {1, 0}, {1, 0}, {0, 0}, {0.5, -0.04}, {1, 0}}
        << QList<int>{4, 3};
    QTest::newRow("repeated point after the jump")
        << QVector<QPointF>{{0, 0}, {0.5, 0.06}, {1, 0}, {0, 0}, {0, 0}, {0.5, -0.04}, {1, 0}}
        << QList<int>{3, 4};
    // 1 → 0 is the first step and 0 → 1 the last, so neither is a jump, and three points make one
    // run.
    QTest::newRow("coarse, three points") << QVector<QPointF>{{1, 0}, {0, 0}, {1, 0}} << QList<int>{3};
    QTest::newRow("one point") << QVector<QPointF>{{0.5, 0}} << QList<int>{1};
    QTest::newRow("none") << QVector<QPointF>{} << QList<int>{};
}

void TestOutlineRuns::split()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(QList<int>, runLengths);
    QList<int> lengths;
    QVector<QPointF> joined;
    for (const QVector<QPointF>& run : OutlineRuns::split(points)) {
        lengths.append(int(run.size()));
        joined += run;
    }
    QCOMPARE(lengths, runLengths);
    // Joining the runs back must give the input exactly: split neither drops, repeats nor reorders
    // points.
    QCOMPARE(joined, points);
}

void TestOutlineRuns::closed_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QVector<QPointF>>("outline");
    // When the last point repeats the first, it is dropped; an open trailing edge keeps both of
    // its points.
    QTest::newRow("one run, shared trailing edge")
        << QVector<QPointF>{{1, 0}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}, {1, 0}}
        << QVector<QPointF>{{1, 0}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}};
    QTest::newRow("one run, open trailing edge")
        << QVector<QPointF>{{1, 0.002}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}, {1, -0.002}}
        << QVector<QPointF>{{1, 0.002}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}, {1, -0.002}};
    // The second run is turned round. Its end points, equal to the first run's nose and trailing
    // edge, are dropped.
    QTest::newRow("two runs: the second turned")
        << QVector<QPointF>{{0, 0}, {0.5, 0.06}, {1, 0}, {0, 0}, {0.5, -0.04}, {1, 0}}
        << QVector<QPointF>{{0, 0}, {0.5, 0.06}, {1, 0}, {0.5, -0.04}};
    // Turned round, the second run starts at its own trailing edge (1, -0.002), which differs from
    // the first run's and so is kept; its nose (0, 0) is dropped as a repeat of the first point.
    QTest::newRow("two runs, open trailing edge")
        << QVector<QPointF>{{0, 0}, {0.5, 0.06}, {1, 0.002}, {0, 0}, {0.5, -0.04}, {1, -0.002}}
        << QVector<QPointF>{{0, 0}, {0.5, 0.06}, {1, 0.002}, {1, -0.002}, {0.5, -0.04}};
}

void TestOutlineRuns::closed()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(QVector<QPointF>, outline);
    QCOMPARE(OutlineRuns::closed(points), outline);
}

QTEST_MAIN(TestOutlineRuns)
#include "tst_outlineruns.moc"
