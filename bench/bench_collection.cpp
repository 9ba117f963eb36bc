// How the program's answers grow with the collection: opening it to the first drawn profile,
// the name list, storing one imported profile, each ranking of the search window, and the
// redraw of one profile next to a bare read-and-draw of the same points; the rankings again at a
// working Reynolds number between the polars every profile has at 100 000 and 200 000.
//
// The collections (n profiles of 200 points) are written once into the build folder
// (bench-collections/N/) and reused by later runs. 2,000 and 20,000 profiles are measured by
// default; PROFILS_BENCH_SIZES=2000,20000,200000 adds the large one (written on first use:
// a few minutes, 3.5 GB).
//
//   bench_collection --start-only DIR   starts the program on DIR/Profils.mdb as main() does,
//                                       prints the time to the window shown with its first
//                                       profile drawn, and quits: run under /usr/bin/time -v
//                                       for the memory after start-up.

#include "CurrentProfile.h"
#include "DataSource.h"
#include "Database.h"
#include "ProfileStore.h"
#include "PolarStore.h"
#include "Profils.h"
#include "SEEK_FOIL.h"
#include "Schema.h"
#include "SilentDialogs.h"
#include "Statements.h"
#include "WorkingReynolds.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cmath>
#include <cstdio>
#include <memory>

#ifndef PROFILS_BENCH_DATA
#define PROFILS_BENCH_DATA "bench-collections"
#endif

namespace {

constexpr int PointsPerProfile = 200;

QString profileName(int i)
{
    return QStringLiteral("PROFIL %1").arg(i, 6, 10, QLatin1Char('0'));
}

QVector<QPointF> outline(double thickness)
{
    QVector<QPointF> points;
    for (int i = 0; i < PointsPerProfile; ++i) {
        const double t = 2 * M_PI * i / (PointsPerProfile - 1);
        points.append({(1 + std::cos(t)) / 2, thickness / 2 * std::sin(t)});
    }
    return points;
}

void exec(sqlite3* h, const char* sql)
{
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(h));
}

