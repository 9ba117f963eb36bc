// The airfoil reader on inputs far larger than real files: a hundred thousand points, and long
// runs of digits that a number pattern could split in many ways before failing. Both must stay
// linear in the input (the runs of digits once took 9.9 s; now a fraction of a second).

#include "AirfoilFile.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

QString hundredThousandPoints()
{
    QString text = QStringLiteral("MANY\n");
    const int half = 50000;
    for (int k = half; k >= -half; --k) {
        const double x = double(std::abs(k)) / half;
        text += QString::number(x, 'f', 8) + QLatin1Char(' ') +
                QString::number((k < 0 ? 0.1 : -0.1) * x * (1 - x), 'f', 8) + QLatin1Char('\n');
    }
    return text;
}

QString longRunsOfDigits()
{
    return QStringLiteral("DIGITS\n0 0\n") +
           (QString(998, QLatin1Char('1')) + QStringLiteral("x\n")).repeated(8000);
}

void read(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(AirfoilFile::parse(text, QStringLiteral("big.dat")));
        } catch (const AirfoilFile::Error& e) {
            benchmark::DoNotOptimize(e.line());
        }
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_ReadHundredThousandPoints(benchmark::State& state)
{
    read(state, hundredThousandPoints());
}

void BM_ReadLongRunsOfDigits(benchmark::State& state)
{
    read(state, longRunsOfDigits());
}

} // namespace

BENCHMARK(BM_ReadHundredThousandPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongRunsOfDigits)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
