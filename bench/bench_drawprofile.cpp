// How long a redraw of one profile takes as the collection grows: the find goes through the
// name index and the walk reads a few rows ahead, so it should not depend on the collection's size.

#include "CurrentProfile.h"
#include "Database.h"
#include "Profils.h"
#include "Schema.h"
#include "SilentDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Every profile gets the same number of points, so this constant is also the "points" counter
// reported for each size.
constexpr int PointsPerProfile = 200;

QString profileName(int i)
{
    // Zero-padded to six digits: profileName(42) gives "PROFIL 000042". The names therefore sort
    // as strings in the same order as their numbers.
    return QStringLiteral("PROFIL %1").arg(i, 6, 10, QLatin1Char('0'));
}

// A collection of n profiles of 200 points each, made once per size.
struct Collection
{
    QTemporaryDir dir;
    explicit Collection(int profiles)
    {
        const QString path = dir.filePath(QLatin1String(Schema::FileName));
        QSqlDatabase db = Schema::createFile(path);
        // One transaction around all the inserts, so the rows are committed together at the end
        // rather than each exec committing on its own.
        db.transaction();
        QSqlQuery points(db), type(db);
        points.prepare("INSERT INTO PROFILES (Nom, X, Y, NomPlie) VALUES (?, ?, ?, ?)");
        type.prepare("INSERT INTO TYPE_PROFILS (Nom, Epaisseur, NomPlie) VALUES (?, 12, ?)");
        for (int p = 0; p < profiles; ++p) {
            const QString name = profileName(p);
            for (int i = 0; i < PointsPerProfile; ++i) {
                // t runs from 0 to 2π over the 200 points, so the first and last points coincide.
                // x = (1 + cos t) / 2 goes from 1 to 0 and back, and y = 0.06 sin t, giving a
                // closed outline of chord 1.
                const double t = 2 * M_PI * i / (PointsPerProfile - 1);
                points.addBindValue(name);
                points.addBindValue((1 + std::cos(t)) / 2);
                points.addBindValue(0.06 * std::sin(t));
                points.addBindValue(Database::foldName(name));
                points.exec();
            }
            type.addBindValue(name);
            type.addBindValue(Database::foldName(name));
            type.exec();
        }
        db.commit();
        // The handle is released so that this constructor holds no copy of the connection when
        // Database::close is called on the path.
        db = QSqlDatabase();
        Database::close(path);
    }
};

Collection& collection(int profiles)
{
    // Keyed by profile count, so each size's file is written once and reused by every run of that
    // size until the program exits.
    static std::map<int, std::unique_ptr<Collection>> made;
    auto& c = made[profiles];
    if (!c)
        c = std::make_unique<Collection>(profiles);
    return *c;
}

void BM_DrawProfile(benchmark::State& state)
{
    const int profiles = int(state.range(0));
    Collection& c = collection(profiles);
    const QString previous = QDir::currentPath();
    // The working folder is switched to the collection's folder for the window's lifetime and
    // restored at the end.
    QDir::setCurrent(c.dir.path());
    SilentDialogs dialogs;
    {
        Profils window(dialogs);
        window.Form_Load();
        // Picks the profile ten before the last one, for example "PROFIL 019990" of 20000, so a
        // find that scanned from the start would show in the time.
        window.findChild<QComboBox*>(QStringLiteral("DBCombo1"))->setEditText(profileName(profiles - 10));
        // Loaded once before the timed loop; only draw() is measured.
        window.currentProfile().load();
        for (auto _ : state)
            window.currentProfile().draw();
    }
    // Closed after the window's scope has ended, so the next size starts without this file's
    // connection.
    Database::close(QDir(c.dir.path()).filePath(QLatin1String(Schema::FileName)));
    QDir::setCurrent(previous);
    state.counters["points"] = PointsPerProfile;
}

} // namespace

BENCHMARK(BM_DrawProfile)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Qt is told to use the offscreen platform unless the caller already chose one, so the window
    // needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
