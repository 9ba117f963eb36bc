// The outline drawn and printed is the profile's own points in their stored order, wherever
// its rows lie in the table.

#include "Colours.h"
#include "MainWindowFixture.h"
#include "PageReader.h"
#include "PlotWidget.h"
#include "ScriptedPrinters.h"

#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Alpha's rows come before Beta's: a point added to Alpha is stored after Beta's rows.
const QVector<QPointF> AlphaPoints = {{1, 0}, {0.5, 0.06}, {0.25, 0.05}, {0, 0}, {0.5, -0.03}, {1, 0}};

struct Fixture : MainWindowFixture
{
    ScriptedPrinters printers;

    Fixture()
    {
        collection.addProfile(QStringLiteral("Alpha"), AlphaPoints, {{"Epaisseur", 20.0}});
        collection.addProfile(QStringLiteral("Beta"), diamond(0.1), {{"Epaisseur", 10.0}});
        collection.enter();
        printers.printers = {{QStringLiteral("P"), 2, true}};
        show();
        window->setPrinters(&printers);
        pick(QStringLiteral("Alpha"));
    }
    bool greenNear(double x, double y)
    {
        PlotWidget* plot = control<PlotWidget>(*window, "Frame1");
        const QImage image = plot->picture();
        const QPointF d = plot->surface().toDevice(x, y);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p(int(d.x()) + dx, int(d.y()) + dy);
                if (image.rect().contains(p) && Colours::fromQColor(QColor(image.pixel(p))) == Colours::Green)
                    return true;
            }
        }
        return false;
    }
    // Types into a grid cell through its editor, as the user does, and presses Enter.
    void typeInCell(int row, int column, const QString& text)
    {
        ::typeInCell(*window, QStringLiteral("DBGrid1"), row, column, text);
    }
};

} // namespace

class TestProfilOutline : public QObject
{
    Q_OBJECT

private slots:
    void pointAddedInTheMiddleOfTheTable();
};

void TestProfilOutline::pointAddedInTheMiddleOfTheTable()
{
    Fixture f;
    QCOMPARE(f.nameList()->currentText(), QStringLiteral("Alpha"));
    clickControl(f.w(), "Command8");
    const int newRow = AlphaPoints.size();
    // From the last point (1, 0) to the new one (0.75, -0.05): the middle is (8.75, 3.325) with
    // the thickness value 20.
    QVERIFY(!f.greenNear(8.75, 3.325));
    f.typeInCell(newRow, 1, QStringLiteral("0.75"));
    f.typeInCell(newRow, 2, QStringLiteral("-0.05"));
    QCOMPARE(f.collection.column("SELECT Nom FROM PROFILES ORDER BY cpteur").last().toString(),
             QStringLiteral("Alpha"));
    QVERIFY(f.greenNear(8.75, 3.325));
    // Beta's outline is not part of Alpha's.
    QVERIFY(!f.greenNear(5, 4.5));

    // On paper too: the new point at 50 mm from the trailing edge and 10 mm under the chord
    // line, 98.5 mm and 115 mm from the sheet's left and top edges.
    control<QLineEdit>(f.w(), "Text2")->setText(QStringLiteral("20"));
    control<QToolButton>(f.w(), "Command2")->click();
    QCOMPARE(f.printers.sent.size(), 1);
    const QImage sheet = PageReader::raster(f.printers.sent.first(), 254);
    bool green = false;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx)
            green = green || PageReader::isGreen(sheet.pixel(985 + dx, 1150 + dy));
    }
    QVERIFY(green);
}

QTEST_MAIN(TestProfilOutline)
#include "tst_profiloutline.moc"
