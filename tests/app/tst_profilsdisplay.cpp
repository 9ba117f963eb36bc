/*
 * Drives the main window through a fixture holding a small collection and checks what the plot
 * shows: the thickness field and its buttons, the line width, the grid, overprinting of several
 * profiles with their legend, the pointer readout, and how the layout follows a resize. Each test
 * builds a Fixture, which adds Alpha and any profiles passed, enters the collection and shows the
 * window, so the first drawing is done before the test acts. Redraws are counted with a QSignalSpy
 * on profileDrawn, and drawn output is judged by counting pixels of a colour in the plot's
 * picture. Tests that change the default locale rely on cleanup to put the C locale back.
 */
#include "MainWindowFixture.h"
#include "AirfoilGeometry.h"
#include "Colours.h"
#include "Conversions.h"
#include "PixelCount.h"
#include "PlotWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

struct Fixture : MainWindowFixture
{
    // Alpha, then the profiles named, with their points.
    explicit Fixture(const QList<std::pair<QString, QVector<QPointF>>>& more = {})
    {
        // Alpha is added first and is the profile shown when the window opens, which the overprint
        // tests rely on to find it in Overlay[0].
        collection.addProfile("Alpha", diamond(0.12), {{"Epaisseur", 20.0}});
        for (const auto& [name, points] : more)
            collection.addProfile(name, points, {{"Epaisseur", 12.0}});
        collection.enter();
        // Showing the window here means the opening drawing has already happened, so spies created
        // later count only the redraws a test causes.
        show();
    }
    // Counts colour indices in the widget's own picture rather than a screen grab, so only the
    // plot's drawing is measured.
    int pixels(int colour) { return countPixels(control<PlotWidget>(*window, "Frame1")->picture(), colour); }
    // The pointer over a point of the plot given in its user units, to a fraction of a pixel.
    void pointAt(double x, double y)
    {
        // Uses the same surface the plot draws with, so the event lands on the device point where
        // that user point is drawn.
        const QPointF device = control<PlotWidget>(*window, "Frame1")->surface().toDevice(x, y);
        // A move with no button held, as a hovering pointer; the global position is mapped from
        // the same device point.
        QMouseEvent move(QEvent::MouseMove, device, control<PlotWidget>(*window, "Frame1")->mapToGlobal(device), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the readout fields can be read as soon as pointAt
        // returns.
        QApplication::sendEvent(control<PlotWidget>(*window, "Frame1"), &move);
    }
};

} // namespace

class TestProfilsDisplay : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, so an fr_FR default set by a data row does not carry into
    // later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void thicknessButtons_data();
    void thicknessButtons();
    void typingRedrawsOnEveryPositiveKeystroke();
    void lineWidthButtons();
    void lineWidthDrawn_data();
    void lineWidthDrawn();
    void gridChoiceRedraws();
    void overprintReadAtNextDrawing();
    void overlayOfThreeProfiles();
    void pointerReadout_data();
    void pointerReadout();
    void readoutOfAPlacedPoint();
    void windowResizes();
};

