/*
 * Exercises the Analyse menu of the Profils window and the polar window it opens. Fixture puts two
 * NACA profiles in the collection, writes an xfoil program with StandInXfoil into a temporary
 * directory placed first on PATH, and restores PATH when destroyed. run() triggers a menu action,
 * fills the conditions dialog, clicks Calculer and waits until both the run and the dialog are
 * gone. PolarFixture instead stores shaped polars for E387 straight through PolarStore, sets the
 * working conditions, then opens the polar window from IM_POLAIRE, so those tests never start
 * xfoil. Results are read back from the messages recorded by the scripted dialogs, the line edits,
 * the TYPE_PROFILS and POLAIRES tables, the chart series and exported CSV files.
 */
#include "AirfoilGeometry.h"
#include "Analysis.h"
#include "Conversions.h"
#include "MainWindowFixture.h"
#include "PolarStore.h"
#include "PolarWindow.h"
#include "ReynoldsPanel.h"
#include "StandInXfoil.h"
#include "WorkingReynolds.h"

#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <cmath>

namespace {

using Icon = UserDialogs::Icon;

// Two profiles, and a stand-in XFoil first on the PATH while the fixture lives.
struct Fixture : MainWindowFixture
{
    // Holds the written xfoil program. It lives exactly as long as the fixture, and PATH points
    // into it for the same span.
    QTemporaryDir bin;
    // PATH is captured before the constructor changes it. The destructor restores this value, and
    // realXfoilPolarWindow puts it back early to reach an installed xfoil.
    QByteArray path = qgetenv("PATH");

    // standIn is shell text for the written program. The default writes a polar file; tests pass
    // 'exec sleep 30' or 'kill -SEGV $$' to make it hang or crash. betaFields gives BETA typed
    // values, such as Czmax 1.5.
    explicit Fixture(const QVariantMap& betaFields = {},
                     const QByteArray& standIn = StandInXfoil::writesPolar(StandInXfoil::polarText(20)))
    {
        collection.addProfile("ALPHA", AirfoilGeometry::naca("2412", 20), {{"Epaisseur", 12.0}});
        collection.addProfile("BETA", AirfoilGeometry::naca("0012", 20), betaFields);
        collection.enter();
        StandInXfoil::write(bin.path(), standIn);
        // Prepending with ':' as the POSIX separator means the written xfoil is found before any
        // installed one.
        qputenv("PATH", bin.path().toUtf8() + ':' + path);
    }
    ~Fixture() { qputenv("PATH", path); }