// Written straight through SQLite: the program's schema, then the rows in one transaction,
// characteristics spread so that every ranking has its rows.
void generate(const QString& path, int profiles)
{
    QElapsedTimer clock;
    clock.start();
    Schema::buildFile(path);
    Database::close(path);
    sqlite3* h = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &h) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    exec(h, "PRAGMA journal_mode = OFF");
    exec(h, "PRAGMA synchronous = OFF");
    exec(h, "PRAGMA cache_size = -400000");
    exec(h, "BEGIN");
    sqlite3_stmt* point = nullptr;
    sqlite3_stmt* type = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO PROFILES (Nom, X, Y, NomPlie) VALUES (?, ?, ?, ?)", -1, &point, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO TYPE_PROFILS (Nom, Epaisseur, Courbure, alpha, Cm0, Czmax, Cz_a_fmax, "
                       "Cx_a_fmax, Cxmin, Cz_a_Cxmin, Fmax, Commentaire, NomPlie) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'bench', ?)",
                       -1, &type, nullptr);
    for (int p = 0; p < profiles; ++p) {
        const QByteArray name = profileName(p).toUtf8();
        const QByteArray folded = Database::foldName(profileName(p)).toUtf8();
        const double r = std::fmod(p * 0.6180339887, 1.0);
        const QVector<QPointF> points = outline(0.06 + 0.1 * r);
        for (const QPointF& pt : points) {
            sqlite3_bind_text(point, 1, name.constData(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_double(point, 2, pt.x());
            sqlite3_bind_double(point, 3, pt.y());
            sqlite3_bind_text(point, 4, folded.constData(), int(folded.size()), SQLITE_STATIC);
            if (sqlite3_step(point) != SQLITE_DONE)
                qFatal("insert: %s", sqlite3_errmsg(h));
            sqlite3_reset(point);
        }
        sqlite3_bind_text(type, 1, name.constData(), int(name.size()), SQLITE_STATIC);
        const double values[] = {6 + 10 * r, 2 * r, 8 * r, -0.1 * r, 1 + r, 0.8 + r, 60 + 40 * r, 50 + 50 * r, 0.5 * r, 50 + 50 * r};
        for (int i = 0; i < 10; ++i)
            sqlite3_bind_double(type, 2 + i, values[i]);
        sqlite3_bind_text(type, 12, folded.constData(), int(folded.size()), SQLITE_STATIC);
        if (sqlite3_step(type) != SQLITE_DONE)
            qFatal("insert: %s", sqlite3_errmsg(h));
        sqlite3_reset(type);
    }
    sqlite3_finalize(point);
    sqlite3_finalize(type);
    exec(h, "COMMIT");
    sqlite3_close(h);
    std::fprintf(stderr, "wrote %d profiles into %s in %.1f s\n", profiles, qPrintable(path),
                 clock.elapsed() / 1000.0);
}

// Two polars a profile, at 100 000 and 200 000, their characteristics spread as those of
// TYPE_PROFILS, each with its 45 angles from -6° to 16° by 0.5° as the shipped polars have them: a
// lift slope of 0.1 a degree to a stall at 12°, a drag bucket round 4°. One profile in ten has an
// angle that did not converge beside its best glide at 100 000, so that doubtful values are there
// to be counted.
void addPolars(const QString& path, int profiles)
{
    {
        const QSqlDatabase db = Database::open(path);
        QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
        PolarStore::createTables(db);
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM POLAIRE_POINTS"));
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM POLAIRES"));
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    }
    Database::close(path);
    sqlite3* h = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &h) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    exec(h, "PRAGMA journal_mode = OFF");
    exec(h, "PRAGMA synchronous = OFF");
    exec(h, "BEGIN");
    sqlite3_stmt* polar = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO POLAIRES (Nom, NomPlie, Reynolds, Ncrit, Mach, alpha, Cm0, Czmax, Cz_a_fmax, "
                       "Cx_a_fmax, Cxmin, Cz_a_Cxmin, Fmax, AlphaDebut, AlphaFin, AlphaPas, PointsConverges, "
                       "PointsDemandes, Douteuses, Courbe) VALUES (?, ?, ?, 9, 0, ?, ?, ?, ?, ?, ?, ?, ?, -6, 16, 0.5, ?, 45, ?, ?)",
                       -1, &polar, nullptr);
    sqlite3_stmt* point = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO POLAIRE_POINTS (Polaire, alpha, Cz, Cx, Cdp, Cm, XtrHaut, XtrBas) "
                       "VALUES (?, ?, ?, ?, ?, -0.05, 0.5, 0.9)",
                       -1, &point, nullptr);
    for (int p = 0; p < profiles; ++p) {
        const QByteArray name = profileName(p).toUtf8();
        const QByteArray folded = Database::foldName(profileName(p)).toUtf8();
        const double r = std::fmod(p * 0.6180339887, 1.0);
        for (const double re : {100000.0, 200000.0}) {
            const double k = re == 100000 ? 0.8 : 1.0;
            const bool failed = re == 100000 && p % 10 == 0;
            const double values[] = {-2 * r, -0.1 * r, k * (1 + r), k * (0.8 + r), (60 + 40 * r) / k,
                                     (50 + 50 * r) / k, 0.5 * r, k * (50 + 50 * r)};
            sqlite3_bind_text(polar, 1, name.constData(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_text(polar, 2, folded.constData(), int(folded.size()), SQLITE_STATIC);
            sqlite3_bind_double(polar, 3, re);
            for (int i = 0; i < 8; ++i)
                sqlite3_bind_double(polar, 4 + i, values[i]);
            const double least = (0.008 + 0.004 * r) / k;
            QList<PolarStore::Point> points;
            for (int i = 0; i < 45; ++i) {
                const double a = -6 + 0.5 * i;
                if (failed && a == 5.5)
                    continue;
                const double cz = a <= 12 ? (0.1 * a + 0.3) * (0.9 + 0.2 * r) : (1.5 - 0.08 * (a - 12)) * k;
                const double cx = a <= 12 ? least + 0.0003 * (a - 4) * (a - 4) : 0.1 + 0.02 * (a - 12);
                points.append({a, cz, cx, cx / 2, -0.05, 0.5, 0.9});
            }
            // The curve as the program keeps it beside the points.
            const QByteArray curve = PolarStore::packedCurve(points);
            sqlite3_bind_int(polar, 12, failed ? 44 : 45);
            sqlite3_bind_int(polar, 13, failed ? 2 : 0);
            sqlite3_bind_blob(polar, 14, curve.constData(), int(curve.size()), SQLITE_STATIC);
            if (sqlite3_step(polar) != SQLITE_DONE)
                qFatal("insert: %s", sqlite3_errmsg(h));
            sqlite3_reset(polar);
            const qint64 id = sqlite3_last_insert_rowid(h);
            for (const PolarStore::Point& p : points) {
                sqlite3_bind_int64(point, 1, id);
                sqlite3_bind_double(point, 2, p.alpha);
                sqlite3_bind_double(point, 3, p.cz);
                sqlite3_bind_double(point, 4, p.cx);
                sqlite3_bind_double(point, 5, p.cdp);
                if (sqlite3_step(point) != SQLITE_DONE)
                    qFatal("insert: %s", sqlite3_errmsg(h));
                sqlite3_reset(point);
            }
        }
    }
    sqlite3_finalize(point);
    sqlite3_finalize(polar);
    exec(h, "COMMIT");
    sqlite3_close(h);
}

// The folder of the collection of n profiles, written on first use.
QString collection(int profiles)
{
    const QString dir = QDir(QStringLiteral(PROFILS_BENCH_DATA)).absoluteFilePath(QString::number(profiles));
    const QString path = QDir(dir).filePath(QLatin1String(Schema::FileName));
    const QString done = QDir(dir).filePath(QStringLiteral("complete"));
    if (!QFileInfo::exists(done)) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        generate(path, profiles);
        QFile mark(done);
        mark.open(QIODevice::WriteOnly);
    }
    // Collections written before the polars (or before their points) get them once.
    const QString polars = QDir(dir).filePath(QStringLiteral("polar-curves"));
    if (!QFileInfo::exists(polars)) {
        addPolars(path, profiles);
        QFile mark(polars);
        mark.open(QIODevice::WriteOnly);
    }
    return dir;
}

