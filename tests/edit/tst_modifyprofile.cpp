/*
 * Drives the profile-modifying window as a user would and checks what it stores, refuses and
 * draws. Fixture fills a collection with three profiles in one transaction, opens the window on a
 * source profile, plays steps as clicks and keystrokes, and snapshots both tables as text. stores
 * parses the same changes from command-line options, applies them to the source's stored points,
 * and expects exactly the saved points, measures and comment. Deleting the new profile must then
 * give back the first snapshot. The refusal tests expect a message, a disabled save, no dialog and
 * unchanged tables; preview checks the labels, the plot's transform and its colours.
 */
#include "AirfoilExchange.h"
#include "AirfoilFile.h"
#include "Controls.h"
#include "ModifyProfileWindow.h"
#include "ProfileNames.h"
#include "ProfileStore.h"
#include "ScriptedDialogs.h"
#include "SectionPreview.h"
#include "SeligData.h"
#include "TestCollection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

class TestModifyProfile : public QObject
{
    Q_OBJECT

private slots:
    void stores_data();
    void stores();
    void refusesChanges_data();
    void refusesChanges();
    void refusesName_data();
    void refusesName();
    void preview();
};

namespace {

// A collection of three profiles, the reserved one among them, and the window on one of them.
struct Fixture
{
    TestCollection collection;
    // Answers queued in inputAnswers stand in for the user's typing, and every dialog asked is
    // recorded in shown.
    ScriptedDialogs dialogs;
    // Owned here; each call to open replaces it and destroys the window before.
    std::unique_ptr<ModifyProfileWindow> window;

    Fixture()
    {
        // One transaction: a write of its own for each point would take seconds.
        QSqlDatabase db = collection.db();
        db.transaction();
        collection.addProfile("RG15", seligData("rg15"),
                              {{"Epaisseur", 8.92}, {"Courbure", 1.76}, {"Commentaire", "RG-15"}});
        collection.addProfile("E387", seligData("e387"), {{"Epaisseur", 9.07}});
        // The reserved name is in the collection, so it can be a source and its refusal as a new
        // name can be tested.
        collection.addProfile(ProfileNames::reservedName(), seligData("n0012"), {{"Commentaire", "réservé"}});
        db.commit();
    }
    ModifyProfileWindow& open(const QString& source)
    {
        // Built on the fixture's scripted dialogs, so the name asked on save comes from
        // inputAnswers and no real box opens.
        window = std::make_unique<ModifyProfileWindow>(dialogs, collection.db(), source);
        window->show();
        // A window that is not exposed only gives a warning; the test goes on.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not shown");
        return *window;
    }
    // Dereferences window, so open must be called first; name is the control's object name.
    template <typename T> T* c(const char* name) { return control<T>(*window, name); }

    // What the user does, one step a string: "CheckFlap" ticks a box, "TextThickness=7,5" types
    // into a box in place of its text, "ComboBlend=E387" picks a name.
    void play(const QStringList& steps)
    {
        for (const QString& step : steps) {
            // The name is what comes before the first '=', the value everything after:
            // "TextThickness=7,5" gives "TextThickness" and "7,5"; a step with no '=' has an empty
            // value.
            const QString name = step.section('=', 0, 0), value = step.section('=', 1);
            if (name.startsWith("Check")) {
                // A click toggles, so the same "Check" step played twice leaves the box as it was.
                QTest::mouseClick(c<QCheckBox>(qPrintable(name)), Qt::LeftButton);
            } else if (name.startsWith("Combo")) {
                QComboBox* box = c<QComboBox>(qPrintable(name));
                // findText gives -1 for a name not in the list, and that index leaves no item
                // chosen.
                box->setCurrentIndex(box->findText(value));
            } else {
                QLineEdit* box = c<QLineEdit>(qPrintable(name));
                // Selecting and deleting first makes the typed text replace the box's content
                // rather than add to it.
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, value);
            }
        }
    }
    // Every row of both tables, as text, to see that nothing changed.
    QString everything() const
    {
        QStringList rows;
        // Ordered by cpteur, so a change in the order of points shows too.
        for (const QVariant& v :
             collection.column("SELECT Nom || ' ' || X || ' ' || Y FROM PROFILES ORDER BY cpteur"))
            rows << v.toString();
        // ifnull turns an empty field into '' so the row's concatenation is not NULL as a whole.
        for (const QVariant& v : collection.column("SELECT Nom || ' ' || ifnull(Epaisseur, '') || ' ' || "
                                                   "ifnull(Courbure, '') || ' ' || ifnull(Commentaire, '') "
                                                   "FROM TYPE_PROFILS ORDER BY Nom"))
            rows << v.toString();
        // One string, so a single QCOMPARE catches any row added, removed or changed.
        return rows.join('\n');
    }
};

} // namespace

