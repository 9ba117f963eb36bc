#include "AnalysisCommands.h"
#include "Conversions.h"
#include "MainWindowFixture.h"
#include "PolarStore.h"
#include "PolarWindow.h"
#include "ReynoldsDialog.h"
#include "ReynoldsPanel.h"
#include "WorkingReynolds.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>

namespace {

PolarStore::StoredPolar polar(const QString& name, double reynolds, double fmax, double cxmin)
{
    PolarStore::StoredPolar p;
    p.name = name;
    p.reynolds = reynolds;
    p.ncrit = 9;
    p.alphaFrom = -6;
    p.alphaTo = 16;
    p.alphaStep = 0.5;
    p.iterations = 100;
    p.requestedPoints = 45;
    // A drag bucket round 4° whose least drag is cxmin: Cz = 0.1·α + 0.2.
    for (int i = 0; i < 45; ++i) {
        const double a = -6 + 0.5 * i;
        p.points.append({a, 0.1 * a + 0.2, cxmin / 10000 + 0.0004 * (a - 4) * (a - 4), 0.004, -0.05, 0.6, 0.9});
    }
    p.values = {-3.0, -0.08, 1.2, 0.9, 140, cxmin, 0.5, fmax};
    return p;
}

// A polar of a section shaped as the real ones: lift growing by 0.1 a degree up to a stall at
// 12°, drag near 0.01 until the stall, then ten times more.
PolarStore::StoredPolar shaped(const QString& name, double reynolds, double scale)
{
    PolarStore::StoredPolar p = polar(name, reynolds, 0, 0);
    p.points.clear();
    for (int a = -4; a <= 16; ++a) {
        const double cz = a <= 12 ? scale * (0.3 + 0.1 * a) : scale * (1.5 - 0.08 * (a - 12));
        const double cx = a <= 12 ? 0.009 + 0.0001 * a * a / scale : 0.1 + 0.02 * (a - 12);
        p.points.append({double(a), cz, cx, cx / 2, -0.05, 0.5, 0.9});
    }
    p.values = {-3.0, -0.05, 1.5 * scale, 1.0, 120, 90, 0.3, 70};
    return p;
}

// ALPHA has polars at 100 000 and 200 000; BÊTA has none.
struct Fixture : MainWindowFixture
{
    Fixture()
    {
        collection.addProfile("Alpha", diamond(0.12), {{"Epaisseur", 12.0}});
        collection.addProfile("Bêta", diamond(0.08), {{"Epaisseur", 8.0}, {"Fmax", 33.0}});
        PolarStore::store(collection.db(), polar("Alpha", 200000, 80, 100), false);
        PolarStore::store(collection.db(), polar("Alpha", 100000, 60, 140), false);
        collection.enter();
    }
    QString text(const char* box) { return control<QLineEdit>(*window, box)->text(); }
    QString label(const char* name) { return control<QLabel>(*window, name)->text(); }
};

// PROFILS_SCREENSHOTS=DIR keeps pictures of the windows to look at.
void shot(QWidget& widget, const char* name)
{
    if (const QString dir = qEnvironmentVariable("PROFILS_SCREENSHOTS"); !dir.isEmpty())
        widget.grab().save(QDir(dir).filePath(QLatin1String(name)));
}

} // namespace

class TestProfilsReynolds : public QObject
{
    Q_OBJECT

private slots:
    void air_data();
    void air();
    void collectionFiguresAsBefore();
    void calculatorSetsWorkingReynolds();
    void polarsCompared();
    void calculatorKeepsItsInputs();
    void wingLoading();
    void xfoilProposesWorkingReynolds();
};

// ν of the standard atmosphere, and the Reynolds number of a 2 m glider's wing.
void TestProfilsReynolds::air_data()
{
    QTest::addColumn<double>("altitude");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<double>("nu"); // 10⁻⁵ m²/s
    QTest::newRow("sea level, 15 °C") << 0.0 << 15.0 << 1.4607;
    QTest::newRow("sea level, 30 °C") << 0.0 << 30.0 << 1.60; // tables: 1.60 to 1.61
    QTest::newRow("1000 m, standard") << 1000.0 << 8.5 << 1.5813;
}