    QAction* action(const QString& name)
    {
        // Actions are looked up only under the IM_ANALYSE menu, so the names used must belong to
        // it.
        return control<QMenu>(*window, "IM_ANALYSE")->findChild<QAction*>(name);
    }
    // Null while no conditions dialog is open, which run() and the tests use to tell whether one
    // opened.
    QDialog* dialog() { return qobject_cast<QDialog*>(window->analysisDialog()); }
    // Fills the conditions dialog and runs; true once the run has ended.
    bool run(const QString& menu, const QString& reynolds = {})
    {
        action(menu)->trigger();
        QDialog* d = dialog();
        if (!d)
            return false;
        if (!reynolds.isEmpty()) {
            control<QLineEdit>(*d, "Reynolds")->clear();
            QTest::keyClicks(control<QLineEdit>(*d, "Reynolds"), reynolds);
        }
        QTest::mouseClick(control<QPushButton>(*d, "Calculer"), Qt::LeftButton);
        return QTest::qWaitFor([this] { return !window->analysisRun() && !window->analysisDialog(); }, 20000);
    }
    QVariant stored(const QString& name, const QString& field) const
    {
        // Takes the name first and the field second, the reverse of tst_profils' stored(). The
        // query is text-substituted, so the name must hold no quote.
        return collection.scalar(
            QStringLiteral("SELECT %1 FROM TYPE_PROFILS WHERE Nom = '%2'").arg(field, name));
    }
    // Counts every row in POLAIRES, for all profiles, so a result of 2 over the collection means
    // one polar per profile.
    int polars() const { return collection.scalar(QStringLiteral("SELECT count(*) FROM POLAIRES")).toInt(); }
};

// The stand-in's angles are a degree apart on a sweep by half degrees: each value sits beside an
// angle that did not converge.
const QString AlphaLine = QStringLiteral(
    "ALPHA à Re 200 000 : Czmax 0.824 (incidence voisine non convergée), fmax 36.8 à Cz 0.464 (incidence voisine non "
    "convergée), 10000 Cxmin 90 à Cz 0.2 (incidence voisine non convergée), alpha -1.86°, Cm0 -0.0519 ; "
    "20/45 incidences");

// A polar as XFoil gives a section: lift rising by 0.1 a degree up to the stall at 12°, drag
// near 0.01 until then; scale sets the lift and the drag apart from one Reynolds number to the
// next.
PolarStore::StoredPolar shapedPolar(const QString& name, double reynolds, double scale)
{
    PolarStore::StoredPolar p;
    p.name = name;
    p.reynolds = reynolds;
    p.ncrit = 9;
    p.alphaFrom = -4;
    p.alphaTo = 16;
    p.alphaStep = 1;
    p.iterations = 100;
    p.requestedPoints = 21;
    // One point per whole degree from -4 to 16, which makes the 21 of requestedPoints. Up to 12°
    // cz = scale·(0.3+0.1a), so with scale 1 cz is 0.3 at 0° and 1.5 at 12°. Past 12° it drops by
    // 0.08 a degree, to 1.42 at 13°. cx is (0.009+0.0001a²)/scale up to 12°, which is 0.0234 at
    // 12° with scale 1, then 0.1+0.02(a-12).
    for (int a = -4; a <= 16; ++a) {
        const double cz = a <= 12 ? scale * (0.3 + 0.1 * a) : scale * (1.5 - 0.08 * (a - 12));
        const double cx = a <= 12 ? (0.009 + 0.0001 * a * a) / scale : 0.1 + 0.02 * (a - 12);
        // The first three values are alpha, cz and cx, which polarInterpolated reads back by those
        // names.
        p.points.append({double(a), cz, cx, cx / 2, -0.05 * scale, 0.5, 0.9});
    }
    // Every entry is multiplied or divided by scale, so polars stored at different Reynolds
    // numbers carry different characteristics.
    p.values = {-3.0, -0.05, 1.5 * scale, 1.2 * scale, 100 / scale, 90 / scale, 0.3 * scale, 80 * scale};
    return p;
}

// E387 with stored polars at the given Reynolds numbers, the window open at the working
// conditions set before.
struct PolarFixture : MainWindowFixture
{
    explicit PolarFixture(const QList<double>& reynolds = {100000, 200000})
    {
        collection.addProfile("E387", AirfoilGeometry::naca("4409", 20), {{"Epaisseur", 9.0}});
        // scale is (Re/100000)^0.1: 1 at 100 000 and about 1.072 at 200 000. The stored polars
        // therefore differ, and one made between them differs from both.
        for (double re : reynolds)
            PolarStore::store(collection.db(), shapedPolar("E387", re, std::pow(re / 100000, 0.1)), false);
        collection.enter();
    }
    PolarWindow* open(const WorkingReynolds::Conditions& conditions)
    {
        // The conditions are written before the window is shown, so the polar window opens already
        // following them.
        WorkingReynolds::setConditions(collection.db(), conditions);
        show();
        pick(QStringLiteral("E387"));
        triggerMenu(*window, "IM_POLAIRE");
        // Null if the menu opened no polar window or it is not a PolarWindow; the tests check for
        // that with QVERIFY.
        return qobject_cast<PolarWindow*>(window->polarWindow());
    }
    // Only the Reynolds number is set; every other field keeps the default of Conditions.
    static WorkingReynolds::Conditions at(double reynolds)
    {
        WorkingReynolds::Conditions c;
        c.reynolds = reynolds;
        return c;
    }
    // Exact comparison of doubles works because the stored Reynolds numbers are the same values
    // passed to the constructor. qFatal aborts the test run when none matches, so the empty return
    // after it is never reached.
    PolarStore::StoredPolar stored(double reynolds) const
    {
        for (const PolarStore::StoredPolar& p : PolarStore::polars(collection.db(), QStringLiteral("E387")))
            if (p.reynolds == reynolds)
                return p;
        qFatal("no polar at %g", reynolds);
        return {};
    }
    // The polar WorkingReynolds computes from the conditions stored in the database, used as the
    // reference the window must match. It is empty outside the stored range, as
    // polarOutsideStoredRange checks.
    std::optional<WorkingReynolds::WorkingPolar> expected() const
    {
        return WorkingReynolds::polarAt(collection.db(), QStringLiteral("E387"),
                                        WorkingReynolds::conditions(collection.db()));
    }
};

// The curves of a chart, without the red dots of the characteristics.
QList<QLineSeries*> lines(QWidget& window, const char* chart)
{
    // qobject_cast keeps only QLineSeries and preserves the chart's order, so index 0 is the first
    // line added.
    QList<QLineSeries*> out;
    for (QAbstractSeries* series : control<QChartView>(window, chart)->chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(series))
            out.append(line);
    return out;
}

// Returns the series names in the order given, for comparison with an expected list.
QStringList names(const QList<QLineSeries*>& series)
{
    QStringList out;
    for (const QLineSeries* line : series)
        out.append(line->name());
    return out;
}

} // namespace

class TestProfilsAnalyse : public QObject
{
    Q_OBJECT

private slots:
    void menu();
    void currentProfile();
    void refusedConditions();
    void typedValuesAskedOnce_data();
    void typedValuesAskedOnce();
    void cancelKeepsNothingUnfinished();
    void failureReported();
    void noXfoil();
    void polarWindow();
    void realXfoilPolarWindow();
    void polarInterpolated();
    void polarStoredAtWorkingReynolds();
    void polarOutsideStoredRange();
    void polarAlongFlight();
};

