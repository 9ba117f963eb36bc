#include "MainWindowFixture.h"
#include "DataSource.h"
#include "Database.h"
#include "SEEK_FOIL.h"
#include "SEEK_FOIL_CRITERE.h"
#include "ShippedFigures.h"
#include "ShippedSections.h"
#include "StarterCollection.h"
#include "WorkingReynolds.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QSignalSpy>
#include <QtTest>

class TestProfilsSearch : public QObject
{
    Q_OBJECT

private slots:
    void searchButtonOpensModalWindow();
    void closingActivatesMainWindow();
    void doubleClickShowsProfile();
    void shippedCollectionRankedAndFiltered();
    void criteriaKeptWhileProgramRuns();
    void shippedCollectionBestFinesseFirst();
    void shippedCollectionAtWorkingReynolds();
};

namespace {

// The field's value is not one the polar at the collection's figures marked doubtful (bit).
QString sureClause(int bit, const QString& field)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM POLAIRES p WHERE p.NomPlie = TYPE_PROFILS.NomPlie AND "
                          "p.Reynolds = 200000 AND p.Ncrit = 9 AND p.Mach = 0 AND (p.Douteuses & %1) <> 0 AND "
                          "p.%2 = TYPE_PROFILS.%2)")
        .arg(bit)
        .arg(field);
}

} // namespace

namespace {

struct Fixture : MainWindowFixture
{
    Fixture()
    {
        collection.addProfile("Bêta", diamond(0.08), {{"Epaisseur", 8.0}});
        collection.addProfile("Alpha", diamond(0.12), {{"Epaisseur", 12.0}, {"Czmax", 1.3}});
        collection.enter();
        window = std::make_unique<Profils>(dialogs);
        window->Form_Load();
        window->show();
        window->Form_Activate();
    }
};

} // namespace

void TestProfilsSearch::searchButtonOpensModalWindow()
{
    Fixture f;
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral("Bêta"));
    QVERIFY(!f.window->searchWindow());
    QTest::mouseClick(control<QToolButton>(*f.window, "Command9"), Qt::LeftButton);
    SEEK_FOIL* search = f.window->searchWindow();
    QVERIFY(search);
    QVERIFY(search->isVisible());
    QCOMPARE(search->windowModality(), Qt::ApplicationModal);
    QCOMPARE(search->windowTitle(), QStringLiteral("RECHERCHE DE PROFILS"));
    // It opened on the collection by name, with the first name in its name box.
    const QAbstractItemModel* grid = control<QTableView>(*search, "DBGrid1")->model();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("Alpha"));
    QCOMPARE(grid->index(1, 0).data().toString(), QStringLiteral("Bêta"));
    QCOMPARE(control<QComboBox>(*search, "DBCombo1")->currentText(), QStringLiteral("Alpha"));
    // A second click while it is open shows the same window.
    clickControl(*f.window, "Command9");
    QCOMPARE(f.window->searchWindow(), search);
    QCOMPARE(f.window->findChildren<SEEK_FOIL*>().size(), 1);
    // The search does not change the main window.
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral("Bêta"));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestProfilsSearch::closingActivatesMainWindow()
{
    Fixture f;
    QCOMPARE(control<QLineEdit>(*f.window, "Text3")->text(), QStringLiteral("8"));
    control<QLineEdit>(*f.window, "Text3")->setText(QStringLiteral("25"));
    clickControl(*f.window, "Command9");
    QPointer<SEEK_FOIL> search = f.window->searchWindow();
    QVERIFY(search);
    control<QAction>(*search, "IM_QUIT")->trigger();
    // The activation ran again: the current profile is kept and its thickness value restored.
    QVERIFY(!f.window->searchWindow());
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral("Bêta"));
    QCOMPARE(control<QLineEdit>(*f.window, "Text3")->text(), QStringLiteral("8"));
    QCOMPARE(control<DataSource>(*f.window, "Data_Edit")->rowCount(), int(diamond().size()));
    QCOMPARE(f.dialogs.shown.size(), 0);
    // The closed window goes away.
    QTRY_VERIFY(!search);
}