void TestProfilsDisplay::thicknessButtons_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("buttons"); // '+' Command1, '-' Command3
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("redraws");
    // Each character of buttons is one click; texts and redraws give, click by click, the field's
    // text and how many profileDrawn signals that single click caused.
    QTest::newRow("20 up") << "C"
                           << "20"
                           << "+" << QStringList{"21"} << QList<int>{1};
    QTest::newRow("20 down") << "C"
                             << "20"
                             << "-" << QStringList{"19"} << QList<int>{1};
    // Only a positive result redraws: 1 down to 0 then -1 writes both values but draws nothing,
    // and -1 up twice redraws only on reaching 1.
    QTest::newRow("1 down twice, no redraw") << "C"
                                             << "1"
                                             << "--" << QStringList{"0", "-1"} << QList<int>{0, 0};
    QTest::newRow("-1 up twice, redraw at 1") << "C"
                                              << "-1"
                                              << "++" << QStringList{"0", "1"} << QList<int>{0, 1};
    // Under fr_FR, 20,5 plus one gives 21 rather than 21,5, while under C 20.5 gives 21.5.
    QTest::newRow("comma locale loses the fraction") << "fr_FR"
                                                     << "20,5"
                                                     << "+" << QStringList{"21"} << QList<int>{1};
    QTest::newRow("point locale keeps it") << "C"
                                           << "20.5"
                                           << "+" << QStringList{"21.5"} << QList<int>{1};
    QTest::newRow("comma locale, 0,5 down to 0") << "fr_FR"
                                                 << "0,5"
                                                 << "-" << QStringList{"0"} << QList<int>{0};
    QTest::newRow("point locale, 0.5 down") << "C"
                                            << "0.5"
                                            << "-" << QStringList{"-0.5"} << QList<int>{0};
    // Not a number as a whole: the leading number counts, as for the drawing.
    QTest::newRow("leading number") << "C"
                                    << "12 %"
                                    << "+" << QStringList{"13"} << QList<int>{1};
    // In the C locale the comma ends the leading number, so 20,5 is read as 20 and one click gives
    // 21.
    QTest::newRow("comma in a point locale") << "C"
                                             << "20,5"
                                             << "+" << QStringList{"21"} << QList<int>{1};
    // Text with no leading number reads as 0, so one click up gives 1, which is positive and
    // redraws.
    QTest::newRow("letters") << "C"
                             << "abc"
                             << "+" << QStringList{"1"} << QList<int>{1};
    // Empty also reads as 0; one click down gives -1, which does not redraw.
    QTest::newRow("empty") << "C"
                           << ""
                           << "-" << QStringList{"-1"} << QList<int>{0};
    // The + button has no ceiling: 999 becomes 1000.
    QTest::newRow("no upper bound") << "C"
                                    << "999"
                                    << "+" << QStringList{"1000"} << QList<int>{1};
}

void TestProfilsDisplay::thicknessButtons()
{
    QFETCH(QString, locale);
    QFETCH(QString, start);
    QFETCH(QString, buttons);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, redraws);
    // Set before the Fixture so the window is built and parses under this locale.
    QLocale::setDefault(QLocale(locale));
    Fixture f;
    control<QLineEdit>(f.w(), "Text3")->setText(start);
    // Created after setText, so any redraw that setText itself causes is not counted against the
    // first click.
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    for (int i = 0; i < buttons.size(); ++i) {
        QTest::mouseClick(buttons[i] == u'+' ? control<QPushButton>(f.w(), "Command1") : control<QPushButton>(f.w(), "Command3"), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(f.w(), "Text3")->text(), texts[i]);
        QCOMPARE(drawn.count(), redraws[i]);
        // Cleared after each click so each entry of redraws counts one click alone.
        drawn.clear();
    }
}

void TestProfilsDisplay::typingRedrawsOnEveryPositiveKeystroke()
{
    Fixture f;
    QLineEdit* box = control<QLineEdit>(f.w(), "Text3");
    box->setFocus();
    // Select all and Delete empty the field; an empty field reads as 0 and draws nothing.
    box->selectAll();
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(drawn.count(), 0);
    QTest::keyClicks(box, "3");
    QCOMPARE(drawn.count(), 1);
    QTest::keyClicks(box, "5");
    QCOMPARE(drawn.count(), 2);
    QCOMPARE(box->text(), QString("35"));
    box->clear();
    drawn.clear();
    // Neither "-" nor "-0" is positive, so neither keystroke redraws.
    QTest::keyClicks(box, "-0");
    QCOMPARE(drawn.count(), 0);
}