void TestModifyProfile::stores_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("options"); // the same changes for the command line
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    // 0 when the count is not checked.
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("thickness"); // expected Epaisseur; 0 when not asked

    const QString from = "Modifié à partir du profil %1, dans cet ordre :\n";
    // Typed with a decimal comma, while the next row types "7.5": the window must read both.
    QTest::newRow("rg15 thinned") << "RG15" << QStringList{"CheckThickness", "TextThickness=7,5"}
                                  << QStringList{"--thickness", "7.5"} << "RG15 e7.5"
                                  << from.arg("RG15") + "1. épaisseur portée à 7,5 % de la corde." << 62
                                  << 7.5;
    QTest::newRow("rg15 thinned with a flap")
        << "RG15" << QStringList{"CheckThickness", "TextThickness=7.5", "CheckFlap"}
        << QStringList{"--thickness", "7.5", "--flap", "0.75,0.5,5"} << "RG15 e7.5 v5@0.75"
        << from.arg("RG15") +
               "1. épaisseur portée à 7,5 % de la corde\n"
               "2. volet braqué de 5° vers le bas, charnière à 75 % de la corde et à 50 % de l'épaisseur."
        << 65 << 7.5;
    // The reserved profile may be a source though not a new name; no points or thickness are
    // checked for it.
    QTest::newRow("reserved profile as source")
        << ProfileNames::reservedName() << QStringList{"CheckCamber", "TextCamber=2", "TextCamberX=0,4"}
        << QStringList{"--camber", "2@0.4"} << "Non Documenté c2@0.4"
        << from.arg("Non Documenté") + "1. cambrure portée à 2 % de la corde, son maximum à 40 % de la corde."
        << 0 << 0.0;
    QTest::newRow("blend and repanel")
        << "RG15"
        << QStringList{"CheckBlend", "ComboBlend=E387", "TextBlendFraction=0,3", "CheckPoints",
                       "TextPoints=100"}
        << QStringList{"--blend", "E387,0.3", "--points", "100"} << "RG15 m0.3 E387 n100"
        << from.arg("RG15") + "1. mélangé avec E387 à 30 % (0 % : l'original, 100 % : E387)\n"
                              "2. 100 points répartis le long du contour."
        << 100 << 0.0;
    QTest::newRow("trailing edge opened")
        << "RG15" << QStringList{"CheckGap", "TextGap=0,5", "TextGapBlend=0,2"}
        << QStringList{"--te-gap", "0.5,0.2"} << "RG15 bf0.5"
        << from.arg("RG15") + "1. bord de fuite ouvert à 0,5 % de la corde, raccordé sur 20 % de la corde."
        << 62 << 0.0;
}

// The result lands in both tables under the name proposed, as the command line's changes give
// it; the original stays as it was.
void TestModifyProfile::stores()
{
    QFETCH(QString, source);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(int, points);
    QFETCH(double, thickness);

    Fixture f;
    const QString before = f.everything();
    ModifyProfileWindow& w = f.open(source);
    f.play(steps);
    QCOMPARE(f.c<QLabel>("LabelMessage")->text(), QString());
    QCOMPARE(f.c<QLabel>("LabelName")->text(), "Nom proposé : " + name);
    QVERIFY(f.c<QPushButton>("CommandSave")->isEnabled());

    // Queued before the click, because the name is asked during it.
    f.dialogs.inputAnswers.enqueue(name);
    // Made before the click, so the signal sent during it is counted.
    QSignalSpy stored(&w, &ModifyProfileWindow::profileStored);
    QTest::mouseClick(f.c<QPushButton>("CommandSave"), Qt::LeftButton);
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].kind, QString("input"));
    QCOMPARE(f.dialogs.shown[0].text, QString("Nom du nouveau profil"));
    QCOMPARE(f.dialogs.shown[0].title, QString("Modifier le profil"));
    QCOMPARE(f.dialogs.shown[0].proposed, name);
    QCOMPARE(stored.count(), 1);
    QCOMPARE(stored[0][0].toString(), name);
    QCOMPARE(f.c<QLabel>("LabelMessage")->text(), QString("Profil « %1 » enregistré.").arg(name));

    SectionEdits::Edits edits;
    // i + 1 < size keeps an odd last entry from being read past the end.
    for (int i = 0; i + 1 < options.size(); i += 2)
        QVERIFY(SectionEdits::parseOption(edits, options[i], options[i + 1]));
    if (edits.blend)
        edits.blend->points = ProfileStore::points(f.collection.db(), edits.blend->other);
    // The same edits on the same stored points, so window and command line must give equal points
    // exactly, not roughly.
    const QVector<QPointF> expected =
        SectionEdits::apply(ProfileStore::points(f.collection.db(), source), edits);
    const QVector<QPointF> kept = ProfileStore::points(f.collection.db(), name);
    QCOMPARE(kept, expected);
    if (points > 0)
        QCOMPARE(kept.size(), points);

    // Measured as at import, so the stored Epaisseur and Courbure must equal what this gives for
    // the kept points.
    const ProfileStore::NewProfile measured = AirfoilExchange::measured(name, kept, {});
    const QString row = QString("Nom = '%1'").arg(name);
    QCOMPARE(f.collection.scalar("SELECT Epaisseur FROM TYPE_PROFILS WHERE " + row).toDouble(),
             measured.epaisseur);
    QCOMPARE(f.collection.scalar("SELECT Courbure FROM TYPE_PROFILS WHERE " + row).toDouble(),
             measured.courbure);
    QCOMPARE(f.collection.scalar("SELECT Commentaire FROM TYPE_PROFILS WHERE " + row).toString(), comment);
    if (thickness > 0)
        QVERIFY2(std::abs(measured.epaisseur - thickness) < 0.05,
                 qPrintable(QString::number(measured.epaisseur)));

    // The original as it was: the new profile's rows taken away, the tables are those of before.
    ProfileStore::remove(f.collection.db(), name);
    QCOMPARE(f.everything(), before);
}

