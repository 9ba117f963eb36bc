// XFoil's CPU time for one section's polar (Re 200 000, Ncrit 9, -6° to 16° by 0.5°): the run
// the program makes (angle by angle, failed angles tried again, a new XFoil after one that
// loops) against the floor, one plain XFoil sequence of the same angles (ASEQ up from 0, INIT,
// ASEQ down), which is XFoil's own work and nothing more. The sections: easy ones and ones XFoil
// finds hard (angles that fail at the start of a sweep, near the stall, or loop).
//
// The time reported is the CPU time of the XFoil children (user and system), in seconds per
// section; the counter "angles" is how many of the 45 angles converged.

#include "XfoilRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

const char* const Sections[] = {"naca2412", "clarky", "e387", "sd7037", "rg15",
                                "e403",     "n6h15",  "fx73cl1152", "naca671215"};

QString path(int section)
{
    return QStringLiteral(PROFILS_BENCH_AIRFOILS "/%1.dat").arg(QLatin1String(Sections[section]));
}

QVector<QPointF> points(int section)
{
    QFile f(path(section));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path(section)));
    QVector<QPointF> out;
    for (const QByteArray& line : f.readAll().split('\n').mid(1)) {
        const QList<QByteArray> v = line.simplified().split(' ');
        bool x = false, y = false;
        if (v.size() == 2 && (v[0].toDouble(&x), v[1].toDouble(&y), x && y))
            out.append({v[0].toDouble(), v[1].toDouble()});
    }
    return out;
}

double childrenCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void programRun(benchmark::State& state)
{
    const int section = int(state.range(0));
    const QVector<QPointF> pts = points(section);
    const XfoilConditions conditions;
    qsizetype angles = 0;
    for (auto _ : state) {
        const double before = childrenCpuSeconds();
        const XfoilResult r = XfoilRun::compute(QLatin1String(Sections[section]), pts, conditions);
        state.SetIterationTime(childrenCpuSeconds() - before);
        angles = r.polar.points.size();
    }
    state.SetLabel(Sections[section]);
    state.counters["angles"] = double(angles);
}

void plainSequence(benchmark::State& state)
{
    const int section = int(state.range(0));
    const XfoilConditions c;
    const QByteArray script = QStringLiteral("PLOP\nG F\n\nLOAD s.dat\nPANE\nOPER\nVISC %1\nVPAR\nN %2\n\nITER %3\n"
                                             "PACC\ns.pol\n\nASEQ 0 %4 %5\nINIT\nASEQ %6 %7 %8\nPACC\n\nQUIT\n")
                                  .arg(c.reynolds)
                                  .arg(c.ncrit)
                                  .arg(c.iterations)
                                  .arg(c.alphaTo)
                                  .arg(c.alphaStep)
                                  .arg(-c.alphaStep)
                                  .arg(c.alphaFrom)
                                  .arg(-c.alphaStep)
                                  .toLatin1();
    qsizetype angles = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        QFile::copy(path(section), dir.filePath(QStringLiteral("s.dat")));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("LD_PRELOAD"), XfoilSettings::defaultPreloadPath());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.setStandardOutputFile(QProcess::nullDevice());
        const double before = childrenCpuSeconds();
        p.start(QStringLiteral("xfoil"), {});
        p.write(script);
        p.closeWriteChannel();
        p.waitForFinished(300000);
        state.SetIterationTime(childrenCpuSeconds() - before);
        QFile polar(dir.filePath(QStringLiteral("s.pol")));
        angles = polar.open(QIODevice::ReadOnly) ? polar.readAll().count('\n') - 12 : 0;
    }
    state.SetLabel(Sections[section]);
    state.counters["angles"] = double(angles);
}

void sections(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < int(std::size(Sections)); ++i)
        b->Arg(i);
    b->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
}

BENCHMARK(plainSequence)->Apply(sections);
BENCHMARK(programRun)->Apply(sections);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("xfoil")).isEmpty()) {
        fprintf(stderr, "xfoil is not installed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
