#include "SectionGeometry.h"

#include "SectionSamples.h"
#include "XfoilTyped.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Geom;

// The section operations next to XFoil's own (GDES TSET, TGAP, FLAP and PANE), and the measures
// next to what XFoil prints when it loads each airfoil file of tests/data/selig.
class TestGeometryXfoil : public QObject
{
    Q_OBJECT

public:
    enum class Operation { Thickness, Camber, Symmetric, Gap, Flap, Repanel };
    Q_ENUM(Operation)

private slots:
    void initTestCase();
    void operations_data();
    void operations();
    void measures_data();
    void measures();

private:
    QString runXfoil(const QString& commands);
    QVector<QPointF> input(const QString& name);

    QString m_xfoil;
    QTemporaryDir m_dir;
};

namespace {

// XFoil measures within 0.05 point of chord after an operation, 0.1 point on a loaded file.
constexpr double OperationTolerance = 0.0005;
constexpr double FileTolerance = 0.001;

// The last value XFoil printed for a label ("Max thickness"), NaN when it printed none. With
// decimals, only values printed with that many.
double printed(const QString& output, const QString& label, int decimals = 0)
{
    const QString digits =
        decimals > 0 ? QString("\\d+\\.\\d{%1}(?!\\d)").arg(decimals) : QString("\\d+\\.\\d+");
    const QRegularExpression re(QRegularExpression::escape(label) + "\\s*=\\s*(-?" + digits + ")");
    double value = NAN;
    for (auto it = re.globalMatch(output); it.hasNext();)
        value = it.next().captured(1).toDouble();
    return value;
}

void writeSection(const QString& path, const QString& name, const QVector<QPointF>& loop)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(name.toLatin1() + "\n");
    for (const QPointF& p : loop)
        file.write(QString("%1 %2\n").arg(p.x(), 0, 'f', 10).arg(p.y(), 0, 'f', 10).toLatin1());
}

} // namespace

void TestGeometryXfoil::initTestCase()
{
    m_xfoil = QStandardPaths::findExecutable("xfoil");
    if (m_xfoil.isEmpty())
        QSKIP("xfoil is not installed");
    QVERIFY(m_dir.isValid());
}

// Runs XFoil in the work folder without a display, plotting off, and returns what it printed.
QString TestGeometryXfoil::runXfoil(const QString& commands)
{
    return xfoilTyped(m_xfoil, QStringLiteral(XFOIL_FPE_OFF), m_dir.path(), commands);
}

// The section an operation starts from, in its chord frame so that both programs work in the same
// one: NACA 2412 as XFoil generates it, the others from their files.
QVector<QPointF> TestGeometryXfoil::input(const QString& name)
{
    if (name.startsWith("NACA ")) {
        QFile::remove(m_dir.filePath("naca.dat"));
        runXfoil(name + "\nPSAV naca.dat\n");
        return normalised(SectionSamples::readPoints(m_dir.filePath("naca.dat")));
    }
    return normalised(SectionSamples::section(name));
}

void TestGeometryXfoil::operations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QList<double>>("arguments");
    for (const char* name : {"NACA 2412", "rg15", "s1223", "clarky"}) {
        // Thickness and camber as shares of the section's own.
        QTest::addRow("%s thickness", name) << name << Operation::Thickness << QList<double>{0.8};
        QTest::addRow("%s camber", name) << name << Operation::Camber << QList<double>{1.5};
        QTest::addRow("%s symmetric", name) << name << Operation::Symmetric << QList<double>{};
        QTest::addRow("%s gap", name) << name << Operation::Gap << QList<double>{0.005, 0.8};
        QTest::addRow("%s flap down", name) << name << Operation::Flap << QList<double>{0.75, 0.5, 5};
        QTest::addRow("%s flap up", name) << name << Operation::Flap << QList<double>{0.7, 0.3, -8};
        QTest::addRow("%s repanel", name) << name << Operation::Repanel << QList<double>{160};
    }
}