void TestProfilsReynolds::air()
{
    QFETCH(double, altitude);
    QFETCH(double, temperature);
    QFETCH(double, nu);
    QCOMPARE(Air::standardTemperature(0), 15.0);
    QVERIFY2(std::abs(Air::kinematicViscosity(altitude, temperature) * 1e5 - nu) < 0.01,
             qPrintable(QString::number(Air::kinematicViscosity(altitude, temperature) * 1e5)));
    // 8 m/s on a chord of 200 mm at sea level: 109 500, the "about 100 000".
    QCOMPARE(std::llround(Air::reynolds(8, 200, 0, 15) / 100), 1095LL);
}

// At the collection's own figures the boxes are TYPE_PROFILS's, typed in as always.
void TestProfilsReynolds::collectionFiguresAsBefore()
{
    Fixture f;
    Profils& w = f.open();
    f.pick("Alpha");
    QCOMPARE(f.label("LabelReynolds"), QStringLiteral("Re 200 000"));
    QCOMPARE(f.text("Text18"), QStringLiteral("80"));
    QVERIFY(!control<QLineEdit>(w, "Text18")->isReadOnly());
    // The box says what the value is and where it comes from: the polar at the collection's
    // figures' conditions, or a value typed in; it follows the profile shown.
    QCOMPARE(control<QLineEdit>(w, "Text18")->toolTip(),
             QStringLiteral("Finesse maximale : le plus grand rapport Cz / Cx, sans unité.\n"
                            "Tirée de la polaire XFoil à Re 200 000, Ncrit 9, Mach 0, alpha -6° à 16° par 0,5°."));
    f.pick("Bêta");
    QCOMPARE(f.text("Text18"), QStringLiteral("33"));
    QCOMPARE(control<QLineEdit>(w, "Text18")->toolTip(),
             QStringLiteral("Finesse maximale : le plus grand rapport Cz / Cx, sans unité.\n"
                            "Valeur tapée dans la collection (aucune polaire à Re 200 000, Ncrit 9 ne la donne)."));
    QCOMPARE(control<QLineEdit>(w, "Text17")->toolTip(),
             QStringLiteral("Coefficient de portance à la traînée minimale, sans unité.\n"
                            "Aucune valeur : pas de polaire à Re 200 000, Ncrit 9 (Analyse > Calculer les caractéristiques)."));
}