// The program's working folder is the collection's, as when it is started there.
class InCollection
{
public:
    explicit InCollection(int profiles) : m_previous(QDir::currentPath()), m_dir(collection(profiles))
    {
        QDir::setCurrent(m_dir);
    }
    ~InCollection()
    {
        Database::close(path());
        QDir::setCurrent(m_previous);
    }
    QString path() const { return QDir(m_dir).filePath(QLatin1String(Schema::FileName)); }

private:
    QString m_previous;
    QString m_dir;
};

// As main() starts the program: built, loaded, shown; done when the first profile is drawn
// and painted.
bool startWindow(Profils& window)
{
    bool drawn = false;
    QEventLoop loop;
    QObject::connect(&window, &Profils::profileDrawn, &loop, [&] {
        drawn = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    window.Form_Load();
    window.show();
    if (!drawn)
        loop.exec();
    QCoreApplication::processEvents();
    return drawn;
}

void BM_OpenToFirstProfile(benchmark::State& state)
{
    InCollection c(int(state.range(0)));
    SilentDialogs dialogs;
    for (auto _ : state) {
        Database::close(c.path());
        Profils window(dialogs);
        if (!startWindow(window)) {
            state.SkipWithError("no profile was drawn");
            break;
        }
    }
}

// The main window's list of names, read afresh into a new list.
void BM_NameList(benchmark::State& state)
{
    InCollection c(int(state.range(0)));
    SilentDialogs dialogs;
    Profils window(dialogs);
    startWindow(window);
    auto* names = window.findChild<DataSource*>(QStringLiteral("Data_Temp"));
    auto* box = window.findChild<QComboBox*>(QStringLiteral("DBCombo1"));
    for (auto _ : state) {
        names->setRecordSource(Statements::profileNames());
        names->refresh();
        benchmark::DoNotOptimize(box->count());
    }
    state.counters["names"] = box->count();
}

// One imported file stored under a free name; the profile is taken out again between runs.
void BM_StoreImported(benchmark::State& state)
{
    InCollection c(int(state.range(0)));
    QSqlDatabase db = Database::open(c.path());
    ProfileStore::NewProfile profile;
    profile.name = QStringLiteral("Importé 1");
    profile.points = outline(0.09);
    profile.epaisseur = 9;
    profile.courbure = 0;
    profile.commentaire = QStringLiteral("bench");
    for (auto _ : state) {
        const ProfileStore::Stored stored = ProfileStore::store(db, profile, ProfileStore::IfTaken::FreeName);
        state.PauseTiming();
        ProfileStore::remove(db, stored.name);
        state.ResumeTiming();
    }
}

// One ranking of the search window, as a click on its option runs it.
void BM_Search(benchmark::State& state)
{
    InCollection c(int(state.range(0)));
    const auto option = qint16(state.range(1));
    SilentDialogs dialogs;
    SEEK_FOIL window(dialogs);
    window.Form_Load();
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.SearchProfiles(option);
        QCoreApplication::processEvents(); // the grid painted
    }
}

// The same ranking at a working Reynolds number of 141 421, between the polars at 100 000 and
// 200 000: the characteristics there drawn from the polars, then ranked.
void BM_SearchAtReynolds(benchmark::State& state)
{
    InCollection c(int(state.range(0)));
    const auto option = qint16(state.range(1));
    WorkingReynolds::setReynolds(Database::open(c.path()), 141421);
    SilentDialogs dialogs;
    {
        SEEK_FOIL window(dialogs);
        window.Form_Load();
        window.show();
        QCoreApplication::processEvents();
        for (auto _ : state) {
            window.SearchProfiles(option);
            QCoreApplication::processEvents(); // the grid painted
        }
    }
    WorkingReynolds::setReynolds(Database::open(c.path()), WorkingReynolds::FiguresReynolds);
}

// The first ranking after the working Reynolds number changed: the characteristics there drawn
// again from the polars of every profile, their indexes made, then ranked. Each round moves the
// number by one, so that each fills the table anew.
void BM_FirstSearchAtReynolds(benchmark::State& state)
{
    InCollection c(int(state.range(0)));
    const auto option = qint16(state.range(1));
    SilentDialogs dialogs;
    double reynolds = 141421;
    {
        SEEK_FOIL window(dialogs);
        window.Form_Load();
        window.show();
        QCoreApplication::processEvents();
        for (auto _ : state) {
            state.PauseTiming();
            WorkingReynolds::setReynolds(Database::open(c.path()), ++reynolds);
            state.ResumeTiming();
            window.SearchProfiles(option);
            QCoreApplication::processEvents(); // the grid painted
        }
    }
    WorkingReynolds::setReynolds(Database::open(c.path()), WorkingReynolds::FiguresReynolds);
}

// The first ranking after the wing loading changed: every profile's polars read along the flight,
// each point at its own Reynolds number, then ranked. Each round moves the loading a little.
void BM_FirstSearchAtWingLoading(benchmark::State& state)
{
    InCollection c(int(state.range(0)));
    const auto option = qint16(state.range(1));
    SilentDialogs dialogs;
    WorkingReynolds::Conditions conditions;
    conditions.loading = 35;
    conditions.chordMm = 220;
    {
        SEEK_FOIL window(dialogs);
        window.Form_Load();
        window.show();
        QCoreApplication::processEvents();
        for (auto _ : state) {
            state.PauseTiming();
            conditions.loading += 0.1;
            WorkingReynolds::setConditions(Database::open(c.path()), conditions);
            state.ResumeTiming();
            window.SearchProfiles(option);
            QCoreApplication::processEvents(); // the grid painted
        }
    }
    WorkingReynolds::setConditions(Database::open(c.path()), WorkingReynolds::Conditions{});
}

// One redraw of the current profile in the main window.
void BM_Redraw(benchmark::State& state)
{
    const int profiles = int(state.range(0));
    InCollection c(profiles);
    SilentDialogs dialogs;
    Profils window(dialogs);
    startWindow(window);
    window.findChild<QComboBox*>(QStringLiteral("DBCombo1"))->setEditText(profileName(profiles - 10));
    window.currentProfile().load();
    window.currentProfile().draw();
    for (auto _ : state)
        window.currentProfile().draw();
    // The plot's size in pixels, to set against the baseline's image.
    const QSize plot = window.findChild<QWidget*>(QStringLiteral("Frame1"))->size();
    state.counters["plot_w"] = plot.width();
    state.counters["plot_h"] = plot.height();
}

// The least a redraw can do: an indexed read of the profile's 200 points and one polyline on an
// image of the plot's size.
void BM_RedrawBaseline(benchmark::State& state)
{
    const int profiles = int(state.range(0));
    InCollection c(profiles);
    QSqlDatabase db = Database::open(c.path());
    sqlite3* h = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(h, "SELECT X, Y FROM PROFILES WHERE NomPlie = ? ORDER BY cpteur", -1, &read, nullptr);
    const QByteArray folded = Database::foldName(profileName(profiles - 10)).toUtf8();
    QImage image(457, 209, QImage::Format_RGB32);
    QVector<QPointF> points;
    points.reserve(PointsPerProfile);
    for (auto _ : state) {
        points.clear();
        sqlite3_bind_text(read, 1, folded.constData(), int(folded.size()), SQLITE_STATIC);
        while (sqlite3_step(read) == SQLITE_ROW)
            points.append({457 * sqlite3_column_double(read, 0), 104.5 - 1000 * sqlite3_column_double(read, 1)});
        sqlite3_reset(read);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::darkGreen);
        painter.drawPolyline(points.constData(), int(points.size()));
    }
    sqlite3_finalize(read);
    state.counters["points"] = double(points.size());
}