// A double-click in the search grid makes that profile the main window's current one, drawn with
// its characteristics, and closes the search.
void TestProfilsSearch::doubleClickShowsProfile()
{
    Fixture f;
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral("Bêta"));
    clickControl(*f.window, "Command9");
    SEEK_FOIL* search = f.window->searchWindow();
    QVERIFY(QTest::qWaitForWindowExposed(search));
    QTableView* grid = control<QTableView>(*search, "DBGrid1");
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Alpha"));
    const QPoint cell = grid->visualRect(grid->model()->index(0, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QSignalSpy drawn(f.window.get(), &Profils::profileDrawn);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTRY_VERIFY(!f.window->searchWindow());
    QCOMPARE(control<QComboBox>(*f.window, "DBCombo1")->currentText(), QStringLiteral("Alpha"));
    QVERIFY(drawn.size() >= 1);
    QCOMPARE(control<QLineEdit>(*f.window, "Text9")->text(), QStringLiteral("12"));
    QCOMPARE(control<QLineEdit>(*f.window, "Text13")->text(), QStringLiteral("1.3"));
    if (!qEnvironmentVariableIsEmpty("PROFILS_SCREENSHOTS"))
        f.window->grab().save(qEnvironmentVariable("PROFILS_SCREENSHOTS") + QStringLiteral("/apres-double-clic.png"));
}

namespace {

// Every row of the grid, fetched as far as the statement goes.
int allRows(QAbstractItemModel* model)
{
    while (model->canFetchMore({}))
        model->fetchMore({});
    return model->rowCount();
}

int column(const QAbstractItemModel* model, const QString& header)
{
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == header)
            return c;
    return -1;
}

double number(const QString& text)
{
    return QString(text).replace(',', '.').toDouble();
}

double number(const QAbstractItemModel* model, int row, int column)
{
    return number(model->index(row, column).data().toString());
}

void screenshot(QWidget* window, const QString& name)
{
    if (!qEnvironmentVariableIsEmpty("PROFILS_SCREENSHOTS"))
        window->grab().save(qEnvironmentVariable("PROFILS_SCREENSHOTS") + QLatin1Char('/') + name);
}

// The fixture's collection replaced by the one a new user gets, with its shipped figures.
// withPolars: the polars at the other Reynolds numbers too, as `new` writes them.
void useShippedCollection(MainWindowFixture& f, const QString& data, bool withPolars = false)
{
    Database::close(f.collection.path());
    QVERIFY(QFile::remove(f.collection.path()));
    StarterCollection::write(f.collection.path(), data, [withPolars](const QSqlDatabase& db, const QString& file) {
        if (withPolars)
            ShippedFigures::loadWithPolars(db, file);
        else
            ShippedFigures::load(db, file);
    });
    f.collection.enter();
}

} // namespace