// The calculator proposes the template's chord; its Reynolds number becomes the collection's
// setting, and the boxes show the values there, read only, with where they come from.
void TestProfilsReynolds::calculatorSetsWorkingReynolds()
{
    Fixture f;
    Profils& w = f.show();
    f.pick("Alpha");
    control<QLineEdit>(w, "Text2")->setText(QStringLiteral("20")); // Emplanture, cm
    QTest::mouseClick(control<QPushButton>(w, "CommandReynolds"), Qt::LeftButton);
    ReynoldsDialog* dialog = w.reynoldsPanel()->dialog();
    QVERIFY(dialog);
    QCOMPARE(control<QLineEdit>(*dialog, "Corde")->text(), QStringLiteral("200"));
    QCOMPARE(control<QLineEdit>(*dialog, "Reynolds")->text(), QStringLiteral("200000"));
    QTest::keyClicks(control<QLineEdit>(*dialog, "Vitesse"), QStringLiteral("8"));
    QCOMPARE(control<QLineEdit>(*dialog, "Reynolds")->text(), QStringLiteral("109535"));
    QVERIFY(control<QLabel>(*dialog, "Viscosite")->text().startsWith(NumberText(1.461)));
    shot(*dialog, "reynolds-dialog.png");
    // Typed over: 141 421 lies half way between the polars in log Re.
    control<QLineEdit>(*dialog, "Reynolds")->setText(QStringLiteral("141421"));
    dialog->accept();

    QCOMPARE(WorkingReynolds::reynolds(f.collection.db()), 141421.0);
    QCOMPARE(f.label("LabelReynolds"), QStringLiteral("Re 141 421"));
    // Read off the polar made between the two: least drag (0.014 + 0.010) / 2, best glide at 6°,
    // Cz 0.8 for Cx 0.012 + 0.0004·2² = 0.0136.
    QCOMPARE(f.text("Text18"), NumberText(58.82));
    QCOMPARE(f.text("Text16"), NumberText(120)); // Cxmin
    // The lift still rises at the last angle: that Czmax is doubtful, marked beside its box, why
    // in the mark's tooltip and the box's; the finesse is sure.
    QLabel* doubt = control<QLabel>(w, "DouteCzmax");
    QVERIFY(doubt->isVisibleTo(&w));
    QCOMPARE(doubt->toolTip(),
             QStringLiteral("Valeur douteuse : lu en bord de polaire (16°) : la vraie valeur peut être au-delà."));
    QVERIFY(control<QLineEdit>(w, "Text13")->toolTip().endsWith(doubt->toolTip()));
    QVERIFY(!control<QLabel>(w, "DouteFmax")->isVisibleTo(&w));
    QCOMPARE(f.text("Text9"), QStringLiteral("12")); // the thickness is the collection's
    QVERIFY(control<QLineEdit>(w, "Text18")->isReadOnly());
    QCOMPARE(f.label("LabelSource"), QStringLiteral("Interpolé entre 100 000 et 200 000"));
    QCOMPARE(control<QLineEdit>(w, "Text18")->toolTip(),
             QStringLiteral("Finesse maximale : le plus grand rapport Cz / Cx, sans unité.\n"
                            "À Re 141 421 (Ncrit 9, Mach 0) : interpolé entre 100 000 et 200 000. En lecture seule : "
                            "les valeurs de la collection sont celles de Re 200 000."));
    shot(w, "main-window-reynolds.png");

    // Nothing is extrapolated, and a value of TYPE_PROFILS at 200 000 is not shown for another.
    f.pick("Bêta");
    QCOMPARE(f.text("Text18"), QString());
    QCOMPARE(f.label("LabelSource"), QStringLiteral("Aucune polaire à Ncrit 9 enregistrée"));
    QCOMPARE(f.collection.scalar("SELECT Fmax FROM TYPE_PROFILS WHERE Nom = 'Bêta'").toDouble(), 33.0);

    // Back at the collection's figures, the boxes are typed in again.
    w.reynoldsPanel()->apply(200000);
    f.pick("Bêta");
    QCOMPARE(f.text("Text18"), QStringLiteral("33"));
    QVERIFY(!control<QLineEdit>(w, "Text18")->isReadOnly());
}