void TestProfilsDisplay::lineWidthButtons()
{
    Fixture f;
    // Reference to the plot's surface, read again after each click.
    PlotSurface& plot = control<PlotWidget>(f.w(), "Frame1")->surface();
    QCOMPARE(plot.lineWidth(), 1);
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    // Command4 narrows the pen but stops at 1; the click still causes one redraw.
    QTest::mouseClick(control<QPushButton>(f.w(), "Command4"), Qt::LeftButton);
    QCOMPARE(plot.lineWidth(), 1);
    QCOMPARE(drawn.count(), 1);
    // Command5 widens by one per click: three clicks take 1 to 4, each with its own redraw, so the
    // count reaches 4.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(control<QPushButton>(f.w(), "Command5"), Qt::LeftButton);
    QCOMPARE(plot.lineWidth(), 4);
    QCOMPARE(drawn.count(), 4);
    QTest::mouseClick(control<QPushButton>(f.w(), "Command4"), Qt::LeftButton);
    QCOMPARE(plot.lineWidth(), 3);
    QCOMPARE(drawn.count(), 5);
}

void TestProfilsDisplay::lineWidthDrawn_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("4") << 4;
    QTest::newRow("7") << 7;
}

// The dark red centre line, measured across in a column where nothing else is drawn.
void TestProfilsDisplay::lineWidthDrawn()
{
    QFETCH(int, width);
    Fixture f;
    // The pen starts at 1, so width - 1 clicks of Command5 reach the row's width; for 7 that is 6
    // clicks.
    for (int i = 1; i < width; ++i)
        clickControl(f.w(), "Command5");
    const QImage image = control<PlotWidget>(f.w(), "Frame1")->picture();
    // Only x = 5.5 matters for the column; y = 4 merely feeds toDevice.
    const int column = qRound(control<PlotWidget>(f.w(), "Frame1")->surface().toDevice(5.5, 4).x());
    int darkRed = 0;
    for (int y = 0; y < image.height(); ++y)
        darkRed += Colours::fromQColor(QColor(image.pixel(column, y))) == Colours::DarkRed ? 1 : 0;
    QCOMPARE(darkRed, width);
    // The outline is as wide: more green with a wider pen.
    if (width > 1) {
        const int wide = f.pixels(Colours::Green);
        // One click of Command4 narrows the pen by one, which must lower the green count.
        clickControl(f.w(), "Command4");
        QVERIFY(f.pixels(Colours::Green) < wide);
    }
}

void TestProfilsDisplay::gridChoiceRedraws()
{
    Fixture f;
    const int withoutGrid = f.pixels(Colours::Red);
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    // Option9(0) turns the grid on and must add more than 1000 red pixels.
    QTest::mouseClick(control<QRadioButton>(f.w(), "Option9(0)"), Qt::LeftButton);
    QCOMPARE(drawn.count(), 1);
    QVERIFY(f.pixels(Colours::Red) > withoutGrid + 1000);
    // Option9(1) turns it off; the red count must return exactly to its value without the grid, so
    // nothing of the grid is left behind.
    QTest::mouseClick(control<QRadioButton>(f.w(), "Option9(1)"), Qt::LeftButton);
    QCOMPARE(drawn.count(), 2);
    QCOMPARE(f.pixels(Colours::Red), withoutGrid);
}

// Choosing "Oui" does not redraw; the next drawing keeps the profile that was shown, in its colour,
// under the one chosen then.
void TestProfilsDisplay::overprintReadAtNextDrawing()
{
    Fixture f({{"Bêta", diamond(0.3)}});
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    // Option4 only sets the overprint mode: no redraw and no second overlay colour until the next
    // drawing.
    QTest::mouseClick(control<QRadioButton>(f.w(), "Option4"), Qt::LeftButton);
    QCOMPARE(drawn.count(), 0);
    QCOMPARE(f.pixels(Colours::Overlay[1]), 0);
    f.pick("Bêta");
    QVERIFY(drawn.count() >= 1);
    QVERIFY(f.pixels(Colours::Overlay[0]) > 300); // Alpha, under
    QVERIFY(f.pixels(Colours::Overlay[1]) > 300); // Bêta
    // "Non" forgets them: the next drawing shows the chosen profile alone, in green.
    QTest::mouseClick(control<QRadioButton>(f.w(), "Option3"), Qt::LeftButton);
    // A positive thickness typed in is what causes the next drawing here, the first one after
    // choosing Option3.
    control<QLineEdit>(f.w(), "Text3")->setText("21");
    QCOMPARE(f.pixels(Colours::Overlay[1]), 0);
    QVERIFY(f.pixels(Colours::Green) > 300);
    QVERIFY(control<QLabel>(f.w(), "LabelLegende")->isHidden());
}

