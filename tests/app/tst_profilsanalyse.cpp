#include "AirfoilGeometry.h"
#include "Analysis.h"
#include "Conversions.h"
#include "MainWindowFixture.h"
#include "PolarStore.h"
#include "StandInXfoil.h"

#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

using Icon = UserDialogs::Icon;

// Two profiles, and a stand-in XFoil first on the PATH while the fixture lives.
struct Fixture : MainWindowFixture
{
    QTemporaryDir bin;
    QByteArray path = qgetenv("PATH");

    explicit Fixture(const QVariantMap& betaFields = {},
                     const QByteArray& standIn = StandInXfoil::writesPolar(StandInXfoil::polarText(20)))
    {
        collection.addProfile("ALPHA", AirfoilGeometry::naca("2412", 20), {{"Epaisseur", 12.0}});
        collection.addProfile("BETA", AirfoilGeometry::naca("0012", 20), betaFields);
        collection.enter();
        StandInXfoil::write(bin.path(), standIn);
        qputenv("PATH", bin.path().toUtf8() + ':' + path);
    }
    ~Fixture() { qputenv("PATH", path); }

    QAction* action(const QString& name)
    {
        return control<QMenu>(*window, "IM_ANALYSE")->findChild<QAction*>(name);
    }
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
        return collection.scalar(
            QStringLiteral("SELECT %1 FROM TYPE_PROFILS WHERE Nom = '%2'").arg(field, name));
    }
    int polars() const { return collection.scalar(QStringLiteral("SELECT count(*) FROM POLAIRES")).toInt(); }
};

// The stand-in's angles are a degree apart on a sweep by half degrees: each value sits beside an
// angle that did not converge.
const QString AlphaLine = QStringLiteral(
    "ALPHA à Re 200 000 : Czmax 0.824 (incidence voisine non convergée), fmax 36.8 à Cz 0.464 (incidence voisine non "
    "convergée), 10000 Cxmin 90 à Cz 0.2 (incidence voisine non convergée), alpha -1.86°, Cm0 -0.0519 ; "
    "20/45 incidences");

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
};

void TestProfilsAnalyse::menu()
{
    Fixture f;
    f.open();
    QMenu* menu = control<QMenu>(f.w(), "IM_ANALYSE");
    QCOMPARE(menu->title(), QStringLiteral("&Analyse"));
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
    QCOMPARE(f.dialogs.messages().value(0), QStringLiteral("Un calcul est déjà en cours."));
    f.dialogs.shown.clear();
    control<QLineEdit>(*d, "Reynolds")->setText(QStringLiteral("150000"));
    QTest::mouseClick(control<QPushButton>(*d, "Calculer"), Qt::LeftButton);
    QVERIFY(f.w().analysisRun());
    QVERIFY(QTest::qWaitFor([&f] { return !f.w().analysisRun(); }, 20000));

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

    f.dialogs.shown.clear();
    QVERIFY(f.run(QStringLiteral("IM_CALCUL")));
    QCOMPARE(f.dialogs.messages(),
             QStringList{QStringLiteral("1 profil(s) calculé(s) et enregistré(s) sur 1.\n\n") + AlphaLine});
    QCOMPARE(f.dialogs.shown.first().icon, Icon::Information);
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
    control<QLineEdit>(*d, "AlphaPas")->setText(QStringLiteral("0"));
    QTest::mouseClick(control<QPushButton>(*d, "Calculer"), Qt::LeftButton);
    QVERIFY(d->isVisible());
    QCOMPARE(control<QLabel>(*d, "Erreur")->text(),
             QStringLiteral("Conditions refusées : la plage d'incidences ou son pas n'est pas utilisable."));
    control<QLineEdit>(*d, "Reynolds")->setText(QStringLiteral("deux cent mille"));
    QTest::mouseClick(control<QPushButton>(*d, "Calculer"), Qt::LeftButton);
    QCOMPARE(control<QLabel>(*d, "Erreur")->text(),
             QStringLiteral("« deux cent mille » n'est pas un nombre : le nombre de Reynolds est refusé."));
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
    Fixture f({{"Czmax", 1.5}});
    f.open();
    f.dialogs.choiceAnswers.enqueue(answer);
    QVERIFY(f.run(QStringLiteral("IM_CALCUL_TOUT")));
    QCOMPARE(f.dialogs.shown.first().kind, QStringLiteral("choice"));
    QCOMPARE(f.dialogs.shown.first().text,
             QStringLiteral("1 profil(s) sur 2 ont des valeurs saisies (BETA).\n"
                            "Remplacer les valeurs déjà saisies par celles du calcul ?"));
    QCOMPARE(f.dialogs.shown.first().proposed,
             QStringLiteral("Remplacer les valeurs saisies|Garder les valeurs saisies|Annuler le calcul"));
    int choices = 0;
    for (const auto& s : std::as_const(f.dialogs.shown))
        choices += s.kind == QLatin1String("choice") ? 1 : 0;
    QCOMPARE(choices, 1);
    QCOMPARE(f.stored("BETA", "Czmax").toDouble(), betaCzmax);
    QCOMPARE(f.polars(), polars);
    if (answer == 1)
        QVERIFY2(f.dialogs.messages().last().startsWith(QStringLiteral(
                     "2 profil(s) calculé(s) et enregistré(s) sur 2. 1 garde(nt) les valeurs saisies.")),
                 qPrintable(f.dialogs.messages().last()));
}

// Cancelling kills XFoil at once; nothing of the profiles under way is stored.
void TestProfilsAnalyse::cancelKeepsNothingUnfinished()
{
    Fixture f({}, "exec sleep 30\n");
    f.open();
    f.dialogs.cancelProgressAt = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(f.run(QStringLiteral("IM_CALCUL_TOUT")));
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(f.dialogs.messages(),
             QStringList{QStringLiteral("Calcul arrêté : 0 profil(s) calculé(s) et enregistré(s) sur 2.")});
    QCOMPARE(f.dialogs.shown.last().icon, Icon::Warning);
    QCOMPARE(f.polars(), 0);
}

void TestProfilsAnalyse::failureReported()
{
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
    QVERIFY(f.run(QStringLiteral("IM_CALCUL")));
    f.action(QStringLiteral("IM_POLAIRE"))->trigger();
    QWidget* polar = f.w().polarWindow();
    QVERIFY(polar);
    QVERIFY(QTest::qWaitForWindowExposed(polar));
    const PolarStore::StoredPolar stored = *PolarStore::latest(f.collection.db(), QStringLiteral("ALPHA"));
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
    if (const QByteArray dir = qgetenv("PROFILS_SHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromUtf8(dir) + QStringLiteral("/polaire.png"));
    int blue = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            blue += shot.pixelColor(x, y) == QColor(0, 90, 170) ? 1 : 0;
    QVERIFY2(blue > 100, qPrintable(QString::number(blue)));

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
    qputenv("PATH", f.path);
    if (!Analysis::xfoilMissing().isEmpty())
        QSKIP("xfoil is not installed");
    f.show();
    f.pick(QStringLiteral("ALPHA"));
    QVERIFY(f.run(QStringLiteral("IM_CALCUL")));
    const std::optional<PolarStore::StoredPolar> stored =
        PolarStore::latest(f.collection.db(), QStringLiteral("ALPHA"));
    QVERIFY2(stored, qPrintable(f.dialogs.messages().join(QLatin1Char('\n'))));
    QVERIFY(stored->points.size() >= 5);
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

QTEST_MAIN(TestProfilsAnalyse)
#include "tst_profilsanalyse.moc"