// Polars of other sections and Reynolds numbers added beside the current one, each in its own
// colour and named with its conditions; the drag axis fits the polars below the stall; the
// points written as CSV.
void TestProfilsReynolds::polarsCompared()
{
    Fixture f;
    f.collection.addProfile("Gamma", diamond(0.1), {{"Epaisseur", 10.0}});
    f.collection.addProfile("Delta", diamond(0.1), {{"Epaisseur", 10.0}});
    PolarStore::store(f.collection.db(), shaped("Gamma", 100000, 1.0), false);
    PolarStore::store(f.collection.db(), shaped("Delta", 100000, 0.9), false);
    PolarStore::store(f.collection.db(), shaped("Delta", 500000, 1.1), false);
    Profils& w = f.show();
    w.reynoldsPanel()->apply(100000);
    f.pick("Gamma");
    triggerMenu(w, "IM_POLAIRE");
    auto* window = qobject_cast<PolarWindow*>(w.polarWindow());
    QVERIFY(window);
    QCOMPARE(window->polars().size(), 1);
    QCOMPARE(window->polars().first().reynolds, 100000.0);

    // From the window's own lists: a section, then one of its Reynolds numbers.
    control<QComboBox>(*window, "ProfilAjoute")->setEditText(QStringLiteral("Delta"));
    auto* reynolds = control<QComboBox>(*window, "ReynoldsAjoute");
    QCOMPARE(reynolds->count(), 2);
    QCOMPARE(reynolds->itemText(1), QStringLiteral("Re 500 000"));
    reynolds->setCurrentIndex(1);
    QTest::mouseClick(control<QPushButton>(*window, "CommandAjouter"), Qt::LeftButton);
    // From elsewhere (the search window's "Comparer"): at the working Reynolds number.
    w.analysis().compareInPolarWindow(QStringLiteral("Alpha"));
    w.analysis().compareInPolarWindow(QStringLiteral("Alpha")); // once only
    QCOMPARE(window->polars().size(), 3);

    QChart* chart = control<QChartView>(*window, "CzCx")->chart();
    QStringList names;
    QList<QColor> colours;
    for (QAbstractSeries* series : chart->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series)) {
            names.append(line->name());
            colours.append(line->pen().color());
        }
    }
    QCOMPARE(names, (QStringList{"Gamma — Re 100 000, Ncrit 9", "Delta — Re 500 000, Ncrit 9",
                                 "Alpha — Re 100 000, Ncrit 9"}));
    QCOMPARE(QSet<QRgb>({colours[0].rgb(), colours[1].rgb(), colours[2].rgb()}).size(), 3);
    const QString legend = control<QLabel>(*window, "Legende")->text();
    for (const QString& name : names)
        QVERIFY2(legend.contains(QString(name).replace(' ', "&nbsp;").replace("—", "—")), qPrintable(legend));
    QVERIFY(legend.contains(colours[1].name()));
    // Drawn again as polars are added, each chart keeps one pair of axes.
    for (const char* view : {"CzAlpha", "CzCx", "CmAlpha", "FinesseAlpha"}) {
        QCOMPARE(control<QChartView>(*window, view)->chart()->axes(Qt::Horizontal).size(), 1);
        QCOMPARE(control<QChartView>(*window, view)->chart()->axes(Qt::Vertical).size(), 1);
    }
    // The stalled points (Cx 0.1 and more) lie beyond the right edge of the drag axis.
    auto* drag = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).first());
    QVERIFY2(drag->max() < 0.1 && drag->max() >= 0.009 + 0.0001 * 144 / 0.9, qPrintable(QString::number(drag->max())));
    window->resize(1100, 800);
    shot(*window, "polars-compared.png");

    QTemporaryDir dir;
    const QString csv = dir.filePath("polaires.csv");
    QVERIFY(window->exportCsv(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 21 + 21 + 45); // Alpha: its 45 angles
    QCOMPARE(lines[0], QStringLiteral("profil,Re,Ncrit,Mach,alpha,Cz,Cx,Cdp,Cm,XtrHaut,XtrBas"));
    QCOMPARE(lines[1], QStringLiteral("Gamma,100000,9,0,-4,-0.1,0.0106,0.0053,-0.05,0.5,0.9"));
    QVERIFY(lines[22].startsWith(QStringLiteral("Delta,500000,9,0,-4,")));

    QTest::mouseClick(control<QPushButton>(*window, "CommandRetirer"), Qt::LeftButton);
    QCOMPARE(window->polars().size(), 1);
}

