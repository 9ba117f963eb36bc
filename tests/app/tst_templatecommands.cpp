/*
 * Tests TemplateCommands on its own. A fixture builds a one-profile collection, scripted dialogs
 * and one scripted printer, and hands the commands a database getter and default options. The
 * tests check three things: printedChord reads a comma decimal and refuses a chord over the limit
 * with an "Imprimer" dialog; print finds the profile from a padded lower-case name and sends one
 * page; and without printers set, print returns empty text and shows nothing.
 */
#include "AirfoilGeometry.h"
#include "Database.h"
#include "PageReader.h"
#include "ScriptedDialogs.h"
#include "ScriptedPrinters.h"
#include "TemplateCommands.h"
#include "TestCollection.h"

#include <QtTest>

// The template commands driven without the main window: a collection, scripted printers and
// the chord's text, as the window hands them over.
class TestTemplateCommands : public QObject
{
    Q_OBJECT

private slots:
    void printsFromTheCollection();
    void refusedChordPrintsNothing();
    void withoutPrintersNothingIsSent();
};

namespace {

struct Fixture
{
    TestCollection collection;
    ScriptedDialogs dialogs;
    ScriptedPrinters printers;
    // Members are built in declaration order, so commands comes after the dialogs it takes. The
    // lambda reads collection through this only when it is called.
    TemplateCommands commands{dialogs, [this] { return collection.db(); }, [] { return TemplateOptions(); }};

    Fixture()
    {
        collection.addProfile(QStringLiteral("NACA 2412"), AirfoilGeometry::naca(QStringLiteral("2412")));
        ScriptedPrinters::Printer p;
        p.name = QStringLiteral("P");
        p.answers = true;
        // Orientation 2 is the across layout, as in uprightAndAcross; answers set to true makes
        // the printer usable.
        p.orientation = 2;
        printers.printers = {p};
    }
};

} // namespace

void TestTemplateCommands::printsFromTheCollection()
{
    Fixture f;
    f.commands.setPrinters(&f.printers);
    // The chord is typed in centimetres: "12,5" gives 12.5, which the page and the message show as
    // 125 mm.
    const std::optional<double> chord = f.commands.printedChord(QStringLiteral("12,5"));
    QCOMPARE(chord, std::optional<double>(12.5));
    QCOMPARE(f.commands.print(QStringLiteral(" naca 2412 "), *chord),
             QStringLiteral("Gabarit de naca 2412 envoyé à l'imprimante P : corde 125 mm."));
    QCOMPARE(f.printers.sent.size(), 1);
    QCOMPARE(PageReader::textLine(f.printers.sent.first(), QStringLiteral("Corde"), 16), QStringLiteral("Corde :  125 mm"));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestTemplateCommands::refusedChordPrintsNothing()
{
    Fixture f;
    f.commands.setPrinters(&f.printers);
    // 500,1 cm is just over the 500 cm limit, so no chord comes back and the refusal is shown
    // before anything is sent.
    QCOMPARE(f.commands.printedChord(QStringLiteral("500,1")), std::nullopt);
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown.first().title, QStringLiteral("Imprimer"));
    QVERIFY(f.printers.sent.isEmpty());
}

void TestTemplateCommands::withoutPrintersNothingIsSent()
{
    Fixture f;
    // setPrinters was never called, so print has nowhere to send and returns an empty string
    // without a dialog.
    QCOMPARE(f.commands.print(QStringLiteral("NACA 2412"), 20), QString());
    QVERIFY(f.dialogs.shown.isEmpty());
}

QTEST_MAIN(TestTemplateCommands)
#include "tst_templatecommands.moc"