void TestGeometryXfoil::operations()
{
    QFETCH(QString, name);
    QFETCH(Operation, operation);
    QFETCH(QList<double>, arguments);
    const QVector<QPointF> in = input(name);
    QVERIFY(in.size() >= MinimumPoints);
    writeSection(m_dir.filePath("in.dat"), name, in);
    QFile::remove(m_dir.filePath("out.dat"));
    const Measures before = measure(in);
    const QString load = "LOAD in.dat\n";
    const QString apply = "X\n\nPSAV out.dat\n";
    QString output;
    QVector<QPointF> ours;
    switch (operation) {
    case Operation::Thickness:
    case Operation::Camber: {
        // XFoil's TSET scales by the value asked for over its own estimate of the largest value
        // (interpolated, from the leftmost point), which can differ from the one it then prints
        // by 0.05 point (Clark Y's camber); ours is asked for the same scaling.
        const bool thickness = operation == Operation::Thickness;
        const double own = thickness ? before.thickness : before.camber;
        const double asked = std::round(arguments[0] * own * 1e4) / 1e4;
        const QString tset =
            thickness ? QString("TSET %1 999\n").arg(asked) : QString("TSET 999 %1\n").arg(asked);
        output = runXfoil(load + "GDES\n" + tset + apply);
        const double estimate = printed(output, thickness ? "Max thickness" : "Max camber", 4);
        QVERIFY2(estimate > 0, qPrintable(output));
        const double percent = 100 * own * asked / estimate;
        ours = thickness ? setThickness(in, percent) : setCamber(in, percent);
        break;
    }
    case Operation::Symmetric:
        output = runXfoil(load + "GDES\nTSET 999 0\n" + apply);
        ours = setCamber(in, 0);
        break;
    case Operation::Gap:
        output = runXfoil(load + QString("GDES\nTGAP %1 %2\n").arg(arguments[0]).arg(arguments[1]) + apply);
        ours = trailingEdgeGap(in, arguments[0] * 100, arguments[1]);
        break;
    case Operation::Flap:
        output = runXfoil(
            load +
            QString("GDES\nFLAP\n%1\n999\n%2\n%3\n").arg(arguments[0]).arg(arguments[1]).arg(arguments[2]) +
            apply);
        ours = flap(in, arguments[0], arguments[1], arguments[2]);
        break;
    case Operation::Repanel:
        // PANE reports nothing: its nodes are saved and loaded back to be measured.
        output = runXfoil(load + "PANE\nPSAV out.dat\nLOAD out.dat\npanelled\n");
        ours = repanel(in, int(arguments[0]));
        break;
    }
    const double thickness = printed(output, "Max thickness"), camber = printed(output, "Max camber");
    QVERIFY2(!std::isnan(thickness) && !std::isnan(camber), qPrintable(output));
    // XFoil prints lengths, not shares of the chord; a flap changes the chord.
    const Measures m = measure(ours);
    QVERIFY2(qAbs(m.thickness * m.chord - thickness) < OperationTolerance,
             qPrintable(QString("%1 / XFoil %2").arg(m.thickness * m.chord).arg(thickness)));
    QVERIFY2(qAbs(m.camber * m.chord - camber) < OperationTolerance,
             qPrintable(QString("%1 / XFoil %2").arg(m.camber * m.chord).arg(camber)));
    if (operation == Operation::Flap) {
        const QVector<QPointF> theirs = SectionSamples::readPoints(m_dir.filePath("out.dat"));
        QVERIFY(!theirs.isEmpty());
        QVERIFY(SectionSamples::largestShift({ours.first()}, {theirs.first()}) < 0.001);
        QVERIFY(SectionSamples::largestShift({ours.last()}, {theirs.last()}) < 0.001);
    }
}

void TestGeometryXfoil::measures_data()
{
    QTest::addColumn<QString>("file");
    const QDir folder(SectionSamples::dataFolder() + "/selig");
    const QStringList files = folder.entryList({"*.dat"}, QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 40);
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << folder.filePath(file);
}

void TestGeometryXfoil::measures()
{
    QFETCH(QString, file);
    const QVector<QPointF> points = SectionSamples::readPoints(file);
    const Measures m = measure(points);
    const QString copy = m_dir.filePath("file.dat");
    QFile::remove(copy);
    QVERIFY(QFile::copy(file, copy));
    // A file without a name line makes XFoil ask for one; after a named file the extra line is an
    // unknown command, which XFoil ignores.
    QString output = runXfoil("LOAD file.dat\nnoname\n");
    if (std::isnan(printed(output, "Max thickness"))) {
        // XFoil's reader refuses tabs, carriage returns and headers of several lines: it gets the
        // same numbers written plainly.
        writeSection(copy, "plain", points);
        output = runXfoil("LOAD file.dat\n");
    }
    const double thickness = printed(output, "Max thickness"), camber = printed(output, "Max camber");
    if (std::isnan(thickness))
        QSKIP("XFoil refuses this file");
    QVERIFY2(qAbs(m.thickness * m.chord - thickness) < FileTolerance * m.chord,
             qPrintable(QString("%1 / XFoil %2").arg(m.thickness * m.chord).arg(thickness)));
    QVERIFY2(qAbs(m.camber * m.chord - camber) < FileTolerance * m.chord,
             qPrintable(QString("%1 / XFoil %2").arg(m.camber * m.chord).arg(camber)));
}

QTEST_GUILESS_MAIN(TestGeometryXfoil)
#include "tst_geometryxfoil.moc"