// The collection a new user gets, with its shipped figures: ranked by "Cz max", every profile with
// a Czmax in the grid, the lowest first; filtered by thickness 10 to 14 %, Cz max above 1.2 and
// 10000 Cx min under 80, exactly the profiles that meet the three.
void TestProfilsSearch::shippedCollectionRankedAndFiltered()
{
    const QString data = ShippedSections::dataFolder();
    if (!QFileInfo::exists(QDir(data).filePath(QLatin1String(ShippedSections::FiguresFile))))
        QSKIP("no shipped figures");
    MainWindowFixture f;
    useShippedCollection(f, data);
    // A Czmax the polar read at its end (the lift still rising at the last angle) is doubtful:
    // left out, and counted.
    const QString sure = sureClause(1, QStringLiteral("Czmax"));
    const int all = f.collection.scalar("SELECT count(*) FROM TYPE_PROFILS WHERE Czmax IS NOT NULL").toInt();
    const int profiles =
        f.collection.scalar(QStringLiteral("SELECT count(*) FROM TYPE_PROFILS WHERE Czmax IS NOT NULL AND ") + sure).toInt();
    const int filtered = f.collection
                             .scalar(QStringLiteral("SELECT count(*) FROM TYPE_PROFILS WHERE Epaisseur >= 10 AND "
                                                    "Epaisseur <= 14 AND Czmax > 1.2 AND Cxmin < 80 AND ") + sure)
                             .toInt();
    QVERIFY(all > profiles);
    QVERIFY(profiles > 1000);
    QVERIFY(filtered > 0);
    f.show();
    clickControl(f.w(), "Command9");
    SEEK_FOIL* search = f.w().searchWindow();
    QVERIFY(QTest::qWaitForWindowExposed(search));
    QTableView* grid = control<QTableView>(*search, "DBGrid1");

    QTest::mouseClick(control<QRadioButton>(*search, "OptionButton3"), Qt::LeftButton);
    QCOMPARE(allRows(grid->model()), profiles);
    QCOMPARE(control<QLabel>(*search, "LabelDoutes")->text(),
             QStringLiteral("%1 valeurs douteuses non classées").arg(all - profiles));
    // One click ranks them too, marked.
    control<QCheckBox>(*search, "CheckDoutes")->click();
    QCOMPARE(allRows(grid->model()), all);
    QCOMPARE(control<QLabel>(*search, "LabelDoutes")->text(),
             QStringLiteral("%1 valeurs douteuses, en orange").arg(all - profiles));
    int marked = 0;
    for (int row = 0; row < all; ++row)
        marked += grid->model()->data(grid->model()->index(row, 1), Qt::BackgroundRole).isValid() ? 1 : 0;
    QCOMPARE(marked, all - profiles);
    control<QCheckBox>(*search, "CheckDoutes")->click();
    QCOMPARE(allRows(grid->model()), profiles);
    const int czmax = column(grid->model(), QStringLiteral("Czmax"));
    QVERIFY(czmax >= 0);
    double previous = -1e9;
    for (int row = 0; row < profiles; ++row) {
        const double value = number(grid->model(), row, czmax);
        QVERIFY2(value >= previous, qPrintable(QString::number(row)));
        previous = value;
    }
    grid->scrollToBottom();
    screenshot(search, QStringLiteral("recherche-czmax.png"));

    QTest::mouseClick(control<QPushButton>(*search, "Command1"), Qt::LeftButton);
    SEEK_FOIL_CRITERE* criteria = search->criteriaDialog();
    QVERIFY(criteria);
    // The criteria read the number at the start of the text with a point for decimals: "1,2" would
    // be read as 1.
    const QStringList typed{"10", "14", "1.2", "80"};
    const char* fields[] = {"Text1", "Text2", "Text3", "Text4"};
    for (int i = 0; i < 4; ++i)
        QTest::keyClicks(control<QLineEdit>(*criteria, fields[i]), typed[i]);
    screenshot(criteria, QStringLiteral("criteres.png"));
    QTest::mouseClick(control<QPushButton>(*criteria, "Command1"), Qt::LeftButton);
    QTRY_COMPARE(allRows(grid->model()), filtered);
    const int thickness = column(grid->model(), QStringLiteral("Epaisseur"));
    const int cxmin = column(grid->model(), QStringLiteral("Cxmin"));
    for (int row = 0; row < filtered; ++row) {
        QVERIFY(number(grid->model(), row, thickness) >= 10 && number(grid->model(), row, thickness) <= 14);
        QVERIFY(number(grid->model(), row, czmax) > 1.2);
        QVERIFY(number(grid->model(), row, cxmin) < 80);
    }
    grid->scrollToBottom();
    screenshot(search, QStringLiteral("recherche-criteres.png"));
}