void TestModifyProfile::refusesChanges_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message");
    QTest::newRow("too thick") << QStringList{"CheckThickness", "TextThickness=60"}
                               << "Épaisseur 60 % : doit être comprise entre 0 et 50 %";
    // Zero is refused as 60 is, so the message's bound 0 is excluded.
    QTest::newRow("no thickness") << QStringList{"CheckThickness", "TextThickness=0"}
                                  << "Épaisseur 0 % : doit être comprise entre 0 et 50 %";
    QTest::newRow("hinge outside")
        << QStringList{"CheckFlap", "TextFlapX=1,2"}
        << "Position de la charnière 120 % : doit être comprise entre 0 et 100 % de la "
           "corde, bornes exclues";
    QTest::newRow("gap wider than the section") << QStringList{"CheckGap", "TextGap=12"}
                                                << "Épaisseur de bord de fuite 12 % : dépasse l'épaisseur du "
                                                   "profil sur la longueur de raccord (8,93 %)";
    QTest::newRow("too few points") << QStringList{"CheckPoints", "TextPoints=10"}
                                    << "Nombre de points 10 : doit être compris entre 20 et 1000";
    // A number that is not whole has its own message, apart from the range check.
    QTest::newRow("points not whole") << QStringList{"CheckPoints", "TextPoints=80,5"}
                                      << "Nombre de points « 80,5 » : doit être un nombre entier";
    QTest::newRow("not a number") << QStringList{"CheckCamber", "TextCamber=deux"}
                                  << "Cambrure : « deux » n'est pas un nombre";
}

// A refused change is said in the window; nothing can be stored, and nothing is asked.
void TestModifyProfile::refusesChanges()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, message);
    Fixture f;
    const QString before = f.everything();
    ModifyProfileWindow& w = f.open("RG15");
    f.play(steps);
    QCOMPARE(f.c<QLabel>("LabelMessage")->text(), message);
    QVERIFY(!f.c<QPushButton>("CommandSave")->isEnabled());
    // A refused change leaves the preview with no modified outline.
    QVERIFY(f.c<SectionPreview>("Preview")->modified().isEmpty());
    f.dialogs.inputAnswers.enqueue("RG15 X");
    // Called straight on the slot, past the disabled button: with a name queued, the slot itself
    // must ask nothing and store nothing.
    w.CommandSave_Click();
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.everything(), before);
}

void TestModifyProfile::refusesName_data()
{
    // An empty optional queues no answer; the "cancelled" row expects one dialog shown and an
    // empty message.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("reserved")
        << std::optional<QString>("non documenté")
        << "« non documenté » est le nom du profil réservé, qui ne peut pas être remplacé : "
           "rien n'a été enregistré.";
    // Spaces and another case still make it taken; the message shows the name trimmed.
    QTest::newRow("taken")
        << std::optional<QString>(" e387 ")
        << "Le nom « e387 » est déjà celui d'un profil de la collection. Rien n'a été enregistré.";
    QTest::newRow("tab") << std::optional<QString>("RG15\tmince")
                         << "Le nom contient une tabulation. Rien n'a été enregistré.";
    QTest::newRow("cancelled") << std::optional<QString>() << QString();
}