void TestProfilsAnalyse::menu()
{
    Fixture f;
    f.open();
    QMenu* menu = control<QMenu>(f.w(), "IM_ANALYSE");
    QCOMPARE(menu->title(), QStringLiteral("&Analyse"));
    // Separators are skipped; the four action texts must appear in this order, '&' mnemonics
    // included.
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts.append(a->text());
    QCOMPARE(texts, (QStringList{"&Calculer les caractéristiques…", "Calculer pour &toute la collection…",
                                 "&Polaire", "Ajouter les polaires &livrées…"}));
}

// The current profile is computed at the Reynolds number typed; the window keeps going while
// XFoil runs, and the boxes show the new values as soon as they are stored.
void TestProfilsAnalyse::currentProfile()
{
    Fixture f;
    f.open();
    f.pick(QStringLiteral("ALPHA"));
    f.action(QStringLiteral("IM_CALCUL"))->trigger();
    QDialog* d = f.dialog();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Calculer avec XFoil : ALPHA"));
    QCOMPARE(control<QLineEdit>(*d, "Reynolds")->text(), QStringLiteral("200000"));
    QCOMPARE(control<QLineEdit>(*d, "AlphaPas")->text(), QStringLiteral("0.5"));
    // A second run is refused while the dialog is open.
    f.action(QStringLiteral("IM_CALCUL_TOUT"))->trigger();
    QCOMPARE(f.w().analysisDialog(), d);
    // value(0) yields an empty string when no message was recorded, so the comparison fails
    // instead of reading out of range.
    QCOMPARE(f.dialogs.messages().value(0), QStringLiteral("Un calcul est déjà en cours."));
    f.dialogs.shown.clear();
    // Reynolds 150000 does not match the polar the written program produces, so this first run
    // fails and stores nothing. The progress dialog it showed is still checked below.
    control<QLineEdit>(*d, "Reynolds")->setText(QStringLiteral("150000"));
    QTest::mouseClick(control<QPushButton>(*d, "Calculer"), Qt::LeftButton);
    QVERIFY(f.w().analysisRun());
    QVERIFY(QTest::qWaitFor([&f] { return !f.w().analysisRun(); }, 20000));

    // There is a single progress dialog with a total of 1, since only the current profile is
    // computed; its first text is shown before any profile is done.
    QCOMPARE(f.dialogs.progresses.size(), 1);
    QCOMPARE(f.dialogs.progresses[0].title, QStringLiteral("Analyse"));
    QCOMPARE(f.dialogs.progresses[0].cancelText, QStringLiteral("Arrêter"));
    QCOMPARE(f.dialogs.progresses[0].total, 1);
    QCOMPARE(f.dialogs.progresses[0].texts.first(), QStringLiteral("0 profil(s) calculé(s) sur 1"));
    // The stand-in's polar is for Re 200 000: XFoil's polar must match the conditions asked.
    QCOMPARE(f.dialogs.messages(),
             QStringList{QStringLiteral(
                 "0 profil(s) calculé(s) et enregistré(s) sur 1. 1 en échec : rien n'a été "
                 "enregistré pour eux.\n\nProfil « ALPHA » : la polaire écrite par XFoil n'est "
                 "pas pour les conditions demandées. Rien n'a été enregistré.")});
    QCOMPARE(f.polars(), 0);

    // Clearing the recorded dialogs makes the second run's summary the only message. This run
    // keeps the dialog's default Reynolds number and succeeds.
    f.dialogs.shown.clear();
    QVERIFY(f.run(QStringLiteral("IM_CALCUL")));
    QCOMPARE(f.dialogs.messages(),
             QStringList{QStringLiteral("1 profil(s) calculé(s) et enregistré(s) sur 1.\n\n") + AlphaLine});
    QCOMPARE(f.dialogs.shown.first().icon, Icon::Information);
    // Text13 and Text16 take 0.824 and 90 from the computed polar, as in AlphaLine, while Text9
    // keeps Alpha's typed 12 and BETA's Czmax stays null.
    QCOMPARE(control<QLineEdit>(f.w(), "Text13")->text(), QStringLiteral("0.824"));
    QCOMPARE(control<QLineEdit>(f.w(), "Text16")->text(), QStringLiteral("90"));
    QCOMPARE(control<QLineEdit>(f.w(), "Text9")->text(), QStringLiteral("12"));
    QCOMPARE(f.stored("ALPHA", "Czmax").toDouble(), 0.824);
    QVERIFY(f.stored("BETA", "Czmax").isNull());
    QCOMPARE(f.polars(), 1);
}