// The calculator's inputs are kept with the collection: the next opening, even of another window
// on it, finds them as they were; the template's chord is only proposed to a calculator without one.
void TestProfilsReynolds::calculatorKeepsItsInputs()
{
    Fixture f;
    {
        Profils& w = f.show();
        f.pick("Alpha");
        control<QLineEdit>(w, "Text2")->setText(QStringLiteral("20")); // Emplanture, cm
        QTest::mouseClick(control<QPushButton>(w, "CommandReynolds"), Qt::LeftButton);
        ReynoldsDialog* dialog = w.reynoldsPanel()->dialog();
        QVERIFY(dialog);
        QVERIFY(control<QRadioButton>(*dialog, "ModeReynolds")->isChecked());
        QCOMPARE(control<QLineEdit>(*dialog, "Vitesse")->text(), QString());
        QTest::keyClicks(control<QLineEdit>(*dialog, "Vitesse"), QStringLiteral("8"));
        auto* altitude = control<QLineEdit>(*dialog, "Altitude");
        altitude->selectAll();
        QTest::keyClicks(altitude, QStringLiteral("1000"));
        // The temperature follows the altitude until it is typed: 8.5 °C at 1 000 m.
        QCOMPARE(control<QLineEdit>(*dialog, "Temperature")->text(), NumberText(8.5));
        const QString computed = QString::number(std::llround(Air::reynolds(8, 200, 1000, 8.5)));
        QCOMPARE(control<QLineEdit>(*dialog, "Reynolds")->text(), computed);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(!w.reynoldsPanel()->dialog());

        QCOMPARE(WorkingReynolds::reynolds(f.collection.db()), computed.toDouble());
        QCOMPARE(f.collection.scalar("SELECT Valeur FROM REGLAGES WHERE Cle = 'VitesseDuCalcul'").toDouble(), 8.0);
        QCOMPARE(f.collection.scalar("SELECT Valeur FROM REGLAGES WHERE Cle = 'CordeDuCalcul'").toDouble(), 200.0);
        QCOMPARE(f.collection.scalar("SELECT Valeur FROM REGLAGES WHERE Cle = 'AltitudeDuCalcul'").toDouble(), 1000.0);
        // The standard atmosphere's temperature is not a temperature given.
        QCOMPARE(f.collection.scalar("SELECT count(*) FROM REGLAGES WHERE Cle = 'TemperatureDuCalcul'").toInt(), 0);
        QCOMPARE(w.reynoldsPanel()->conditions(), WorkingReynolds::conditions(f.collection.db()));
    }

    // Another window on the collection, another chord in Emplanture: the inputs kept, and the
    // Reynolds number shown is the working one.
    Profils& w = f.show();
    f.pick("Alpha");
    control<QLineEdit>(w, "Text2")->setText(QStringLiteral("30"));
    QTest::mouseClick(control<QPushButton>(w, "CommandReynolds"), Qt::LeftButton);
    ReynoldsDialog* dialog = w.reynoldsPanel()->dialog();
    QVERIFY(dialog);
    QCOMPARE(control<QLineEdit>(*dialog, "Vitesse")->text(), QStringLiteral("8"));
    QCOMPARE(control<QLineEdit>(*dialog, "Corde")->text(), QStringLiteral("200"));
    QCOMPARE(control<QLineEdit>(*dialog, "Altitude")->text(), QStringLiteral("1000"));
    QCOMPARE(control<QLineEdit>(*dialog, "Temperature")->text(), NumberText(8.5));
    QCOMPARE(control<QLineEdit>(*dialog, "Reynolds")->text(),
             QString::number(std::llround(WorkingReynolds::reynolds(f.collection.db()))));
    // A temperature typed is kept as given; the Reynolds number typed over the computed one wins.
    auto* temperature = control<QLineEdit>(*dialog, "Temperature");
    temperature->selectAll();
    QTest::keyClicks(temperature, QStringLiteral("25"));
    control<QLineEdit>(*dialog, "Reynolds")->setText(QStringLiteral("141421"));
    dialog->accept();
    QCOMPARE(f.collection.scalar("SELECT Valeur FROM REGLAGES WHERE Cle = 'TemperatureDuCalcul'").toDouble(), 25.0);
    QCOMPARE(WorkingReynolds::reynolds(f.collection.db()), 141421.0);
    QCOMPARE(f.label("LabelReynolds"), QStringLiteral("Re 141 421"));
    QCOMPARE(w.reynoldsPanel()->reynolds(), 141421.0);
}