// The criteria typed come back when the search window is opened again; a new main window (the
// program started again) starts without them.
void TestProfilsSearch::criteriaKeptWhileProgramRuns()
{
    Fixture f;
    clickControl(*f.window, "Command9");
    QPointer<SEEK_FOIL> search = f.window->searchWindow();
    QVERIFY(search);
    QTest::mouseClick(control<QPushButton>(*search, "Command1"), Qt::LeftButton);
    SEEK_FOIL_CRITERE* criteria = search->criteriaDialog();
    QVERIFY(criteria);
    QTest::keyClicks(control<QLineEdit>(*criteria, "Text1"), "10");
    QTest::keyClicks(control<QLineEdit>(*criteria, "Text2"), "14");
    QTest::mouseClick(control<QPushButton>(*criteria, "Command1"), Qt::LeftButton);
    QCOMPARE(control<QTableView>(*search, "DBGrid1")->model()->rowCount(), 1);
    QCOMPARE(control<QLabel>(*search, "LabelNombre")->text(), QStringLiteral("1 profil"));
    control<QAction>(*search, "IM_QUIT")->trigger();
    QTRY_VERIFY(!search);

    clickControl(*f.window, "Command9");
    search = f.window->searchWindow();
    QVERIFY(search);
    // The window opens as it always did, on every profile by name.
    QCOMPARE(control<QLabel>(*search, "LabelNombre")->text(), QStringLiteral("2 profils"));
    QTest::mouseClick(control<QPushButton>(*search, "Command1"), Qt::LeftButton);
    criteria = search->criteriaDialog();
    QVERIFY(criteria);
    QCOMPARE(control<QLineEdit>(*criteria, "Text1")->text(), QStringLiteral("10"));
    QCOMPARE(control<QLineEdit>(*criteria, "Text2")->text(), QStringLiteral("14"));
    QCOMPARE(control<QLineEdit>(*criteria, "Text3")->text(), QString());
    criteria->close();
    control<QAction>(*search, "IM_QUIT")->trigger();
    QTRY_VERIFY(!search);

    Profils again(f.dialogs);
    again.Form_Load();
    again.Form_Activate();
    clickControl(again, "Command9");
    QTest::mouseClick(control<QPushButton>(*again.searchWindow(), "Command1"), Qt::LeftButton);
    QVERIFY(again.searchWindow()->criteriaDialog());
    QCOMPARE(control<QLineEdit>(*again.searchWindow()->criteriaDialog(), "Text1")->text(), QString());
}

// The shipped collection ranked by "Finesse max", then from the best: a click on the header of
// the ranked column, and "Meilleurs". Every row in order, read from the grid; the count
// is SQLite's.
void TestProfilsSearch::shippedCollectionBestFinesseFirst()
{
    const QString data = ShippedSections::dataFolder();
    if (!QFileInfo::exists(QDir(data).filePath(QLatin1String(ShippedSections::FiguresFile))))
        QSKIP("no shipped figures");
    MainWindowFixture f;
    useShippedCollection(f, data);
    // The doubtful finesses are left out of the ranking.
    const QString sure = QStringLiteral(" FROM TYPE_PROFILS WHERE Fmax IS NOT NULL AND ") + sureClause(2, QStringLiteral("Fmax"));
    const int profiles = f.collection.scalar(QStringLiteral("SELECT count(*)") + sure).toInt();
    const double best = f.collection.scalar(QStringLiteral("SELECT max(Fmax)") + sure).toDouble();
    const double worst = f.collection.scalar(QStringLiteral("SELECT min(Fmax)") + sure).toDouble();
    QVERIFY(profiles > 1000);
    f.show();
    clickControl(f.w(), "Command9");
    SEEK_FOIL* search = f.w().searchWindow();
    QVERIFY(QTest::qWaitForWindowExposed(search));
    QTableView* grid = control<QTableView>(*search, "DBGrid1");
    QTest::mouseClick(control<QRadioButton>(*search, "OptionButton4"), Qt::LeftButton);
    // As the ranking opens: the smallest first.
    QCOMPARE(number(grid->model(), 0, 1), worst);
    const QString count = QStringLiteral("%1 %2 profils").arg(profiles / 1000).arg(profiles % 1000, 3, 10, QChar('0'));
    QCOMPARE(control<QLabel>(*search, "LabelNombre")->text(), count);

    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(number(grid->model(), 0, 1), best);
    QCOMPARE(allRows(grid->model()), profiles);
    double previous = best;
    for (int row = 0; row < profiles; ++row) {
        const double value = number(grid->model(), row, 1);
        QVERIFY2(value <= previous, qPrintable(QString::number(row)));
        previous = value;
    }
    QCOMPARE(previous, worst);
    QCOMPARE(control<QLabel>(*search, "LabelNombre")->text(), count);
    // The gauge keeps its scale from the smallest to the largest.
    QCOMPARE(number(control<QLabel>(*search, "Min")->text()), worst);
    QCOMPARE(number(control<QLabel>(*search, "Max")->text()), best);

    // Back to the ranking's order, then the button: the best is the current row.
    QTest::mouseClick(control<QRadioButton>(*search, "OptionButton4"), Qt::LeftButton);
    QCOMPARE(number(grid->model(), 0, 1), worst);
    QTest::mouseClick(control<QPushButton>(*search, "CommandBest"), Qt::LeftButton);
    QCOMPARE(number(grid->model(), 0, 1), best);
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(number(control<QLabel>(*search, "Value")->text()), best);
    screenshot(search, QStringLiteral("recherche-finesse-meilleurs.png"));
}