// Conditions XFoil cannot be given keep the dialog open with the reason; nothing runs.
void TestProfilsAnalyse::refusedConditions()
{
    Fixture f;
    f.open();
    f.action(QStringLiteral("IM_CALCUL"))->trigger();
    QDialog* d = f.dialog();
    // A step of 0 is refused. The dialog stays visible, and the reason appears in its Erreur label
    // instead of a message box.
    control<QLineEdit>(*d, "AlphaPas")->setText(QStringLiteral("0"));
    QTest::mouseClick(control<QPushButton>(*d, "Calculer"), Qt::LeftButton);
    QVERIFY(d->isVisible());
    QCOMPARE(control<QLabel>(*d, "Erreur")->text(),
             QStringLiteral("Conditions refusées : la plage d'incidences ou son pas n'est pas utilisable."));
    // A second refusal replaces the label text rather than adding to it.
    control<QLineEdit>(*d, "Reynolds")->setText(QStringLiteral("deux cent mille"));
    QTest::mouseClick(control<QPushButton>(*d, "Calculer"), Qt::LeftButton);
    QCOMPARE(control<QLabel>(*d, "Erreur")->text(),
             QStringLiteral("« deux cent mille » n'est pas un nombre : le nombre de Reynolds est refusé."));
    // Cancelling closes the dialog without starting a run, a progress dialog or a stored polar.
    QTest::mouseClick(control<QPushButton>(*d, "Annuler"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&f] { return !f.w().analysisDialog(); }));
    QVERIFY(!f.w().analysisRun());
    QVERIFY(f.dialogs.progresses.isEmpty());
    QCOMPARE(f.polars(), 0);
}

// Over the collection, a profile's typed Czmax is asked about once, with buttons that say what
// they do.
void TestProfilsAnalyse::typedValuesAskedOnce_data()
{
    // answer is the index of the button chosen among the three proposed, in the order listed: 0
    // replaces, 1 keeps, 2 cancels. Replacing gives BETA the computed 0.824; keeping leaves its
    // 1.5 while both polars are still stored; cancelling stores nothing.
    QTest::addColumn<int>("answer");
    QTest::addColumn<double>("betaCzmax");
    QTest::addColumn<int>("polars");

    QTest::newRow("replace") << 0 << 0.824 << 2;
    QTest::newRow("keep") << 1 << 1.5 << 2;
    QTest::newRow("cancel the run") << 2 << 1.5 << 0;
}

void TestProfilsAnalyse::typedValuesAskedOnce()
{
    QFETCH(int, answer);
    QFETCH(double, betaCzmax);
    QFETCH(int, polars);
    // Only BETA has a typed Czmax, so one profile out of two is reported.
    Fixture f({{"Czmax", 1.5}});
    f.open();
    // The queued answer is used by the first choice dialog shown.
    f.dialogs.choiceAnswers.enqueue(answer);
    QVERIFY(f.run(QStringLiteral("IM_CALCUL_TOUT")));
    QCOMPARE(f.dialogs.shown.first().kind, QStringLiteral("choice"));
    QCOMPARE(f.dialogs.shown.first().text,
             QStringLiteral("1 profil(s) sur 2 ont des valeurs saisies (BETA).\n"
                            "Remplacer les valeurs déjà saisies par celles du calcul ?"));
    QCOMPARE(f.dialogs.shown.first().proposed,
             QStringLiteral("Remplacer les valeurs saisies|Garder les valeurs saisies|Annuler le calcul"));
    // Only one choice dialog may appear for the whole collection, whatever the answer.
    int choices = 0;
    for (const auto& s : std::as_const(f.dialogs.shown))
        choices += s.kind == QLatin1String("choice") ? 1 : 0;
    QCOMPARE(choices, 1);
    QCOMPARE(f.stored("BETA", "Czmax").toDouble(), betaCzmax);
    QCOMPARE(f.polars(), polars);
    // Only the keep row checks the summary, whose prefix counts the profiles that kept their typed
    // values.
    if (answer == 1)
        QVERIFY2(f.dialogs.messages().last().startsWith(QStringLiteral(
                     "2 profil(s) calculé(s) et enregistré(s) sur 2. 1 garde(nt) les valeurs saisies.")),
                 qPrintable(f.dialogs.messages().last()));
}

// Cancelling kills XFoil at once; nothing of the profiles under way is stored.
void TestProfilsAnalyse::cancelKeepsNothingUnfinished()
{
    // The written program only sleeps, so no polar ever arrives. cancelProgressAt = 0 cancels at
    // the first progress step.
    Fixture f({}, "exec sleep 30\n");
    f.open();
    f.dialogs.cancelProgressAt = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(f.run(QStringLiteral("IM_CALCUL_TOUT")));
    // Ending in under 10 s shows the run did not wait out the 30 s sleep.
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(f.dialogs.messages(),
             QStringList{QStringLiteral("Calcul arrêté : 0 profil(s) calculé(s) et enregistré(s) sur 2.")});
    QCOMPARE(f.dialogs.shown.last().icon, Icon::Warning);
    QCOMPARE(f.polars(), 0);
}