// The name asked may not be the reserved profile's, nor another profile's.
void TestModifyProfile::refusesName()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, message);
    Fixture f;
    const QString before = f.everything();
    ModifyProfileWindow& w = f.open("RG15");
    QSignalSpy stored(&w, &ModifyProfileWindow::profileStored);
    f.play({"CheckThickness", "TextThickness=7,5"});
    if (answer)
        f.dialogs.inputAnswers.enqueue(*answer);
    QTest::mouseClick(f.c<QPushButton>("CommandSave"), Qt::LeftButton);
    // Only the name dialog: no further question or warning box follows a refusal.
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.c<QLabel>("LabelMessage")->text(), message);
    QCOMPARE(stored.count(), 0);
    QCOMPARE(f.everything(), before);
}

// Both outlines at one scale, the original green and the result yellow, with their measures.
void TestModifyProfile::preview()
{
    Fixture f;
    ModifyProfileWindow& w = f.open("RG15");
    QCOMPARE(w.objectName(), QString("MODIFIER_PROFIL"));
    QCOMPARE(w.windowTitle(), QString("Modifier le profil RG15"));
    QCOMPARE(f.c<QLabel>("LabelOriginal")->text(),
             QString("Original : épaisseur 8,92 % à 30 %, cambrure 1,76 % à 40 % de la corde"));
    QCOMPARE(f.c<QLabel>("LabelMessage")->text(), QString("Cochez les modifications à appliquer."));
    QVERIFY(!f.c<QPushButton>("CommandSave")->isEnabled());
    // The value box stays disabled until its check box is ticked.
    QVERIFY(!f.c<QLineEdit>("TextThickness")->isEnabled());

    f.play({"CheckThickness", "TextThickness=7,5", "CheckFlap", "TextFlapX=0,75", "TextFlapDegrees=5"});
    QCOMPARE(f.c<QLabel>("LabelModified")->text(),
             QString("Modifié : épaisseur 7,52 % à 30 %, cambrure 3,04 % à 74 % de la corde"));
    // Measured from the window's own result, so the label must show what would be stored.
    const ProfileStore::NewProfile stored = AirfoilExchange::measured("", w.result(), {});
    QCOMPARE(f.c<QLabel>("LabelStored")->text(),
             QString("Enregistré avec Epaisseur %1 % et Courbure %2 % (mesurées comme à l'import)")
                 .arg(QString::number(stored.epaisseur, 'f', 2).replace('.', ','),
                      QString::number(stored.courbure, 'f', 2).replace('.', ',')));

    SectionPreview* preview = f.c<SectionPreview>("Preview");
    QCOMPARE(preview->modified(), w.result());
    const QTransform t = preview->transform();
    // The same scale both ways, the leading edge on the right as on the main window's plot, the
    // upper surface up.
    QCOMPARE(t.m11(), t.m22());
    // A negative x scale puts x = 0, the leading edge, on the right.
    QVERIFY(t.m11() < 0);
    QVERIFY(t.map(QPointF(0, 0)).x() > t.map(QPointF(1, 0)).x());
    // A point above the chord lands higher on screen, at a smaller y.
    QVERIFY(t.map(QPointF(0.3, 0.05)).y() < t.map(QPointF(0.3, 0)).y());
    // No rotation or shear.
    QCOMPARE(t.m12(), 0.0);
    QCOMPARE(t.m21(), 0.0);
    const QImage picture = preview->grab().toImage();
    int green = 0, yellow = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Each test adds 0 or 1; bright green with little red and blue counts as the original,
            // bright green and red as the result.
            green += c.green() > 200 && c.red() < 60 && c.blue() < 60;
            yellow += c.green() > 200 && c.red() > 200 && c.blue() < 60;
        }
    }
    // More than 200 pixels of each shows that both outlines were drawn.
    QVERIFY2(green > 200 && yellow > 200, qPrintable(QString("%1 green, %2 yellow").arg(green).arg(yellow)));

    // A screenshot is saved only when this variable names a folder.
    const QString folder = qEnvironmentVariable("PROFILS_SCREENSHOTS");
    if (!folder.isEmpty())
        QVERIFY(w.grab().save(QDir(folder).filePath("modifier_profil.png")));
}

// QTEST_MAIN rather than a GUI-less main, since the test shows and grabs windows.
QTEST_MAIN(TestModifyProfile)
#include "tst_modifyprofile.moc"