// A glider's conditions on the collection a new user gets: at Re 120 000 every profile's figures
// are read off the polar made between its polars at 100 000 and 200 000; ranked by "Finesse
// max", the doubtful ones are left out and counted, the best first with "Meilleurs", and the
// names and order are those of profils-cli rank.
void TestProfilsSearch::shippedCollectionAtWorkingReynolds()
{
    const QString data = ShippedSections::dataFolder();
    if (!QFileInfo::exists(QDir(data).filePath(QLatin1String(ShippedSections::FiguresFile))))
        QSKIP("no shipped figures");
    MainWindowFixture f;
    useShippedCollection(f, data, true);
    WorkingReynolds::setReynolds(f.collection.db(), 120000);
    f.show();
    clickControl(f.w(), "Command9");
    SEEK_FOIL* search = f.w().searchWindow();
    QVERIFY(QTest::qWaitForWindowExposed(search));
    QTableView* grid = control<QTableView>(*search, "DBGrid1");
    QTest::mouseClick(control<QRadioButton>(*search, "OptionButton4"), Qt::LeftButton);
    QCOMPARE(control<QLabel>(*search, "LabelReynolds")->text(), QStringLiteral("Re 120 000"));

    // The same table made on the test's own connection, to count from.
    WorkingReynolds::fillRankingTable(f.collection.db(), 120000);
    const QString table = QLatin1String(WorkingReynolds::RankingTable);
    const int sure = f.collection.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Fmax IS NOT NULL AND "
                                                        "(Douteuses & 2) = 0").arg(table)).toInt();
    const int doubtful = f.collection.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Fmax IS NOT NULL AND "
                                                            "(Douteuses & 2) <> 0").arg(table)).toInt();
    QVERIFY(sure > 1000);
    QVERIFY(doubtful > 0);
    QCOMPARE(allRows(grid->model()), sure);
    QCOMPARE(control<QLabel>(*search, "LabelDoutes")->text(),
             QStringLiteral("%1 valeurs douteuses non classées").arg(doubtful));
    // Every finesse ranked comes from a polar made between two on either side (100 000 and
    // 200 000, or 500 000 for the few sections XFoil did not converge on at 200 000).
    QCOMPARE(f.collection
                 .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Fmax IS NOT NULL AND NOT (Source = %2 AND "
                                        "ReBas < 120000 AND ReHaut > 120000)")
                             .arg(table)
                             .arg(int(WorkingReynolds::Source::Interpolated)))
                 .toInt(),
             0);

    QTest::mouseClick(control<QPushButton>(*search, "CommandBest"), Qt::LeftButton);
    QStringList best;
    for (const QVariant& v : f.collection.column(QStringLiteral("SELECT Nom FROM %1 WHERE Fmax IS NOT NULL AND "
                                                                "(Douteuses & 2) = 0 ORDER BY Fmax DESC LIMIT 5")
                                                     .arg(table)))
        best.append(v.toString());
    QCOMPARE(best.size(), 5);
    for (int row = 0; row < 5; ++row)
        QCOMPARE(grid->model()->data(grid->model()->index(row, 0)).toString(), best[row]);
    // The doubtful ones ranked too, in orange, why in the value's tooltip.
    control<QCheckBox>(*search, "CheckDoutes")->click();
    QCOMPARE(allRows(grid->model()), sure + doubtful);
    int row = 0;
    while (!grid->model()->data(grid->model()->index(row, 1), Qt::BackgroundRole).isValid())
        ++row;
    QVERIFY(grid->model()->data(grid->model()->index(row, 1), Qt::ToolTipRole).toString().startsWith(
        QStringLiteral("Valeur douteuse : ")));
    control<QCheckBox>(*search, "CheckDoutes")->click();
    grid->scrollToTop();
    screenshot(search, QStringLiteral("recherche-finesse-120000.png"));
}

QTEST_MAIN(TestProfilsSearch)
#include "tst_profilssearch.moc"