// Three profiles over each other: each in its own colour, named in the legend in its colour, the
// chosen one in bold; a larger window draws them all again at the new size.
void TestProfilsDisplay::overlayOfThreeProfiles()
{
    // The name containing <b> checks that the legend shows names as text: its plain text must keep
    // the literal <b>, and the only bold line must be the chosen one.
    Fixture f({{"NACA 2412", AirfoilGeometry::naca("2412")}, {"NACA 6409 <b>", AirfoilGeometry::naca("6409")}});
    QTest::mouseClick(control<QRadioButton>(f.w(), "Option4"), Qt::LeftButton);
    f.pick("NACA 2412");
    f.pick("NACA 6409 <b>");
    const QStringList names = {"Alpha", "NACA 2412", "NACA 6409 <b>"};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(f.pixels(Colours::Overlay[i]) > 300, qPrintable(names[i]));
    // Only three profiles are overlaid, so the fourth overlay colour must be absent.
    QCOMPARE(f.pixels(Colours::Overlay[3]), 0);

    QLabel* legend = control<QLabel>(f.w(), "LabelLegende");
    QVERIFY(legend->isVisible());
    QTextDocument shown;
    // Parsed as HTML so each line's colour and weight can be read from the format of its first
    // fragment.
    shown.setHtml(legend->text());
    QCOMPARE(shown.toPlainText().split('\n'), QStringList({"━━ Alpha", "━━ NACA 2412", "━━ NACA 6409 <b>"}));
    for (int i = 0; i < names.size(); ++i) {
        const QTextBlock line = shown.findBlockByNumber(i);
        const QTextCharFormat format = line.begin().fragment().charFormat();
        QCOMPARE(Colours::fromQColor(format.foreground().color()), Colours::Overlay[i]);
        // Only the last one picked, at index 2, is bold.
        QCOMPARE(format.fontWeight() == QFont::Bold, i == 2);
    }
    // The legend lies inside the plot, at its lower left corner.
    QVERIFY(QRect(QPoint(0, 0), f.w().findChild<QWidget*>("Frame1")->size()).contains(legend->geometry()));
    if (const QString dir = qEnvironmentVariable("PROFILS_SCREENSHOTS"); !dir.isEmpty())
        f.w().grab().save(dir + QStringLiteral("/surimpression.png"));

    // Each colour spans the plot's width, the chord from one edge to the other (less a few pixels
    // at the ends, where the outlines meet under the chosen one's).
    PlotWidget* plot = control<PlotWidget>(f.w(), "Frame1");
    // Horizontal span of a colour over the whole picture, right minus left; a colour that is
    // absent gives -1 - width, which fails the 12-pixel check.
    const auto width = [&](int colour) {
        const QImage image = plot->picture();
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (Colours::fromQColor(QColor(image.pixel(x, y))) == colour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left;
    };
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(std::abs(width(Colours::Overlay[i]) - plot->width()) <= 12, qPrintable(names[i]));
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    // Grows the window by 300 by 150; the plot takes all 300 in width, going from 457 to 757 as
    // windowResizes also checks.
    f.w().resize(f.w().size() + QSize(300, 150));
    // Waits in the event loop for the redraw the resize brings, since it need not arrive within
    // resize().
    QTRY_VERIFY(drawn.size() >= 1);
    QCOMPARE(plot->width(), 757);
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(std::abs(width(Colours::Overlay[i]) - plot->width()) <= 12,
                 qPrintable(QStringLiteral("%1: %2").arg(names[i]).arg(width(Colours::Overlay[i]))));
    QVERIFY(QRect(QPoint(0, 0), plot->size()).contains(legend->geometry()));
    // Within 20 pixels of the plot's bottom, so the legend followed the lower edge when the plot
    // grew.
    QVERIFY(legend->geometry().bottom() > plot->height() - 20);
}

void TestProfilsDisplay::pointerReadout_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("text5");
    QTest::addColumn<QString>("text7");
    // Text5 reads x over 10: 2.5 gives 0.25, 0 gives 0, 10 gives 1. Text7 is the height above the
    // centre line y = 4 over a scale the rows fit as 17 + thickness / 2: 27 at 20 (9 / 27 =
    // 0.3333), 17 at 0 (0.85 / 17 = 0.05), and 0 at -34, where Text7 is left empty.
    QTest::newRow("x 2.5 on the centre line") << "C"
                                              << "20" << 2.5 << 4.0 << "0.25"
                                              << "0";
    QTest::newRow("right edge") << "C"
                                << "20" << 0.0 << 4.0 << "0"
                                << "0";
    QTest::newRow("left edge") << "C"
                               << "20" << 10.0 << 4.0 << "1"
                               << "0";
    // One third is cut to four decimals, 0.3333, while 0.3 shows with no trailing zeros.
    QTest::newRow("at most four decimals") << "C"
                                           << "20" << 3.0 << 4.0 + 27 / 3.0 << "0.3"
                                           << "0.3333";
    QTest::newRow("below the chord") << "C"
                                     << "20" << 7.5 << 4 - 27 * 0.08 << "0.75"
                                     << "-0.08";
    QTest::newRow("thickness 0") << "C"
                                 << "0" << 2.5 << 4.85 << "0.25"
                                 << "0.05";
    // fr_FR writes both readouts with a comma; 1.35 / 27 gives 0,05.
    QTest::newRow("comma locale") << "fr_FR"
                                  << "20" << 2.5 << 5.35 << "0,25"
                                  << "0,05";
    // The drawing reads "20,5" as 20 in a point locale; so does the readout.
    QTest::newRow("leading number") << "C"
                                    << "20,5" << 2.5 << 5.35 << "0.25"
                                    << "0.05";
    // abc reads as 0, giving the same scale of 17 as thickness 0, so 4.85 reads 0.05.
    QTest::newRow("not a number reads 0") << "C"
                                          << "abc" << 2.5 << 4.85 << "0.25"
                                          << "0.05";
    QTest::newRow("factor 0 has no height") << "C"
                                            << "-34" << 2.5 << 5.0 << "0.25"
                                            << "";
}

