/*
 * Drives WingRibsWindow as a user would, on a collection holding two NACA profiles. Typing into a
 * field redraws the ribs in both previews; a description the window refuses empties them and puts
 * the reason in the label under them. Panels are saved to, reopened from and deleted from the
 * collection, exported to PDF, SVG or DXF, and printed through ScriptedPrinters. typeTaperedPanel
 * types the fields that taperedPanel() is compared with, and the last test reaches the window from
 * the main window's menu through MainWindowFixture.
 */
#include "AirfoilGeometry.h"
#include "CollectionCheck.h"
#include "Database.h"
#include "MainWindowFixture.h"
#include "RibSetView.h"
#include "RibSheets.h"
#include "ScriptedPrinters.h"
#include "TaperedPanel.h"
#include "WingPanelJson.h"
#include "WingPanels.h"
#include "WingRibsWindow.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

struct Collection
{
    TestCollection collection;
    ScriptedDialogs dialogs;

    Collection()
    {
        // One transaction: a point at a time, each written through to the disk, takes seconds.
        QSqlDatabase db = collection.db();
        // QVERIFY returns from the constructor on failure, which leaves the collection without
        // profiles, so the test's own checks then fail.
        QVERIFY(db.transaction());
        for (const char* digits : {"2412", "0009"})
            collection.addProfile(QStringLiteral("NACA ") + QLatin1String(digits),
                                  AirfoilGeometry::naca(QLatin1String(digits)));
        QVERIFY(db.commit());
    }
    std::unique_ptr<WingRibsWindow> open(Printers* printers = nullptr)
    {
        // Each call builds a new window on the same database, starting from NACA 2412. It is owned
        // by the returned pointer, so a test closes a window simply by leaving its scope before
        // reopening.
        return std::make_unique<WingRibsWindow>(dialogs, collection.db(), QStringLiteral("NACA 2412"),
                                                printers);
    }
};

// A notch added with its button, then its cells typed.
void addNotch(QWidget& window, const QString& position, const QString& width, const QString& depth, bool top,
              bool bottom)
{
    // The button appends a row, so the new row is the last. The cells are written without checks,
    // so the button must put an item in every cell: three texts, then top and bottom check states.
    control<QPushButton>(window, QStringLiteral("CommandAddNotch"))->click();
    QTableWidget* grid = control<QTableWidget>(window, QStringLiteral("GridNotches"));
    const int row = grid->rowCount() - 1;
    grid->item(row, 0)->setText(position);
    grid->item(row, 1)->setText(width);
    grid->item(row, 2)->setText(depth);
    grid->item(row, 3)->setCheckState(top ? Qt::Checked : Qt::Unchecked);
    grid->item(row, 4)->setCheckState(bottom ? Qt::Checked : Qt::Unchecked);
}

// A tapered panel of ten ribs with two spar notches and both stock cut-outs, typed in French.
void typeTaperedPanel(QWidget& w)
{
    // Root chord 220, tip 140, span 600 and ten ribs, with decimals typed with a comma ("1,5",
    // "4,5"). No stations are typed, so they follow from the span and the count.
    typeIntoCombo(w, "ComboRootProfile", QStringLiteral("NACA 2412"));
    typeIntoCombo(w, "ComboTipProfile", QStringLiteral("NACA 0009"));
    typeInto(w, "TextRootChord", QStringLiteral("220"));
    typeInto(w, "TextTipChord", QStringLiteral("140"));
    typeInto(w, "TextSpan", QStringLiteral("600"));
    typeInto(w, "TextRibCount", QStringLiteral("10"));
    typeInto(w, "TextSweep", QStringLiteral("20"));
    typeInto(w, "TextWashout", QStringLiteral("2"));
    typeInto(w, "TextWashoutAxis", QStringLiteral("25"));
    typeInto(w, "TextSheeting", QStringLiteral("1,5"));
    addNotch(w, QStringLiteral("30"), QStringLiteral("6"), QStringLiteral("3"), true, true);
    addNotch(w, QStringLiteral("65"), QStringLiteral("4,5"), QStringLiteral("2"), false, true);
    typeInto(w, "TextLeadingStockWidth", QStringLiteral("5"));
    typeInto(w, "TextLeadingStockHeight", QStringLiteral("5"));
    typeInto(w, "TextTrailingStockWidth", QStringLiteral("20"));
    typeInto(w, "TextTrailingStockHeight", QStringLiteral("3"));
}