QList<int> sizes()
{
    QList<int> out;
    const QString given = qEnvironmentVariable("PROFILS_BENCH_SIZES", QStringLiteral("2000,20000"));
    for (const QString& s : given.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.append(s.toInt());
    return out;
}

void registerAll()
{
    for (const int n : sizes()) {
        benchmark::RegisterBenchmark("BM_OpenToFirstProfile", BM_OpenToFirstProfile)
            ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
        benchmark::RegisterBenchmark("BM_NameList", BM_NameList)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_StoreImported", BM_StoreImported)
            ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
        for (int option = 0; option < 6; ++option)
            benchmark::RegisterBenchmark("BM_Search", BM_Search)
                ->Args({n, option})->ArgNames({"profiles", "option"})->Unit(benchmark::kMillisecond)->UseRealTime();
        for (int option = 2; option < 6; option += 3)
            benchmark::RegisterBenchmark("BM_SearchAtReynolds", BM_SearchAtReynolds)
                ->Args({n, option})->ArgNames({"profiles", "option"})->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_FirstSearchAtReynolds", BM_FirstSearchAtReynolds)
            ->Args({n, 2})->ArgNames({"profiles", "option"})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_FirstSearchAtWingLoading", BM_FirstSearchAtWingLoading)
            ->Args({n, 3})->ArgNames({"profiles", "option"})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_Redraw", BM_Redraw)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_RedrawBaseline", BM_RedrawBaseline)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
}

// The program's start as main() runs it, timed to the first profile drawn and painted.
int startOnly(const QString& dir)
{
    QElapsedTimer clock;
    clock.start();
    QDir::setCurrent(dir);
    SilentDialogs dialogs;
    Profils window(dialogs);
    const bool drawn = startWindow(window);
    std::printf("%s: window shown with its first profile in %.3f s%s\n", qPrintable(dir), clock.elapsed() / 1000.0,
                drawn ? "" : " (no profile drawn)");
    return drawn ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--start-only") == 0) {
        QElapsedTimer clock;
        clock.start();
        QApplication app(argc, argv);
        const QString dir = QString::fromLocal8Bit(argv[2]);
        const int rc = startOnly(dir);
        std::printf("from the process's start: %.3f s\n", clock.elapsed() / 1000.0);
        return rc;
    }
    if (argc == 3 && qstrcmp(argv[1], "--generate") == 0) {
        QApplication app(argc, argv);
        std::printf("%s\n", qPrintable(collection(QString::fromLocal8Bit(argv[2]).toInt())));
        return 0;
    }
    QApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
