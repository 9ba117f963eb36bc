// How long the program takes from its start to the first profile drawn in its window, on the
// collection a new user gets: the computed sections alone, and with the sections shipped in data/.
// Each start opens the collection afresh (its checks, the name list, the first profile's points).

#include "Database.h"
#include "Profils.h"
#include "Schema.h"
#include "ShippedSections.h"
#include "SilentDialogs.h"
#include "StarterCollection.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// A new user's collection, made once for each kind.
struct Collection
{
    QTemporaryDir dir;
    int profiles = 0;
    explicit Collection(bool shipped)
    {
        const StarterCollection::Written w =
            StarterCollection::write(dir.filePath(QLatin1String(Schema::FileName)),
                                     shipped ? ShippedSections::dataFolder() : QString());
        profiles = w.generated + w.shipped;
    }
    QString path() const { return dir.filePath(QLatin1String(Schema::FileName)); }
};

Collection& collection(bool shipped)
{
    static std::map<bool, std::unique_ptr<Collection>> made;
    auto& c = made[shipped];
    if (!c)
        c = std::make_unique<Collection>(shipped);
    return *c;
}

// As main() starts the program: the window built, loaded and shown; the time ends when the first
// profile is drawn and painted.
void BM_StartToFirstProfile(benchmark::State& state)
{
    const bool shipped = state.range(0) != 0;
    Collection& c = collection(shipped);
    if (shipped && c.profiles < 1000) {
        state.SkipWithError("the shipped sections were not found");
        return;
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(c.dir.path());
    SilentDialogs dialogs;
    QString shown;
    for (auto _ : state) {
        Database::close(c.path());
        {
            Profils window(dialogs);
            bool drawn = false;
            QEventLoop loop;
            QObject::connect(&window, &Profils::profileDrawn, &loop, [&] {
                drawn = true;
                loop.quit();
            });
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            window.Form_Load();
            window.show();
            if (!drawn)
                loop.exec();
            QCoreApplication::processEvents(); // the paint of the drawn profile
            if (!drawn) {
                state.SkipWithError("no profile was drawn");
                break;
            }
            shown = window.findChild<QComboBox*>(QStringLiteral("DBCombo1"))->currentText();
        }
    }
    Database::close(c.path());
    QDir::setCurrent(previous);
    state.counters["profiles"] = c.profiles;
    state.SetLabel(shown.toStdString());
}

} // namespace

BENCHMARK(BM_StartToFirstProfile)->ArgName("shipped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