// With PROFILS_SCREENSHOTS naming a folder, the window's two tabs as NAME.png and
// NAME-planches.png there, to be looked at.
void saveScreenshots(WingRibsWindow& w, const QString& name)
{
    // With the variable unset nothing is shown or written. Otherwise the window is shown and
    // waited for, both tabs are grabbed, and the first tab is made current again so the test goes
    // on from there.
    if (qEnvironmentVariableIsEmpty("PROFILS_SCREENSHOTS"))
        return;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString folder = qEnvironmentVariable("PROFILS_SCREENSHOTS");
    w.grab().save(folder + QStringLiteral("/%1.png").arg(name));
    control<QTabWidget>(w, QStringLiteral("TabPreview"))->setCurrentIndex(1);
    w.grab().save(folder + QStringLiteral("/%1-planches.png").arg(name));
    control<QTabWidget>(w, QStringLiteral("TabPreview"))->setCurrentIndex(0);
}

int shownRibs(const WingRibsWindow& w, const char* view)
{
    // The number of ribs the named RibSetView currently draws, zero when the description was
    // refused.
    return int(control<RibSetView>(w, QLatin1String(view))->ribs().size());
}

QString message(const WingRibsWindow& w)
{
    // The label under the drawing, empty when nothing is refused.
    return control<QLabel>(w, QStringLiteral("LabelMessage"))->text();
}

} // namespace

class TestWingRibsWindow : public QObject
{
    Q_OBJECT

private slots:
    void typedFieldsDrawRibs_data();
    void typedFieldsDrawRibs();
    void refusedDescription_data();
    void refusedDescription();
    void savedPanelReopens();
    void buildingFieldsSavedAndDrawn();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void readOnlyCollectionCannotSave();
    void exportWritesFile_data();
    void exportWritesFile();
    void printed_data();
    void printed();
    void refusedWritesNothing();
    void menuOpensWindow();
};

void TestWingRibsWindow::typedFieldsDrawRibs_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("stations"); // of the ribs drawn

    // Four ribs over the default 600 mm are spaced 600 / (4 − 1) = 200 mm apart. A span of 300.6
    // with the default ten ribs gives 300.6 / 9 = 33.4. Stations may be separated by blanks or by
    // semicolons with blanks, and use a decimal comma.
    QTest::newRow("count") << "TextRibCount"
                           << "4" << QList<double>{0, 200, 400, 600};
    QTest::newRow("span, decimal comma")
        << "TextSpan"
        << "300,6" << QList<double>{0, 33.4, 66.8, 100.2, 133.6, 167, 200.4, 233.8, 267.2, 300.6};
    QTest::newRow("span, decimal point")
        << "TextSpan"
        << "300.6" << QList<double>{0, 33.4, 66.8, 100.2, 133.6, 167, 200.4, 233.8, 267.2, 300.6};
    QTest::newRow("stations, blanks") << "TextStations"
                                      << "0 150 450,5 600" << QList<double>{0, 150, 450.5, 600};
    QTest::newRow("stations, semicolons") << "TextStations"
                                          << "0;300 ; 600" << QList<double>{0, 300, 600};
}

// Every change of a field draws the set again: the panel from above and the ribs, one per station.
void TestWingRibsWindow::typedFieldsDrawRibs()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QList<double>, stations);
    Collection c;
    auto w = c.open();
    // A fresh collection opens on a new panel that gives ten ribs.
    QCOMPARE(w->ribs().size(), 10); // a new panel: 600 mm, ten ribs
    typeInto(*w, field.toLatin1().constData(), text);

    QCOMPARE(w->ribs().size(), stations.size());
    for (int i = 0; i < stations.size(); ++i) {
        // Ribs are numbered R1, R2 and so on, in station order.
        QCOMPARE(w->ribs()[i].number, QStringLiteral("R%1").arg(i + 1));
        // A tolerance is used because stations come from division, and 33.4 is not exact in a
        // double.
        QVERIFY2(qAbs(w->ribs()[i].station - stations[i]) < 1e-9,
                 qPrintable(QString::number(w->ribs()[i].station)));
    }
    QCOMPARE(shownRibs(*w, "PreviewPlan"), stations.size());
    QCOMPARE(shownRibs(*w, "PreviewRibs"), stations.size());
    QVERIFY(w->refusal().isEmpty());
    QVERIFY(message(*w).isEmpty());
    QVERIFY(w->sheetCount() >= 1);
}