void TestProfilsDisplay::pointerReadout()
{
    QFETCH(QString, locale);
    QFETCH(QString, thickness);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, text5);
    QFETCH(QString, text7);
    QLocale::setDefault(QLocale(locale));
    Fixture f;
    // The thickness is set before the pointer moves, so the readout uses this value.
    control<QLineEdit>(f.w(), "Text3")->setText(thickness);
    f.pointAt(x, y);
    QCOMPARE(control<QLineEdit>(f.w(), "Text5")->text(), text5);
    QCOMPARE(control<QLineEdit>(f.w(), "Text7")->text(), text7);
}

// The pointer on the pixel where the point (0.25, 0.05) was drawn reads the point back, to
// the size of a pixel.
void TestProfilsDisplay::readoutOfAPlacedPoint()
{
    // Built without the Fixture so the only profile is Dot, a single point, and no Alpha outline
    // adds green pixels.
    TestCollection collection;
    collection.addProfile("Dot", {{0.25, 0.05}}, {{"Epaisseur", 20.0}});
    collection.enter();
    ScriptedDialogs dialogs;
    Profils w(dialogs);
    // Form_Load is called by hand before show; QTRY_COMPARE then waits until the combo shows Dot.
    w.Form_Load();
    w.show();
    QTRY_COMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("Dot"));
    const QImage image = control<PlotWidget>(w, "Frame1")->picture();
    QPoint dot(-1, -1);
    // Row-by-row scan that stops at the first green pixel: the break leaves the inner loop, and
    // dot.x() >= 0 ends the outer one.
    for (int y = 0; y < image.height() && dot.x() < 0; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Colours::fromQColor(QColor(image.pixel(x, y))) == Colours::Green) {
                dot = {x, y};
                break;
            }
        }
    }
    QVERIFY(dot.x() >= 0);
    QTest::mouseMove(control<PlotWidget>(w, "Frame1"), dot);
    // One pixel as the code takes it: 1 / width in Text5 units across, and vertically 8 / height
    // user units divided by 27, the scale at thickness 20.
    const double pixelX = 1.0 / control<PlotWidget>(w, "Frame1")->width();
    const double pixelY = (8.0 / control<PlotWidget>(w, "Frame1")->height()) / 27;
    QVERIFY2(std::abs(LeadingNumber(control<QLineEdit>(w, "Text5")->text()) - 0.25) <= pixelX, qPrintable(control<QLineEdit>(w, "Text5")->text()));
    QVERIFY2(std::abs(LeadingNumber(control<QLineEdit>(w, "Text7")->text()) - 0.05) <= pixelY, qPrintable(control<QLineEdit>(w, "Text7")->text()));
}

