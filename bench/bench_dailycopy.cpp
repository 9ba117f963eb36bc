// What the daily copy adds to the first change of the day, on the collection a new user gets
// (1,654 profiles with their shipped polars): the same change (one characteristic typed and
// stored) with the day's copy already there, the baseline, and without it, when the change first
// writes the copy beside the collection with VACUUM INTO.
//
// The collection is written once into the build folder (bench-collections/starter/) and reused.
// The settings read are the run's own (XDG_CONFIG_HOME in a temporary folder): the copy is on.

#include "DailyCopy.h"
#include "DataSource.h"
#include "Database.h"
#include "Schema.h"
#include "ShippedFigures.h"
#include "UserCollection.h"
#include "WriteTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifndef PROFILS_BENCH_DATA
#define PROFILS_BENCH_DATA "bench-collections"
#endif

namespace {

QString collection()
{
    static const QString path = [] {
        const QString folder = QDir(QStringLiteral(PROFILS_BENCH_DATA)).filePath(QStringLiteral("starter"));
        UserCollection::prepare(folder, [](const QSqlDatabase& db, const QString& file) { ShippedFigures::load(db, file); });
        return QDir(folder).filePath(QLatin1String(Schema::FileName));
    }();
    return path;
}

// One characteristic typed and stored, as the main window stores it.
void change(const QSqlDatabase& db, int value)
{
    WriteTransaction t(db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE TYPE_PROFILS SET Commentaire = ? WHERE NomPlie = 'naca 2412'"));
    q.addBindValue(QStringLiteral("essai %1").arg(value));
    if (!q.exec())
        qFatal("change refused");
    q.finish();
    t.commit();
}

void BM_ChangeWithTheDaysCopyThere(benchmark::State& state)
{
    const QSqlDatabase db = Database::open(collection());
    DailyCopy::beforeChange(db);
    int i = 0;
    for (auto _ : state)
        change(db, ++i);
    state.counters["profiles"] = double(DataSource::profileNames(db).size());
}

void BM_FirstChangeOfTheDay(benchmark::State& state)
{
    const QSqlDatabase db = Database::open(collection());
    const QString copy = DailyCopy::pathFor(collection(), QDate::currentDate());
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
        change(db, ++i);
    }
    if (!QFileInfo::exists(copy))
        state.SkipWithError("no copy was written");
    state.counters["collection_MB"] = double(QFileInfo(collection()).size()) / 1e6;
    state.counters["copy_MB"] = double(QFileInfo(copy).size()) / 1e6;
}

BENCHMARK(BM_ChangeWithTheDaysCopyThere)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstChangeOfTheDay)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