// At a wing loading: K shown as it is typed, the loading and chord written with the collection
// and named beside the boxes; refused out of range; back at a Reynolds number, forgotten.
void TestProfilsReynolds::wingLoading()
{
    Fixture f;
    Profils& w = f.show();
    f.pick("Alpha");
    control<QLineEdit>(w, "Text2")->setText(QStringLiteral("20"));
    ReynoldsPanel& panel = *w.reynoldsPanel();
    QSignalSpy changed(&panel, &ReynoldsPanel::conditionsChanged);
    QTest::mouseClick(control<QPushButton>(w, "CommandReynolds"), Qt::LeftButton);
    ReynoldsDialog* dialog = panel.dialog();
    QVERIFY(dialog);
    QCOMPARE(control<QRadioButton>(*dialog, "ModeReynolds")->text(), QStringLiteral("À un nombre de Reynolds"));
    QCOMPARE(control<QRadioButton>(*dialog, "ModeCharge")->text(), QStringLiteral("À une charge alaire"));
    QVERIFY(!control<QLineEdit>(*dialog, "Charge")->isVisible());
    QTest::mouseClick(control<QRadioButton>(*dialog, "ModeCharge"), Qt::LeftButton);
    QVERIFY(control<QLineEdit>(*dialog, "Charge")->isVisible());
    QVERIFY(!control<QLineEdit>(*dialog, "Reynolds")->isVisible());
    for (const char* box : {"Charge", "CordeCharge", "Vitesse", "Corde", "Altitude", "Temperature", "Reynolds"})
        QVERIFY2(!control<QLineEdit>(*dialog, box)->toolTip().isEmpty(), box);
    // The chord is proposed from the template's.
    auto* chord = control<QLineEdit>(*dialog, "CordeCharge");
    QCOMPARE(chord->text(), QStringLiteral("200"));
    QCOMPARE(control<QLabel>(*dialog, "ConstanteK")->text(), QStringLiteral("K = Re·√Cz = —"));

    // Out of range: refused, with the reason, and the dialog stays.
    QTest::keyClicks(control<QLineEdit>(*dialog, "Charge"), QStringLiteral("0.5"));
    dialog->accept();
    QVERIFY(dialog->isVisible());
    QCOMPARE(control<QLabel>(*dialog, "Refus")->text(),
             QStringLiteral("Conditions refusées : la charge alaire doit être comprise entre 1 et 500 g/dm²."));
    QCOMPARE(f.collection.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'REGLAGES'").toInt(), 0);
    shot(*dialog, "reynolds-dialog-refused.png");

    control<QLineEdit>(*dialog, "Charge")->selectAll();
    QTest::keyClicks(control<QLineEdit>(*dialog, "Charge"), QStringLiteral("35"));
    QCOMPARE(control<QLabel>(*dialog, "Refus")->text(), QString());
    chord->selectAll();
    QTest::keyClicks(chord, QStringLiteral("220"));
    WorkingReynolds::Conditions expected;
    expected.loading = 35;
    expected.chordMm = 220;
    const double k = expected.flightConstant();
    QVERIFY2(std::abs(k - 112800) < 150, qPrintable(QString::number(k)));
    QCOMPARE(control<QLabel>(*dialog, "ConstanteK")->text(),
             QStringLiteral("K = Re·√Cz = %1 (Re %1 à Cz 1)").arg(WorkingReynolds::grouped(k)));
    shot(*dialog, "reynolds-dialog-loading.png");
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!panel.dialog());

    QCOMPARE(f.collection.scalar("SELECT Valeur FROM REGLAGES WHERE Cle = 'ChargeAlaire'").toDouble(), 35.0);
    QCOMPARE(f.collection.scalar("SELECT Valeur FROM REGLAGES WHERE Cle = 'CordeDeTravail'").toDouble(), 220.0);
    QCOMPARE(f.label("LabelReynolds"), QStringLiteral("Charge 35 g/dm², corde 220 mm"));
    QVERIFY(panel.conditions().atWingLoading());
    QCOMPARE(panel.conditions().flightConstant(), k);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().value<WorkingReynolds::Conditions>(), panel.conditions());
    // The working Reynolds number stays what it was, for when the loading is left.
    QCOMPARE(panel.reynolds(), 200000.0);
    shot(w, "main-window-loading.png");

    // Opened again, at the loading.
    QTest::mouseClick(control<QPushButton>(w, "CommandReynolds"), Qt::LeftButton);
    dialog = panel.dialog();
    QVERIFY(dialog);
    QVERIFY(control<QRadioButton>(*dialog, "ModeCharge")->isChecked());
    QCOMPARE(control<QLineEdit>(*dialog, "Charge")->text(), QStringLiteral("35"));
    QCOMPARE(control<QLineEdit>(*dialog, "CordeCharge")->text(), QStringLiteral("220"));
    QCOMPARE(control<QLabel>(*dialog, "ConstanteK")->text(),
             QStringLiteral("K = Re·√Cz = %1 (Re %1 à Cz 1)").arg(WorkingReynolds::grouped(k)));
    QTest::mouseClick(control<QRadioButton>(*dialog, "ModeReynolds"), Qt::LeftButton);
    control<QLineEdit>(*dialog, "Reynolds")->setText(QStringLiteral("100000"));
    dialog->accept();
    QCOMPARE(f.label("LabelReynolds"), QStringLiteral("Re 100 000"));
    QCOMPARE(f.collection.scalar("SELECT count(*) FROM REGLAGES WHERE Cle IN ('ChargeAlaire', 'CordeDeTravail')")
                 .toInt(),
             0);
    QCOMPARE(changed.size(), 2);
}