void TestProfilsAnalyse::failureReported()
{
    // The written program sends itself SIGSEGV, signal 11, which the summary must report. Text13
    // stays empty because nothing was stored for BETA.
    Fixture f({}, "kill -SEGV $$\n");
    f.open();
    f.pick(QStringLiteral("BETA"));
    QVERIFY(f.run(QStringLiteral("IM_CALCUL")));
    QCOMPARE(f.dialogs.messages(),
             QStringList{
                 QStringLiteral("0 profil(s) calculé(s) et enregistré(s) sur 1. 1 en échec : rien n'a été "
                                "enregistré pour eux.\n\nProfil « BETA » : XFoil s'est arrêté anormalement "
                                "(signal 11). Rien n'a été enregistré.")});
    QCOMPARE(f.dialogs.shown.last().icon, Icon::Warning);
    QVERIFY(control<QLineEdit>(f.w(), "Text13")->text().isEmpty());
}

void TestProfilsAnalyse::noXfoil()
{
    Fixture f;
    f.open();
    QTemporaryDir empty;
    // PATH now names only an empty directory, so no xfoil can be found; the fixture's destructor
    // restores it. Triggering reports the message without opening a conditions dialog.
    qputenv("PATH", empty.path().toUtf8());
    f.action(QStringLiteral("IM_CALCUL_TOUT"))->trigger();
    QCOMPARE(f.dialogs.messages(),
             QStringList{QStringLiteral("XFoil est introuvable : installez le paquet Debian xfoil.")});
    QVERIFY(!f.w().analysisDialog());
    QCOMPARE(f.polars(), 0);
}