// At its layout's size everything stands where the layout puts it; larger, the plot grows and the
// profile is drawn again over it in the same user units, the right-hand column keeps to the edge;
// smaller, the window scrolls.
void TestProfilsDisplay::windowResizes()
{
    Fixture f;
    Profils& w = f.w();
    PlotWidget* plot = control<PlotWidget>(w, "Frame1");
    QWidget* column = w.findChild<QWidget*>("Frame9");
    QScrollArea* scroller = w.findChild<QScrollArea*>("scroller");
    QVERIFY(scroller);
    // Geometry at the layout's own size; after the resize below, the plot grows by exactly 300 by
    // 150 and the column moves 300 to the right and grows 150 taller.
    QCOMPARE(plot->geometry(), QRect(104, 48, 457, 209));
    QCOMPARE(column->geometry(), QRect(566, 2, 179, 444));
    // The outline's extent on the plot: green columns and rows.
    const auto extent = [&] {
        const QImage image = plot->picture();
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (Colours::fromQColor(QColor(image.pixel(x, y))) == Colours::Green) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // Bounding box of the green outline.
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    const QRect small = extent();
    QVERIFY(small.width() > 300);

    QSignalSpy drawn(&w, &Profils::profileDrawn);
    w.resize(w.size() + QSize(300, 150));
    QTRY_VERIFY(drawn.size() >= 1);
    QCOMPARE(plot->geometry(), QRect(104, 48, 757, 359));
    QCOMPARE(column->geometry(), QRect(866, 2, 179, 594));
    // Text8 moves down by the same 150 the window gained.
    QCOMPARE(w.findChild<QWidget*>("Text8")->geometry().top(), 264 + 150);
    // The picture matches the new plot size.
    QCOMPARE(plot->picture().size(), QSize(757, 359));
    const QRect large = extent();
    // The same user units over a larger plot: the outline grows with the plot's width.
    QVERIFY2(std::abs(large.width() - small.width() * 757.0 / 457) <= 3,
             qPrintable(QStringLiteral("%1 -> %2").arg(small.width()).arg(large.width())));
    // Larger than the layout, so there is nothing to scroll.
    QVERIFY(scroller->horizontalScrollBar()->maximum() == 0 && scroller->verticalScrollBar()->maximum() == 0);
    if (!qEnvironmentVariableIsEmpty("PROFILS_SCREENSHOTS"))
        w.grab().save(qEnvironmentVariable("PROFILS_SCREENSHOTS") + QStringLiteral("/fenetre-agrandie.png"));

    // Smaller than the layout in both directions: both scroll bars get a range, and the plot keeps
    // its layout geometry instead of shrinking below it.
    w.resize(500, 300);
    QTRY_VERIFY(scroller->horizontalScrollBar()->maximum() > 0);
    QVERIFY(scroller->verticalScrollBar()->maximum() > 0);
    QCOMPARE(plot->geometry(), QRect(104, 48, 457, 209));
}

QTEST_MAIN(TestProfilsDisplay)
#include "tst_profilsdisplay.moc"