void TestWingRibsWindow::refusedDescription_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");

    // The check uses contains, so a field's name is enough where the rest of the reason is not
    // pinned down. "6OO" and "1OO" hold the letter O, and a station list reports only its bad
    // token.
    QTest::newRow("span not a number") << "TextSpan"
                                       << "6OO"
                                       << "Envergure : « 6OO » n'est pas un nombre";
    QTest::newRow("count not whole") << "TextRibCount"
                                     << "2,5"
                                     << "Nombre de nervures : « 2,5 » n'est pas un nombre entier";
    QTest::newRow("station not a number") << "TextStations"
                                          << "0 1OO 600"
                                          << "Stations : « 1OO » n'est pas un nombre";
    QTest::newRow("tip chord zero") << "TextTipChord"
                                    << "0"
                                    << "Corde de saumon 0 mm : doit être supérieure à 0";
    QTest::newRow("washout axis") << "TextWashoutAxis"
                                  << "120"
                                  << "Axe du vrillage";
    QTest::newRow("sheeting negative") << "TextSheeting"
                                       << "-1"
                                       << "Coffrage -1 mm : ne peut pas être négatif";
    QTest::newRow("stock half given") << "TextLeadingStockWidth"
                                      << "5"
                                      << "Découpe de bord d'attaque : hauteur";
    QTest::newRow("jig tabs on a board of nothing")
        << "TextTabWidth"
        << "6"
        << "Pieds de gabarit : la nervure R1 descend à 0 mm du chantier ; il "
           "faut une hauteur au-dessus du chantier d'au moins 1 mm";
    QTest::newRow("holes not whole") << "TextHoleCount"
                                     << "2,5"
                                     << "Évidements : « 2,5 » n'est pas un nombre entier";
    QTest::newRow("kerf too wide") << "TextKerf"
                                   << "3"
                                   << "Largeur du trait de coupe 3 mm : doit être comprise entre 0 et 2 mm";
    QTest::newRow("tip profile missing") << "ComboTipProfile"
                                         << "NACA 6409"
                                         << "« NACA 6409 » : absent de la collection";
}

// A description the ribs cannot be made of: no drawing, and the line under it says which field
// is wrong and why. Put right, the drawing comes back.
void TestWingRibsWindow::refusedDescription()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, said);
    Collection c;
    auto w = c.open();
    // The field's text is kept so it can be typed back. The "Combo" prefix chooses between a combo
    // box's current text and a line edit's text.
    const QString before = field.startsWith(QLatin1String("Combo"))
                               ? control<QComboBox>(*w, field)->currentText()
                               : control<QLineEdit>(*w, field)->text();
    if (field.startsWith(QLatin1String("Combo")))
        typeIntoCombo(*w, field.toLatin1().constData(), text);
    else
        typeInto(*w, field.toLatin1().constData(), text);

    // A refusal leaves no ribs, empty previews and no sheets, and the label shows the same text as
    // refusal().
    QVERIFY(w->ribs().isEmpty());
    QCOMPARE(shownRibs(*w, "PreviewPlan"), 0);
    QCOMPARE(shownRibs(*w, "PreviewRibs"), 0);
    QCOMPARE(w->sheetCount(), 0);
    QVERIFY2(w->refusal().contains(said), qPrintable(w->refusal()));
    QCOMPARE(message(*w), w->refusal());

    if (field.startsWith(QLatin1String("Combo")))
        typeIntoCombo(*w, field.toLatin1().constData(), before);
    else
        typeInto(*w, field.toLatin1().constData(), before);
    // Typing the old text back gives the ten ribs again and clears the label. No dialog was shown
    // at any point.
    QCOMPARE(w->ribs().size(), 10);
    QVERIFY(message(*w).isEmpty());
    QVERIFY(c.dialogs.shown.isEmpty());
}