// The polar window draws the current profile's stored polar four ways, its conditions in the
// title, and follows the name list.
void TestProfilsAnalyse::polarWindow()
{
    Fixture f;
    f.show();
    f.pick(QStringLiteral("ALPHA"));
    // A run with the default conditions stores a polar before the window is opened.
    QVERIFY(f.run(QStringLiteral("IM_CALCUL")));
    f.action(QStringLiteral("IM_POLAIRE"))->trigger();
    QWidget* polar = f.w().polarWindow();
    QVERIFY(polar);
    QVERIFY(QTest::qWaitForWindowExposed(polar));
    // latest returns an optional; it is dereferenced directly because the run above succeeded.
    const PolarStore::StoredPolar stored = *PolarStore::latest(f.collection.db(), QStringLiteral("ALPHA"));
    // The date is converted to local time, as the window shows it, so the test does not depend on
    // the time zone.
    const QString conditions =
        QStringLiteral("Re 200 000, Ncrit 9, Mach 0, α -6° à 16° par 0.5°, XFoil 6.99, ") +
        stored.date.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
        QStringLiteral(", 20/45 incidences");
    QCOMPARE(polar->windowTitle(), QStringLiteral("Polaire — ALPHA — ") + conditions);
    // The stand-in's angles are a degree apart on a sweep by half degrees: each value read off
    // the polar sits beside an angle that did not converge, and the window says so.
    QCOMPARE(control<QLabel>(*polar, "Conditions")->text(),
             QStringLiteral("ALPHA : ") + conditions +
                 QStringLiteral("\nCzmax 0.824 (incidence voisine non convergée), fmax 36.8 à Cz 0.464 (incidence "
                                "voisine non convergée), 10000 Cxmin 90 à Cz 0.2 (incidence voisine non convergée), "
                                "alpha -1.86°, Cm0 -0.0519"));
    // Each of the four charts' first series must hold 20 points, the converged count shown as
    // 20/45.
    for (const char* name : {"CzAlpha", "CzCx", "CmAlpha", "FinesseAlpha"}) {
        QChartView* view = control<QChartView>(*polar, name);
        auto* line = qobject_cast<QLineSeries*>(view->chart()->series().first());
        QVERIFY(line);
        QCOMPARE(line->count(), 20);
    }
    auto* czAlpha =
        qobject_cast<QLineSeries*>(control<QChartView>(*polar, "CzAlpha")->chart()->series().first());
    QCOMPARE(czAlpha->at(0), QPointF(stored.points[0].alpha, stored.points[0].cz));
    const QImage shot = polar->grab().toImage();
    // Setting PROFILS_SHOT_DIR saves a screenshot; without it nothing is written.
    if (const QByteArray dir = qgetenv("PROFILS_SHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromUtf8(dir) + QStringLiteral("/polaire.png"));
    // Samples every second pixel in both directions and counts exact matches of this colour; more
    // than 100 are required.
    int blue = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            blue += shot.pixelColor(x, y) == QColor(0, 90, 170) ? 1 : 0;
    QVERIFY2(blue > 100, qPrintable(QString::number(blue)));

    // BETA has no polar. The title loses its conditions, the label explains how to compute one,
    // and the CzCx series remains but is empty.
    f.pick(QStringLiteral("BETA"));
    QCOMPARE(polar->windowTitle(), QStringLiteral("Polaire — BETA"));
    QCOMPARE(
        control<QLabel>(*polar, "Conditions")->text(),
        QStringLiteral("Aucune polaire n'a été calculée pour le profil BETA : menu Analyse, « Calculer les "
                       "caractéristiques… »."));
    QCOMPARE(
        qobject_cast<QLineSeries*>(control<QChartView>(*polar, "CzCx")->chart()->series().first())->count(),
        0);
}

// With the real XFoil, the boxes show what the stored polar gives, and the window draws it.
void TestProfilsAnalyse::realXfoilPolarWindow()
{
    Fixture f;
    // Puts back the original PATH so an installed xfoil is used, and skips when there is none.
    qputenv("PATH", f.path);
    if (!Analysis::xfoilMissing().isEmpty())
        QSKIP("xfoil is not installed");
    f.show();
    f.pick(QStringLiteral("ALPHA"));
    QVERIFY(f.run(QStringLiteral("IM_CALCUL")));
    const std::optional<PolarStore::StoredPolar> stored =
        PolarStore::latest(f.collection.db(), QStringLiteral("ALPHA"));
    // On failure, the recorded messages are printed to explain why no polar was stored.
    QVERIFY2(stored, qPrintable(f.dialogs.messages().join(QLatin1Char('\n'))));
    QVERIFY(stored->points.size() >= 5);
    // The stored Czmax must equal the polar's value exactly, and the boxes must show NumberText of
    // the polar's Czmax and fmax.
    QCOMPARE(f.stored("ALPHA", "Czmax").toDouble(), *stored->values.czmax);
    QCOMPARE(control<QLineEdit>(f.w(), "Text13")->text(), NumberText(*stored->values.czmax));
    QCOMPARE(control<QLineEdit>(f.w(), "Text18")->text(), NumberText(*stored->values.fmax));
    f.action(QStringLiteral("IM_POLAIRE"))->trigger();
    QWidget* polar = f.w().polarWindow();
    QVERIFY(QTest::qWaitForWindowExposed(polar));
    QVERIFY(polar->windowTitle().startsWith(QStringLiteral("Polaire — ALPHA — Re 200 000, Ncrit 9, Mach 0")));
    auto* czCx = qobject_cast<QLineSeries*>(control<QChartView>(*polar, "CzCx")->chart()->series().first());
    QCOMPARE(czCx->count(), stored->points.size());
    if (const QByteArray dir = qgetenv("PROFILS_SHOT_DIR"); !dir.isEmpty())
        polar->grab().save(QString::fromUtf8(dir) + QStringLiteral("/polaire-xfoil.png"));
}

// Between two stored polars the window draws the one made between them, says so above the charts
// and in the legend, and draws the two it was made from when asked.
void TestProfilsAnalyse::polarInterpolated()
{
    PolarFixture f;
    // 141421 lies between the two stored Reynolds numbers, so the window shows a polar made
    // between them.
    PolarWindow* window = f.open(PolarFixture::at(141421));
    QVERIFY(window);
    const std::optional<WorkingReynolds::WorkingPolar> expected = f.expected();
    QVERIFY(expected);
    QCOMPARE(expected->source.kind, WorkingReynolds::Source::Interpolated);
    QCOMPARE(expected->sources.size(), 2);

    // The window holds one polar, with the working Reynolds number and WorkingReynolds' points.
    QCOMPARE(window->polars().size(), 1);
    QCOMPARE(window->polars().first().reynolds, 141421.0);
    QVERIFY(window->polars().first().points == expected->polar.points);
    QList<QLineSeries*> czAlpha = lines(*window, "CzAlpha");
    QCOMPARE(czAlpha.size(), 1);
    QCOMPARE(czAlpha[0]->count(), expected->polar.points.size());
    for (int i = 0; i < czAlpha[0]->count(); ++i)
        QCOMPARE(czAlpha[0]->at(i), QPointF(expected->polar.points[i].alpha, expected->polar.points[i].cz));
    const QString made = QStringLiteral("Re 141 421, Ncrit 9 — polaire interpolée entre 100 000 et 200 000");
    QCOMPARE(control<QLabel>(*window, "Conditions")->text(),
             QStringLiteral("E387 : ") + made + QLatin1Char('\n') + Analysis::characteristicsText(expected->polar));
    QCOMPARE(window->windowTitle(), QStringLiteral("Polaire — E387 — ") + made);
    QLabel* legend = control<QLabel>(*window, "Legende");
    QVERIFY(!legend->isHidden());
    // The legend is HTML with &nbsp; for spaces, so the expected text is converted the same way
    // before contains().
    QVERIFY2(legend->text().contains(QString(QStringLiteral("E387 — ") + made).replace(' ', "&nbsp;")),
             qPrintable(legend->text()));
    QCOMPARE(names(czAlpha), QStringList{QStringLiteral("E387 — ") + made});

    auto* sources = control<QCheckBox>(*window, "CheckSources");
    QCOMPARE(sources->text(), QStringLiteral("Polaires sources"));
    QVERIFY(sources->isEnabled());
    QVERIFY(!sources->isChecked());
    // The click lands at x = 4, on the box's indicator, to tick it.
    QTest::mouseClick(sources, Qt::LeftButton, {}, QPoint(4, sources->height() / 2));
    QVERIFY(sources->isChecked());
    const QStringList drawn = {QStringLiteral("E387 — ") + made,
                               QStringLiteral("E387 — Re 100 000, Ncrit 9 (source)"),
                               QStringLiteral("E387 — Re 200 000, Ncrit 9 (source)")};
    // In every chart the made polar comes first with a solid pen, followed by the two sources,
    // dashed and in ascending Reynolds number.
    for (const char* chart : {"CzAlpha", "CzCx", "CmAlpha", "FinesseAlpha"}) {
        const QList<QLineSeries*> series = lines(*window, chart);
        QCOMPARE(names(series), drawn);
        QCOMPARE(series[0]->pen().style(), Qt::SolidLine);
        QCOMPARE(series[1]->pen().style(), Qt::DashLine);
        QCOMPARE(series[2]->pen().style(), Qt::DashLine);
    }
    // The 200 000 source is drawn with every one of its stored points.
    QCOMPARE(lines(*window, "CzCx")[2]->count(), expected->sources[1].points.size());
    QVERIFY2(legend->text().contains(QString(drawn[1]).replace(' ', "&nbsp;")), qPrintable(legend->text()));
    if (const QByteArray dir = qgetenv("PROFILS_SHOT_DIR"); !dir.isEmpty()) {
        QCoreApplication::processEvents(); // the legend's new lines laid out
        window->grab().save(QString::fromUtf8(dir) + QStringLiteral("/polar-window.png"));
    }

    // The CSV holds what is drawn, each polar named for what it is.
    QTemporaryDir dir;
    QVERIFY(window->exportCsv(dir.filePath("polaires.csv")));
    QFile file(dir.filePath("polaires.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    const qsizetype made0 = expected->polar.points.size();
    // One header row plus one row per point of each drawn polar: the made polar's points, then 21
    // for each shaped source.
    QCOMPARE(rows.size(), 1 + made0 + 21 + 21);
    const PolarStore::Point& first = expected->polar.points.first();
    // The columns are name, Reynolds number, Ncrit, Mach, alpha, cz and cx, at 8 significant
    // digits. Everything from field index 7 onward is copied from the row itself, so only the
    // first seven fields are checked.
    QCOMPARE(rows[1], QStringLiteral("E387 (polaire interpolée entre 100 000 et 200 000),141421,9,0,%1,%2,%3,")
                          .arg(first.alpha, 0, 'g', 8)
                          .arg(first.cz, 0, 'g', 8)
                          .arg(first.cx, 0, 'g', 8) +
                          rows[1].section(',', 7));
    // The first row after the made polar is the 100 000 source at -4°, and the last row is the 200
    // 000 source at 16°.
    QVERIFY2(rows[1 + made0].startsWith(QStringLiteral("E387 (source),100000,9,0,-4,")),
             qPrintable(rows[1 + made0]));
    QVERIFY(rows.last().startsWith(QStringLiteral("E387 (source),200000,9,0,16,")));

    // Unticked, the sources go.
    sources->click();
    // The click unticks the box, so only the made polar remains and sources() is empty.
    QCOMPARE(lines(*window, "CmAlpha").size(), 1);
    QVERIFY(window->sources().isEmpty());
}

// At a stored Reynolds number the stored polar is drawn as it is; there is nothing it was made
// from. The window follows the working Reynolds number as it changes.
void TestProfilsAnalyse::polarStoredAtWorkingReynolds()
{
    PolarFixture f;
    PolarWindow* window = f.open(PolarFixture::at(141421));
    QVERIFY(window);
    auto* sources = control<QCheckBox>(*window, "CheckSources");
    // Ticked between the two stored polars, the box gives three lines: the made polar and its two
    // sources.
    sources->setChecked(true);
    QCOMPARE(lines(*window, "CzAlpha").size(), 3);

    // The working Reynolds number changes through the panel, and the window follows it without
    // being reopened.
    f.w().reynoldsPanel()->apply(100000);
    const PolarStore::StoredPolar stored = f.stored(100000);
    QCOMPARE(window->polars().size(), 1);
    QCOMPARE(window->polars().first().id, stored.id);
    QVERIFY(window->polars().first().points == stored.points);
    // With nothing to make the polar from, the box is disabled, sources() is empty, and the legend
    // is hidden.
    QVERIFY(!sources->isEnabled());
    QVERIFY(window->sources().isEmpty());
    for (const char* chart : {"CzAlpha", "CzCx", "CmAlpha", "FinesseAlpha"})
        QCOMPARE(names(lines(*window, chart)), QStringList{QStringLiteral("E387 — Re 100 000, Ncrit 9")});
    QCOMPARE(control<QLabel>(*window, "Conditions")->text(),
             QStringLiteral("E387 : ") + Analysis::conditionsText(stored) + QLatin1Char('\n') +
                 Analysis::characteristicsText(stored));
    QVERIFY(control<QLabel>(*window, "Legende")->isHidden());

    // Back between the two, the box is as the user left it.
    f.w().reynoldsPanel()->apply(141421);
    // The box comes back enabled and still ticked, so the three lines reappear.
    QVERIFY(sources->isEnabled());
    QCOMPARE(lines(*window, "CzAlpha").size(), 3);
}

// Outside the stored polars nothing is extrapolated: the nearest stored polar is drawn, and the
// window says that it is not at the working Reynolds number.
void TestProfilsAnalyse::polarOutsideStoredRange()
{
    PolarFixture f;
    // 40 000 is below every stored polar: expected() is empty and the nearest one, at 100 000, is
    // shown with the notice above the conditions.
    PolarWindow* window = f.open(PolarFixture::at(40000));
    QVERIFY(window);
    QVERIFY(!f.expected());
    const PolarStore::StoredPolar stored = f.stored(100000);
    QCOMPARE(window->polars().first().id, stored.id);
    QCOMPARE(control<QLabel>(*window, "Conditions")->text(),
             QStringLiteral("Pas de polaire à Re 40 000 — hors des polaires enregistrées (100 000 à 200 000) : pas "
                            "d'extrapolation. Polaire à Re 100 000 montrée.\nE387 : ") +
                 Analysis::conditionsText(stored) + QLatin1Char('\n') + Analysis::characteristicsText(stored));
    // No sources exist for a polar shown unchanged, so the box is disabled.
    QVERIFY(!control<QCheckBox>(*window, "CheckSources")->isEnabled());

    // Above the range, at 400 000, the highest stored polar, at 200 000, is shown.
    f.w().reynoldsPanel()->apply(400000);
    QCOMPARE(window->polars().first().reynolds, 200000.0);
    QVERIFY(control<QLabel>(*window, "Conditions")->text().startsWith(QStringLiteral(
        "Pas de polaire à Re 400 000 — hors des polaires enregistrées (100 000 à 200 000) : pas "
        "d'extrapolation. Polaire à Re 200 000 montrée.\nE387 : Re 200 000, Ncrit 9, Mach 0")));
}

// At a wing loading the polar is the one along the flight, each point at its own Reynolds number.
void TestProfilsAnalyse::polarAlongFlight()
{
    // Five stored Reynolds numbers, so the span covered by a loading of 35 and a chord of 220 mm
    // falls within them.
    PolarFixture f({50000, 100000, 200000, 500000, 1000000});
    WorkingReynolds::Conditions conditions;
    conditions.loading = 35;
    conditions.chordMm = 220;
    PolarWindow* window = f.open(conditions);
    QVERIFY(window);
    const std::optional<WorkingReynolds::WorkingPolar> expected = f.expected();
    QVERIFY(expected);
    QCOMPARE(expected->source.kind, WorkingReynolds::Source::Flight);
    QVERIFY(window->polars().first().points == expected->polar.points);
    // The range comes from source.low and source.high, formatted with grouped() as the window
    // formats it.
    const QString range = QStringLiteral("Re %1 à %2").arg(WorkingReynolds::grouped(expected->source.low),
                                                            WorkingReynolds::grouped(expected->source.high));
    const QString made = QStringLiteral("Ncrit 9 — polaire le long du vol à charge 35 g/dm², corde 220 mm (%1)")
                             .arg(range);
    QCOMPARE(control<QLabel>(*window, "Conditions")->text().section('\n', 0, 0), QStringLiteral("E387 : ") + made);
    auto* sources = control<QCheckBox>(*window, "CheckSources");
    QVERIFY(sources->isEnabled());
    sources->click();
    // Ticked, the box adds one line per source on top of the polar along the flight.
    QCOMPARE(lines(*window, "CzCx").size(), 1 + expected->sources.size());
    QCOMPARE(lines(*window, "CzCx").first()->name(), QStringLiteral("E387 — ") + made);
    QTemporaryDir dir;
    QVERIFY(window->exportCsv(dir.filePath("vol.csv")));
    QFile file(dir.filePath("vol.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each point along the flight is at its own Reynolds number: none is written for the polar.
    QVERIFY(QString::fromUtf8(file.readAll())
                .split('\n')
                .value(1)
                .startsWith(QStringLiteral("\"E387 (polaire le long du vol à charge 35 g/dm², corde 220 mm (%1))\",,9,0,")
                                .arg(range)));
}

QTEST_MAIN(TestProfilsAnalyse)
#include "tst_profilsanalyse.moc"
