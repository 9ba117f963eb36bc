/*
 * Drives the main window's "IM_GABARIT" action, which writes a template for the picked profile at
 * the chord typed in Text2. Each data row queues one save-file answer in the scripted dialogs,
 * then triggers the action. The test then checks four things: whether that answer was taken, the
 * start of the single message and its box title, the exact files left in the collection's folder,
 * and the page size of a PDF. Rows cover three formats, a name with no suffix, a chord long enough
 * for three sheets, cancelling, and chords or profiles refused before any file is asked for.
 */
#include "AirfoilGeometry.h"
#include "MainWindowFixture.h"
#include "PageReader.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// The box title expected whenever a row says something.
const QString Title = QStringLiteral("Exporter le gabarit");

struct Fixture : MainWindowFixture
{
    Fixture()
    {
        collection.addProfile(QStringLiteral("NACA 2412"), AirfoilGeometry::naca(QStringLiteral("2412")),
                              {{"Epaisseur", 12.0}});
        collection.enter();
        open();
    }
};

} // namespace

class TestTemplateExport : public QObject
{
    Q_OBJECT

private slots:
    void exported_data();
    void exported();
};

void TestTemplateExport::exported_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("chord");   // Emplanture, in centimetres
    QTest::addColumn<QString>("answer");  // the file chosen, in the collection's folder; empty: cancelled
    QTest::addColumn<QString>("message"); // %1: the file's path; empty: nothing said
    QTest::addColumn<QString>("written"); // the file that must exist afterwards; empty: none
    QTest::addColumn<bool>("asked");      // whether the file was asked for

    QTest::newRow("pdf") << "NACA 2412"
                         << "20"
                         << "rib.pdf"
                         << "Gabarit écrit : %1 (1 page)"
                         << "rib.pdf" << true;
    QTest::newRow("svg") << "NACA 2412"
                         << "20"
                         << "rib.svg"
                         << "Gabarit écrit : %1"
                         << "rib.svg" << true;
    QTest::newRow("dxf") << "NACA 2412"
                         << "20"
                         << "rib.dxf"
                         << "Gabarit écrit : %1"
                         << "rib.dxf" << true;
    // A name with no suffix is written as PDF, so the file and the path in the message both gain
    // ".pdf".
    QTest::newRow("no suffix: pdf") << "NACA 2412"
                                    << "20"
                                    << "rib"
                                    << "Gabarit écrit : %1.pdf (1 page)"
                                    << "rib.pdf" << true;
    // 60 cm is 600 mm, more than one landscape A4 sheet holds, so the single PDF carries three
    // pages.
    QTest::newRow("60 cm on three sheets") << "NACA 2412"
                                           << "60"
                                           << "long.pdf"
                                           << "Gabarit écrit : %1 (3 pages)"
                                           << "long.pdf" << true;
    QTest::newRow("cancelled") << "NACA 2412"
                               << "20"
                               << ""
                               << ""
                               << "" << true;
    // The chord is checked before the file dialog, so the queued answer is never taken and asked
    // is false.
    QTest::newRow("chord not a number")
        << "NACA 2412"
        << "vingt"
        << "rib.pdf"
        << "Emplanture : « vingt » n'est pas un nombre.\nTapez la corde en centimètres (par exemple 12,5).\n"
           "Aucun gabarit n'a été écrit."
        << "" << false;
    QTest::newRow("zero chord") << "NACA 2412"
                                << "0"
                                << "rib.pdf"
                                << "Corde refusée : 0 mm. La corde doit être un nombre plus grand que 0.\n"
                                   "Aucun gabarit n'a été écrit."
                                << "" << false;
    // The refusal gives the chord already in millimetres: -3 cm becomes -30 mm.
    QTest::newRow("negative chord")
        << "NACA 2412"
        << "-3"
        << "rib.pdf"
        << "Corde refusée : -30 mm. La corde doit être un nombre plus grand que 0.\n"
           "Aucun gabarit n'a été écrit."
        << "" << false;
    // 501 cm is 5010 mm, over the 5000 mm limit.
    QTest::newRow("over 5 m") << "NACA 2412"
                              << "501"
                              << "rib.pdf"
                              << "Corde refusée : 5010 mm. Le gabarit va jusqu'à 5 m (5000 mm).\n"
                                 "Aucun gabarit n'a été écrit."
                              << "" << false;
    QTest::newRow("no points")
        << "Vide"
        << "20"
        << "rib.pdf"
        << "Le profil « Vide » n'a pas de points : pas de gabarit.\nAucun gabarit n'a été écrit."
        << "" << false;
    // Profils.mdb is the collection file itself, so a path that uses it as a folder cannot be
    // written. Only the start of the message is compared.
    QTest::newRow("folder that is a file") << "NACA 2412"
                                           << "20"
                                           << "Profils.mdb/rib.pdf"
                                           << "Impossible d'écrire le fichier %1 : "
                                           << "" << true;
}

void TestTemplateExport::exported()
{
    QFETCH(QString, profile);
    QFETCH(QString, chord);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(QString, written);
    QFETCH(bool, asked);
    Fixture f;
    f.pick(profile);
    control<QLineEdit>(f.w(), "Text2")->setText(chord);
    // An empty answer stays an empty path, which the scripted dialog hands back as a cancel.
    const QString path = answer.isEmpty() ? QString() : f.collection.folder() + QLatin1Char('/') + answer;
    f.dialogs.saveAnswers.enqueue(path);
    control<QAction>(f.w(), "IM_GABARIT")->trigger();

    // When the file was asked for, the one queued answer was used up, so an empty queue must match
    // asked.
    QCOMPARE(f.dialogs.saveAnswers.isEmpty(), asked);
    const QStringList said = f.dialogs.messages();
    if (message.isEmpty()) {
        QVERIFY(said.isEmpty());
    } else {
        QCOMPARE(said.size(), 1);
        // The path is put into the expected text first. In the no-suffix row, "%1.pdf" then
        // becomes the folder path ending in rib.pdf.
        QVERIFY2(said.first().startsWith(message.arg(path)), qPrintable(said.first()));
        QCOMPARE(f.dialogs.shown.last().title, Title);
    }
    // The folder always holds the collection file. Sorting both lists makes any extra or missing
    // file fail the comparison whatever the listing order.
    QStringList expected = {QStringLiteral("Profils.mdb")};
    if (!written.isEmpty())
        expected.append(written);
    QStringList files = QDir(f.collection.folder()).entryList(QDir::Files);
    files.sort();
    expected.sort();
    QCOMPARE(files, expected);
    // 842 by 595 points is A4 landscape: 297 by 210 mm at 72 points per inch.
    if (written.endsWith(QLatin1String(".pdf")))
        QCOMPARE(PageReader::pageSize(f.collection.folder() + QLatin1Char('/') + written), QSizeF(842, 595));
}

QTEST_MAIN(TestTemplateExport)
#include "tst_templateexport.moc"