// The conditions of an XFoil run propose the working Reynolds number; the rest as before.
void TestProfilsReynolds::xfoilProposesWorkingReynolds()
{
    Fixture f;
    // A stand-in XFoil first on the PATH: the run is never started, only its dialog opened.
    QTemporaryDir bin;
    QFile xfoil(bin.filePath("xfoil"));
    QVERIFY(xfoil.open(QIODevice::WriteOnly));
    xfoil.write("#!/bin/sh\nexit 1\n");
    xfoil.close();
    xfoil.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });

    Profils& w = f.open();
    f.pick("Alpha");
    w.reynoldsPanel()->apply(141421);
    triggerMenu(w, "IM_CALCUL");
    auto* dialog = qobject_cast<QDialog*>(w.analysisDialog());
    QVERIFY(dialog);
    QCOMPARE(control<QLineEdit>(*dialog, "Reynolds")->text(), QStringLiteral("141421"));
    QCOMPARE(control<QLineEdit>(*dialog, "Ncrit")->text(), QStringLiteral("9"));
    QCOMPARE(control<QLineEdit>(*dialog, "AlphaDebut")->text(), QStringLiteral("-6"));
    QCOMPARE(control<QLineEdit>(*dialog, "AlphaFin")->text(), QStringLiteral("16"));
    QCOMPARE(control<QLineEdit>(*dialog, "AlphaPas")->text(), NumberText(0.5));
    dialog->reject();
    QTRY_VERIFY(!w.analysisDialog());

    // At the collection's figures, 200 000 as always.
    w.reynoldsPanel()->apply(200000);
    triggerMenu(w, "IM_CALCUL_TOUT");
    dialog = qobject_cast<QDialog*>(w.analysisDialog());
    QVERIFY(dialog);
    QCOMPARE(control<QLineEdit>(*dialog, "Reynolds")->text(), QStringLiteral("200000"));
    dialog->reject();
}

QTEST_MAIN(TestProfilsReynolds)
#include "tst_profilsreynolds.moc"