// Saved under its name, the panel is in the collection; a window opened later lists it, loads
// it, and the fields give the same panel and the same ribs.
void TestWingRibsWindow::savedPanelReopens()
{
    Collection c;
    // The ribs drawn before saving, kept to compare outlines after reopening.
    QVector<Ribs::Rib> drawn;
    {
        // The first window lives only in this block, so it is gone before the panel is read back.
        auto w = c.open();
        typeTaperedPanel(*w);
        // typedPanel turns the fields back into a WingPanel, which must equal taperedPanel().
        QCOMPARE(w->typedPanel(), taperedPanel());
        QCOMPARE(w->ribs().size(), 10);
        drawn = w->ribs();
        typeIntoCombo(*w, "ComboPanel", QStringLiteral("Aile gauche"));
        control<QPushButton>(*w, QStringLiteral("CommandSave"))->click();
        QCOMPARE(message(*w), QStringLiteral("Panneau « Aile gauche » enregistré dans la collection."));

        saveScreenshots(*w, QStringLiteral("nervures"));
    }
    QVERIFY(c.dialogs.shown.isEmpty());
    Database::close(c.collection.path());
    // Read back by a name in other capitals, the stored JSON still gives the typed panel, so
    // lookup by name ignores case.
    QCOMPARE(
        Ribs::wingPanelFromJson(*WingPanels::description(c.collection.db(), QStringLiteral("aile gauche"))),
        taperedPanel());

    auto again = c.open();
    QComboBox* panels = control<QComboBox>(*again, QStringLiteral("ComboPanel"));
    // The reopened window lists the one panel, selects it, and refills the fields, showing the
    // sheeting in the French form "1,5".
    QCOMPARE(panels->count(), 1);
    QCOMPARE(panels->currentText(), QStringLiteral("Aile gauche"));
    QCOMPARE(again->typedPanel(), taperedPanel());
    QCOMPARE(control<QLineEdit>(*again, QStringLiteral("TextSheeting"))->text(), QStringLiteral("1,5"));
    QCOMPARE(control<QTableWidget>(*again, QStringLiteral("GridNotches"))->rowCount(), 2);
    QCOMPARE(again->ribs().size(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(again->ribs()[i].outline, drawn[i].outline);

    // Changed and saved again under the same name, in other capitals: still one panel.
    typeInto(*again, "TextRibCount", QStringLiteral("12"));
    typeIntoCombo(*again, "ComboPanel", QStringLiteral("AILE GAUCHE"));
    control<QPushButton>(*again, QStringLiteral("CommandSave"))->click();
    // Saving under "AILE GAUCHE" replaces the panel rather than adding a second one, and the
    // stored name takes the new capitals.
    QCOMPARE(WingPanels::names(c.collection.db()), QStringList{QStringLiteral("AILE GAUCHE")});
    QCOMPARE(
        Ribs::wingPanelFromJson(*WingPanels::description(c.collection.db(), QStringLiteral("Aile gauche")))
            .ribCount,
        12);
}

// The stocks' shapes, the jig tabs, the lightening holes and the kerf, typed and picked: the
// ribs stand on feet over a board and have holes, and the panel saved reopens with them.
void TestWingRibsWindow::buildingFieldsSavedAndDrawn()
{
    Collection c;
    // The tapered panel plus the building fields. Tab positions typed as "15;80" percent become
    // 0.15 and 0.8, the tab width is 6 and the board 5, "Oblongs" is RoundedSlot, and the kerf is
    // typed with a point.
    Ribs::WingPanel expected = taperedPanel();
    expected.trailingEdgeStock.shape = Ribs::StockShape::Triangle;
    expected.jigTabs = {{0.15, 0.8}, 6, 5};
    expected.lighteningHoles = {3, 2.5, Ribs::HoleShape::RoundedSlot};
    expected.kerf = 0.2;
    {
        auto w = c.open();
        typeTaperedPanel(*w);
        control<QComboBox>(*w, QStringLiteral("ComboTrailingStockShape"))
            ->setCurrentText(QStringLiteral("Triangle"));
        typeInto(*w, "TextTabPositions", QStringLiteral("15;80"));
        typeInto(*w, "TextTabBoard", QStringLiteral("5"));
        typeInto(*w, "TextTabWidth", QStringLiteral("6"));
        typeInto(*w, "TextHoleCount", QStringLiteral("3"));
        typeInto(*w, "TextHoleMargin", QStringLiteral("2,5"));
        control<QComboBox>(*w, QStringLiteral("ComboHoleShape"))->setCurrentText(QStringLiteral("Oblongs"));
        typeInto(*w, "TextKerf", QStringLiteral("0.2"));
        QVERIFY2(w->refusal().isEmpty(), qPrintable(w->refusal()));
        QCOMPARE(w->typedPanel(), expected);
        QCOMPARE(w->ribs().size(), 10);
        for (const Ribs::Rib& rib : w->ribs()) {
            // Every rib stands on a board and has one tab cut per tab position, two here, and
            // carries the typed kerf.
            QVERIFY(!rib.board.isNull());
            QCOMPARE(rib.tabCuts.size(), 2);
            QCOMPARE(rib.kerf, 0.2);
        }
        QVERIFY(!w->ribs().first().holes.isEmpty());
        // The rib preview draws as many holes as the first rib has.
        QCOMPARE(control<RibSetView>(*w, QStringLiteral("PreviewRibs"))->ribs().first().holes.size(),
                 w->ribs().first().holes.size());
        saveScreenshots(*w, QStringLiteral("nervures-construction"));
        typeIntoCombo(*w, "ComboPanel", QStringLiteral("Aile droite"));
        control<QPushButton>(*w, QStringLiteral("CommandSave"))->click();
    }
    QVERIFY(c.dialogs.shown.isEmpty());
    auto again = c.open();
    QCOMPARE(again->typedPanel(), expected);
    // The reopened fields are written in the window's own form, "15 ; 80" and "0,2", not as they
    // were typed.
    QCOMPARE(control<QLineEdit>(*again, QStringLiteral("TextTabPositions"))->text(),
             QStringLiteral("15 ; 80"));
    QCOMPARE(control<QLineEdit>(*again, QStringLiteral("TextKerf"))->text(), QStringLiteral("0,2"));
    QCOMPARE(control<QComboBox>(*again, QStringLiteral("ComboHoleShape"))->currentText(),
             QStringLiteral("Oblongs"));
}

void TestWingRibsWindow::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

void TestWingRibsWindow::deleteAsksFirst()
{
    // The panel is saved directly, so the window opens with "Stab" selected.
    QFETCH(bool, yes);
    Collection c;
    WingPanels::save(c.collection.db(), QStringLiteral("Stab"), Ribs::wingPanelToJson(taperedPanel()));
    auto w = c.open();
    QCOMPARE(control<QComboBox>(*w, QStringLiteral("ComboPanel"))->currentText(), QStringLiteral("Stab"));
    c.dialogs.yesNoAnswers.enqueue(yes);
    control<QPushButton>(*w, QStringLiteral("CommandDelete"))->click();

    // Exactly one question is asked, with No as its default. Only a yes removes the panel from the
    // collection and from the combo box.
    QCOMPARE(c.dialogs.shown.size(), 1);
    QCOMPARE(c.dialogs.shown[0].kind, QStringLiteral("question"));
    QCOMPARE(c.dialogs.shown[0].text, QStringLiteral("Supprimer le panneau « Stab » de la collection ?"));
    QVERIFY(!c.dialogs.shown[0].defaultYes);
    QCOMPARE(WingPanels::names(c.collection.db()).isEmpty(), yes);
    QCOMPARE(control<QComboBox>(*w, QStringLiteral("ComboPanel"))->count(), yes ? 0 : 1);
}

// A collection that cannot be written shows its panels; saving and deleting are disabled, their
// tooltips saying why.
void TestWingRibsWindow::readOnlyCollectionCannotSave()
{
    Collection c;
    WingPanels::save(c.collection.db(), QStringLiteral("Stab"), Ribs::wingPanelToJson(taperedPanel()));
    // The collection is closed and its file made read-only before the window opens on it.
    Database::close(c.collection.path());
    QVERIFY(
        QFile::setPermissions(c.collection.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    auto w = c.open();
    QCOMPARE(w->typedPanel(), taperedPanel());
    QCOMPARE(w->ribs().size(), 10);
    for (const QString& name : {QStringLiteral("CommandSave"), QStringLiteral("CommandDelete")}) {
        QPushButton* button = control<QPushButton>(*w, name);
        QVERIFY(!button->isEnabled());
        // Both buttons carry the same reason from CollectionCheck, while Export stays enabled.
        QCOMPARE(button->toolTip(), CollectionCheck::readOnlyReason());
    }
    QVERIFY(control<QPushButton>(*w, QStringLiteral("CommandExport"))->isEnabled());
}

void TestWingRibsWindow::exportWritesFile_data()
{
    // A chosen name without a suffix is written as a PDF, and a DXF file is recognised by the word
    // CONTOUR it holds.
    QTest::addColumn<QString>("answer");   // the file chosen
    QTest::addColumn<QString>("written");  // the file written, or the stem of the files of each piece
    QTest::addColumn<QByteArray>("holds"); // what every file written holds
    QTest::newRow("pdf") << "aile.pdf"
                         << "aile.pdf" << QByteArray("%PDF-");
    QTest::newRow("svg") << "aile.svg"
                         << "aile.svg" << QByteArray("<svg");
    QTest::newRow("dxf") << "aile.dxf"
                         << "aile.dxf" << QByteArray("CONTOUR");
    QTest::newRow("no suffix: pdf") << "aile"
                                    << "aile.pdf" << QByteArray("%PDF-");
}

// The file is asked for with the panel's name proposed, written as the sheets show the ribs (a
// PDF of every sheet, an SVG or DXF drawing per sheet), and what was written is said.
void TestWingRibsWindow::exportWritesFile()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QByteArray, holds);
    Collection c;
    auto w = c.open();
    typeTaperedPanel(*w);
    typeIntoCombo(*w, "ComboPanel", QStringLiteral("Aile"));
    const QString folder = c.collection.folder();
    // The full path is queued as the answer to the save dialog, so the file lands in the test's
    // folder.
    c.dialogs.saveAnswers.enqueue(folder + QLatin1Char('/') + answer);
    control<QPushButton>(*w, QStringLiteral("CommandExport"))->click();

    // The sheets are rebuilt from the window's ribs on A4, in the window's orientation, to know
    // how many files to expect. A PDF holds everything in one file; other formats give one file
    // per piece, named by RibFiles::piecePath from the stem, the piece index and the count.
    const RibSheets sheets(w->ribs(), Paper::A4,
                           control<QRadioButton>(*w, QStringLiteral("OptionPortrait"))->isChecked());
    QCOMPARE(w->sheetCount(), sheets.sheetCount());
    const int files = written.endsWith(QLatin1String(".pdf")) ? 1 : sheets.pieceCount();
    for (int k = 0; k < files; ++k) {
        QFile file(RibFiles::piecePath(folder + QLatin1Char('/') + written, k, files));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QVERIFY(file.readAll().contains(holds));
    }
    QCOMPARE(c.dialogs.messages().size(), 1);
    QVERIFY2(c.dialogs.messages()[0].startsWith(QStringLiteral("Nervures écrites : ")),
             qPrintable(c.dialogs.messages()[0]));
    // The message names what was written, and chopped(4) drops the four-character suffix such as
    // ".pdf".
    QVERIFY2(c.dialogs.messages()[0].contains(written.chopped(4)), qPrintable(c.dialogs.messages()[0]));
}

void TestWingRibsWindow::printed_data()
{
    QTest::addColumn<bool>("printer"); // a printer that answers, or none at all
    QTest::newRow("printer") << true;
    QTest::newRow("no printer") << false;
}

// The sheets go to the printer in one document, a page per sheet; without a printer the user is
// told and nothing is sent.
void TestWingRibsWindow::printed()
{
    QFETCH(bool, printer);
    Collection c;
    ScriptedPrinters printers;
    // Without this line ScriptedPrinters offers no printer at all.
    if (printer)
        printers.printers = {{QStringLiteral("Atelier"), 1, true}};
    auto w = c.open(&printers);
    typeTaperedPanel(*w);
    control<QPushButton>(*w, QStringLiteral("CommandPrint"))->click();

    // With no printer nothing is sent, and the user gets exactly one message.
    if (!printer) {
        QVERIFY(printers.sent.isEmpty());
        QCOMPARE(c.dialogs.messages().size(), 1);
        return;
    }
    QCOMPARE(printers.sent.size(), 1);
    // The print goes to the printer offered as a single document, no dialog is shown, and the
    // label gives the sheet count, more than one for the tapered panel.
    QCOMPARE(printers.current, QStringLiteral("Atelier"));
    QVERIFY(c.dialogs.shown.isEmpty());
    QCOMPARE(message(*w),
             QStringLiteral("Nervures envoyées à l'imprimante : %1 planches.").arg(w->sheetCount()));
    QVERIFY(w->sheetCount() > 1);
}

// A description refused asks for no file, writes and prints nothing, and says why.
void TestWingRibsWindow::refusedWritesNothing()
{
    Collection c;
    ScriptedPrinters printers;
    printers.printers = {{QStringLiteral("Atelier"), 1, true}};
    auto w = c.open(&printers);
    // A span of 0 is refused, so neither export nor print has ribs to work with.
    typeInto(*w, "TextSpan", QStringLiteral("0"));
    QVERIFY(!w->refusal().isEmpty());
    const QString file = c.collection.folder() + QStringLiteral("/aile.pdf");
    c.dialogs.saveAnswers.enqueue(file);
    control<QPushButton>(*w, QStringLiteral("CommandExport"))->click();
    control<QPushButton>(*w, QStringLiteral("CommandPrint"))->click();

    // The queued answer is still there, so no file was asked for. No file is written and nothing
    // is printed, and each button shows the refusal followed by the same line asking for the
    // description to be corrected.
    QCOMPARE(c.dialogs.saveAnswers.size(), 1);
    QVERIFY(!QFile::exists(file));
    QVERIFY(printers.sent.isEmpty());
    QCOMPARE(c.dialogs.messages().size(), 2);
    for (const QString& said : c.dialogs.messages())
        QCOMPARE(said, w->refusal() + QStringLiteral("\nCorrigez la description du panneau."));
}

// "Fichiers > Nervures de l'aile…" stands after the template's export and opens the window on
// the current profile; a second time shows the same window.
void TestWingRibsWindow::menuOpensWindow()
{
    MainWindowFixture f;
    // The profile must be in the collection before enter() and the window opening, as
    // MainWindowFixture expects.
    f.collection.addProfile(QStringLiteral("NACA 2412"), AirfoilGeometry::naca(QStringLiteral("2412")));
    f.collection.enter();
    Profils& w = f.open();
    QMenu* menu = control<QMenu>(w, QStringLiteral("IM_Fich"));
    const QList<QAction*> actions = menu->actions();
    QAction* action = w.findChild<QAction*>(QStringLiteral("IM_NERVURES"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("&Nervures de l'aile…"));
    // The wing ribs entry sits directly after IM_GABARIT in the Fichiers menu.
    QCOMPARE(actions.indexOf(action),
             actions.indexOf(w.findChild<QAction*>(QStringLiteral("IM_GABARIT"))) + 1);

    action->trigger();
    // The main window keeps the wing ribs window it opened, reachable through wingWindow().
    auto* window = qobject_cast<WingRibsWindow*>(w.wingWindow());
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Nervures de l'aile"));
    QCOMPARE(control<QComboBox>(*window, QStringLiteral("ComboRootProfile"))->currentText(),
             QStringLiteral("NACA 2412"));
    QCOMPARE(window->ribs().size(), 10);
    // A second trigger reuses the same window instead of making another child.
    action->trigger();
    QCOMPARE(w.wingWindow(), window);
    QCOMPARE(w.findChildren<WingRibsWindow*>().size(), 1);
    window->close();
    // The pointer is cleared only after the close has been processed, so the check is retried
    // while events run.
    QTRY_VERIFY(!w.wingWindow());
}

QTEST_MAIN(TestWingRibsWindow)
#include "tst_wingribswindow.moc"
