/*
 * Tests the bindings between widgets and a DataSource. Text boxes show the current row's fields
 * and write back what the user typed only when the source moves or closes. BoundGridModel stores
 * an edited cell at once and offers a new-row line. The name combo box reads names in batches and
 * completes typed text from a lookup. Each fixture builds a throw-away collection and binds its
 * widgets before giving the source its database and record source, then refreshes. ScriptedDialogs
 * records every message the bindings show.
 */
#include "Bindings.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "NameBox.h"
#include "ScriptedDialogs.h"
#include "Statements.h"
#include "TestCollection.h"
#include "WriteTransaction.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

class TestBindings : public QObject
{
    Q_OBJECT

private slots:
    // Several data rows switch the default locale to fr_FR. Without this reset, later tests would
    // parse and format numbers with a comma.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void showsCurrentRow();
    void typedTextStoredOnMove_data();
    void typedTextStoredOnMove();
    void programTextIsNotStored();
    void lettersRefusedInNumberField();
    void commentStoredOnClose();
    void gridCellStored_data();
    void gridCellStored();
    void gridUnchangedCellNotStored();
    void gridRefusesWhatIsNotANumber_data();
    void gridRefusesWhatIsNotANumber();
    void gridNewRowStoredWhole();
    void gridNewRowRefusedByTheDatabase();
    void gridReadOnlyByDefault();
    void gridCurrentRowFollowsSource();
    void nameListShowsSourceNames();
    void nameBoxCompletesFromIndex_data();
    void nameBoxCompletesFromIndex();
};

namespace {

struct Fixture
{
    TestCollection collection;
    ScriptedDialogs dialogs;
    DataSource source{"Data_TypeProfil"};
    QLineEdit thickness;
    QPlainTextEdit comment;

    // Row A has both fields and row B has no comment. The boxes are bound before the source is
    // opened, so the final refresh is what first fills them with row A.
    Fixture()
    {
        collection.addCharacteristics("A", {{"Epaisseur", 12.5}, {"Commentaire", "premier"}});
        collection.addCharacteristics("B", {{"Epaisseur", 9.0}});
        new BoundTextBox(&thickness, source, "Epaisseur", dialogs);
        new BoundTextBox(&comment, source, "Commentaire", dialogs);
        source.setDatabaseName(collection.path());
        source.setRecordSource(Statements::typeProfilTable());
        source.refresh();
    }
    QVariant stored(const QString& field, const QString& name)
    {
        // Reads the file directly rather than through the source, so it sees only what was
        // actually written. The field and name are pasted into the SQL, so only the tests' plain
        // names belong here.
        return collection.scalar(QStringLiteral("SELECT %1 FROM TYPE_PROFILS WHERE Nom = '%2'").arg(field, name));
    }
};

// The points of profile P in a grid, as the point editor shows them.
struct GridFixture
{
    TestCollection collection;
    ScriptedDialogs dialogs;
    DataSource source{"Data_Edit"};
    // Declared after source because it takes the source in its initializer, and members are
    // initialised in declaration order.
    BoundGridModel model{source};

    GridFixture()
    {
        // P's points go in first, so its middle point (0.5, 0.06) has cpteur 2. Q's single point
        // brings PROFILES to four rows, which the new-row tests count, and stays out of the grid.
        // In the grid, column 0 is Nom, 1 is X and 2 is Y.
        collection.addPoints("P", {{1, 0}, {0.5, 0.06}, {0, 0}});
        collection.addPoints("Q", {{0.3, 0.01}});
        source.setDatabaseName(collection.path());
        source.setRecordSource(Statements::profilePoints("P"));
        source.refresh();
        // Without this call the model stays read-only, as gridReadOnlyByDefault shows. These
        // dialogs receive its refusals.
        model.setEditable(dialogs);
    }
    // Before any edit this gives {0, 0.06, 0}, P's Y values in counter order.
    QVariantList storedY() { return collection.column("SELECT Y FROM PROFILES WHERE Nom = 'P' ORDER BY cpteur"); }
    // Goes through setData as an editor delegate would, and returns whether the model accepted the
    // text.
    bool type(int row, int column, const QString& text) { return model.setData(model.index(row, column), text); }
};

} // namespace

void TestBindings::showsCurrentRow()
{
    // In French, 12.5 shows as "12,5" and 9.0 as "9". B has no comment, so the comment box empties
    // on the move.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Fixture f;
    QCOMPARE(f.thickness.text(), QString("12,5"));
    QCOMPARE(f.comment.toPlainText(), QString("premier"));
    f.source.moveNext();
    QCOMPARE(f.thickness.text(), QString("9"));
    QCOMPARE(f.comment.toPlainText(), QString());
}

void TestBindings::typedTextStoredOnMove_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("point") << "C" << "8.25" << QVariant(8.25);
    QTest::newRow("comma in a comma locale") << "fr_FR" << "8,25" << QVariant(8.25);
    QTest::newRow("point in a comma locale") << "fr_FR" << "8.25" << QVariant(8.25);
    QTest::newRow("emptied box stores NULL") << "C" << "" << QVariant();
}

void TestBindings::typedTextStoredOnMove()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QLocale::setDefault(QLocale(locale));
    Fixture f;
    // Clearing the selection first makes the typed text replace "12.5". keyClicks count as a user
    // edit, unlike the setText in programTextIsNotStored.
    f.thickness.selectAll();
    QTest::keyClick(&f.thickness, Qt::Key_Delete);
    QTest::keyClicks(&f.thickness, typed);
    // Typing alone writes nothing: the database still holds 12.5 until the source moves.
    QCOMPARE(f.stored("Epaisseur", "A").toDouble(), 12.5);
    f.source.moveNext();
    const QVariant now = f.stored("Epaisseur", "A");
    if (stored.isNull())
        QVERIFY(now.isNull());
    else
        QCOMPARE(now.toDouble(), stored.toDouble());
    // An accepted value, empty included, shows no message.
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestBindings::programTextIsNotStored()
{
    Fixture f;
    // setText is the program's change, not the user's, so the move leaves 12.5 in the database.
    f.thickness.setText("99");
    f.source.moveNext();
    QCOMPARE(f.stored("Epaisseur", "A").toDouble(), 12.5);
}

void TestBindings::lettersRefusedInNumberField()
{
    Fixture f;
    f.thickness.selectAll();
    QTest::keyClicks(&f.thickness, "abc");
    // The refusal throws DbError out of moveNext and shows one message that names the field and
    // the text. The source stays on row A and the box keeps "abc" for the user to correct.
    QVERIFY_THROWS_EXCEPTION(DbError, f.source.moveNext());
    QCOMPARE(f.dialogs.messages().size(), 1);
    QVERIFY(f.dialogs.messages().first().contains("Epaisseur"));
    QVERIFY(f.dialogs.messages().first().contains("abc"));
    QCOMPARE(f.thickness.text(), QString("abc"));
    QCOMPARE(f.source.field(0).toString(), QString("A"));
    QCOMPARE(f.stored("Epaisseur", "A").toDouble(), 12.5);
    // Once corrected, the value is stored at the next move.
    f.thickness.selectAll();
    QTest::keyClicks(&f.thickness, "11");
    f.source.moveNext();
    QCOMPARE(f.stored("Epaisseur", "A").toDouble(), 11.0);
}

void TestBindings::commentStoredOnClose()
{
    Fixture f;
    // The comment box is typed into and then never moved from: closing the source alone must store
    // it.
    f.comment.setFocus();
    f.comment.selectAll();
    QTest::keyClicks(&f.comment, "bord de fuite");
    f.source.close();
    QCOMPARE(f.stored("Commentaire", "A").toString(), QString("bord de fuite"));
}

void TestBindings::gridCellStored_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("point") << "C" << "0.07" << 0.07 << "0.07";
    QTest::newRow("comma locale") << "fr_FR" << "0,07" << 0.07 << "0,07";
    QTest::newRow("point in a comma locale") << "fr_FR" << "0.07" << 0.07 << "0,07";
    QTest::newRow("blanks around") << "C" << " -0.5 " << -0.5 << "-0.5";
    QTest::newRow("exponent") << "C" << "7e-2" << 0.07 << "0.07";
}

void TestBindings::gridCellStored()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QLocale::setDefault(QLocale(locale));
    GridFixture f;
    QSignalSpy spy(&f.model, &BoundGridModel::cellStored);
    // The database already holds the value when the grid says so.
    connect(&f.model, &BoundGridModel::cellStored, [&] { QCOMPARE(f.storedY().at(1).toDouble(), stored); });
    QVERIFY(f.type(1, 2, typed));
    QCOMPARE(spy.count(), 1);
    // The signal carries the edited cell's row and column, here 1 and 2.
    QCOMPARE(spy.first(), (QVariantList{1, 2}));
    QCOMPARE(f.storedY(), (QVariantList{0.0, stored, 0.0}));
    // The cell shows the stored number in the current locale. So "0.07" typed in fr_FR comes back
    // as "0,07", and " -0.5 " loses its blanks.
    QCOMPARE(f.model.index(1, 2).data().toString(), shown);
    // Storing a cell makes its row current in the source (row 1) and leaves nothing pending.
    QCOMPARE(f.source.currentIndex(), 1);
    QVERIFY(!f.source.hasPendingEdits());
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestBindings::gridUnchangedCellNotStored()
{
    GridFixture f;
    QSignalSpy spy(&f.model, &BoundGridModel::cellStored);
    // Retyping the value already held (0.06) is still accepted, but nothing is stored: no signal
    // is emitted and the source stays on row 0.
    QVERIFY(f.type(1, 2, "0.06"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.source.currentIndex(), 0);
}

void TestBindings::gridRefusesWhatIsNotANumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    // Every row here must be refused: letters, trailing units, an empty cell, grouped numbers in
    // either locale, and 1e999, which is beyond a double.
    QTest::newRow("letters") << "C" << "abc";
    QTest::newRow("trailing letters") << "C" << "0.5m";
    QTest::newRow("empty") << "C" << "";
    QTest::newRow("comma as group separator") << "C" << "1,500";
    QTest::newRow("group separator in a comma locale") << "fr_FR" << "1 500,5";
    QTest::newRow("beyond a double") << "C" << "1e999";
}

void TestBindings::gridRefusesWhatIsNotANumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QLocale::setDefault(QLocale(locale));
    GridFixture f;
    QSignalSpy spy(&f.model, &BoundGridModel::cellStored);
    // The cell is X of P's second point. Refused text leaves 0.5 in both the file and the cell,
    // with the cell shown in the locale, and produces exactly one message quoting the text.
    QVERIFY(!f.type(1, 1, typed));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.collection.scalar("SELECT X FROM PROFILES WHERE cpteur = 2").toDouble(), 0.5);
    QCOMPARE(f.model.index(1, 1).data().toString(), QLocale().toString(0.5));
    QCOMPARE(f.dialogs.messages(),
             QStringList{QString("Le champ X n'accepte que des nombres : « %1 » n'est pas enregistré.\n"
                                 "La valeur précédente est conservée.")
                             .arg(typed)});
}

void TestBindings::gridNewRowStoredWhole()
{
    GridFixture f;
    // Nom is column 0 and the user cannot type it, so this handler fills it whenever the model
    // starts a new row.
    connect(&f.model, &BoundGridModel::addingRow, [&] { f.source.setField(0, "P"); });
    QSignalSpy stored(&f.model, &BoundGridModel::cellStored);
    // Three points plus one new-row line, whose vertical header reads "*".
    QCOMPARE(f.model.rowCount(), 4);
    QVERIFY(f.model.isNewRow(3));
    QCOMPARE(f.model.headerData(3, Qt::Vertical).toString(), QString("*"));
    // Nom is not the user's to type.
    QVERIFY(!(f.model.flags(f.model.index(3, 0)) & Qt::ItemIsEditable));
    // Y alone keeps the point in the grid only: the count stays 4 and no cellStored is emitted,
    // and retyping Y just replaces it. Once X is typed too, the whole point goes in as one row,
    // cellStored reports (3, 1), and a fresh new-row line appears at row 4.
    QVERIFY(f.type(3, 2, "0.03"));
    QCOMPARE(f.collection.scalar("SELECT COUNT(*) FROM PROFILES").toInt(), 4);
    QCOMPARE(f.model.index(3, 2).data().toString(), QString("0.03"));
    QVERIFY(f.type(3, 2, "0.04"));
    QCOMPARE(stored.count(), 0);
    QVERIFY(f.type(3, 1, "0.25"));
    QCOMPARE(stored.count(), 1);
    QCOMPARE(stored.first(), (QVariantList{3, 1}));
    QCOMPARE(f.collection.column("SELECT Nom || ' ' || X || ' ' || Y FROM PROFILES ORDER BY cpteur DESC LIMIT 1"),
             QVariantList{"P 0.25 0.04"});
    QCOMPARE(f.model.rowCount(), 5);
    QVERIFY(f.model.isNewRow(4));
    QCOMPARE(f.model.index(3, 1).data().toString(), QString("0.25"));
    QCOMPARE(f.model.index(4, 1).data().toString(), QString());
    QCOMPARE(f.source.currentIndex(), 3);
    // Removing rows through the model is refused.
    QVERIFY(!f.model.removeRows(0, 1));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestBindings::gridNewRowRefusedByTheDatabase()
{
    GridFixture f;
    // Without a handler giving it a name, the database refuses the point.
    QVERIFY(f.type(3, 1, "0.25"));
    QVERIFY(!f.type(3, 2, "0.04"));
    QCOMPARE(f.dialogs.messages().size(), 1);
    QVERIFY(f.dialogs.messages().first().contains("NOT NULL"));
    QCOMPARE(f.collection.scalar("SELECT COUNT(*) FROM PROFILES").toInt(), 4);
    QCOMPARE(f.model.rowCount(), 4);
    QCOMPARE(f.model.index(3, 1).data().toString(), QString("0.25"));
    QVERIFY(!f.source.isNewRow());
    // The source still moves and stores as before.
    QVERIFY(f.type(0, 2, "0.01"));
    QCOMPARE(f.storedY().at(0).toDouble(), 0.01);
}

void TestBindings::gridReadOnlyByDefault()
{
    GridFixture f;
    // A second model on the same source, without setEditable, shows only the three points. Its
    // cells are not editable and setData is refused.
    BoundGridModel plain(f.source);
    QCOMPARE(plain.rowCount(), 3);
    QVERIFY(!(plain.flags(plain.index(1, 1)) & Qt::ItemIsEditable));
    QVERIFY(!plain.setData(plain.index(1, 1), "0.3"));
    QCOMPARE(f.collection.scalar("SELECT X FROM PROFILES WHERE cpteur = 2").toDouble(), 0.5);
}

void TestBindings::gridCurrentRowFollowsSource()
{
    GridFixture f;
    QTableView view;
    view.setModel(&f.model);
    // With Nom hidden, a move of the source puts the view's current cell on column 1, the first
    // visible column.
    view.setColumnHidden(0, true);
    bindCurrentRow(&view, &f.model);
    f.source.moveNext();
    QCOMPARE(view.currentIndex().row(), 1);
    QCOMPARE(view.currentIndex().column(), 1);
    view.setCurrentIndex(f.model.index(2, 2));
    QCOMPARE(f.source.currentIndex(), 2);
    // Picking the new-row line does not move the source, which stays on row 2.
    view.setCurrentIndex(f.model.index(3, 2));
    QCOMPARE(f.source.currentIndex(), 2);
    // A move made by the source keeps the column the user was on, which is 2 here.
    f.source.moveFirst();
    QCOMPARE(view.currentIndex(), f.model.index(0, 2));
    // A refresh takes the view back to row 0.
    f.source.refresh();
    QCOMPARE(view.currentIndex().row(), 0);
}

namespace {

// 600 profiles P000 to P599, written in reverse order.
struct NameListFixture
{
    TestCollection collection;
    DataSource names{"Data_Temp"};
    QComboBox box;

    // The names go in from P599 down to P000, so P000 heading the list can only come from the
    // source's ordering. NomPlie receives Database::foldName of each name. A single
    // WriteTransaction covers all 600 inserts.
    NameListFixture()
    {
        const QSqlDatabase db = collection.db();
        WriteTransaction t(db);
        QSqlQuery q(db);
        q.prepare("INSERT INTO PROFILES (Nom, X, Y, NomPlie) VALUES (?, 0, 0, ?)");
        for (int i = 599; i >= 0; --i) {
            const QString name = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
            q.addBindValue(name);
            q.addBindValue(Database::foldName(name));
            q.exec();
        }
        // The statement is finished so that none is left active on the connection when the
        // transaction commits.
        q.finish();
        t.commit();
        // Editable so that the box has a line edit for typing and completion.
        box.setEditable(true);
        new BoundComboBox(&box, names, "Nom");
        names.setDatabaseName(collection.path());
        // The source is not refreshed here: each test refreshes after setting the edit text or
        // installing completion.
        names.setRecordSource(Statements::profileNames());
    }
};

} // namespace

// The list shows the source's names as far as they are read, and reads on as it is scrolled;
// reading them again keeps the text.
void TestBindings::nameListShowsSourceNames()
{
    NameListFixture f;
    // Reading the names again must not replace the text in the edit field.
    f.box.setEditText("typed");
    f.names.refresh();
    QCOMPARE(f.box.currentText(), QString("typed"));
    // Only the first batch is read on refresh, so the count is tested just for being non-zero.
    QVERIFY(f.box.count() > 0);
    QCOMPARE(f.box.itemText(0), QString("P000"));
    QAbstractItemModel* model = f.box.model();
    // Each fetchMore reads another batch, as scrolling does, until all 600 names are in.
    while (model->canFetchMore({}))
        model->fetchMore({});
    QCOMPARE(f.box.count(), 600);
    QCOMPARE(f.box.itemText(599), QString("P599"));
    // With P000 to P599 in order, each name's index equals its number.
    QCOMPARE(f.box.findText("P421"), 421);
    f.names.refresh();
    QCOMPARE(f.box.currentText(), QString("typed"));
    // A second refresh keeps both the edit text and the order.
    QCOMPARE(f.box.itemText(1), QString("P001"));
}

void TestBindings::nameBoxCompletesFromIndex_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    // The typed letters stay as typed, "p00" in lower case, and only the rest of the found name is
    // appended and selected. A whole name adds nothing, and an unknown prefix is left alone, so in
    // both cases nothing is selected.
    QTest::newRow("a name the list has read") << "p00" << "p000" << "0";
    QTest::newRow("a name the list has not read yet") << "p59" << "p590" << "0";
    QTest::newRow("whole name") << "P599" << "P599" << "";
    QTest::newRow("no such name") << "Q" << "Q" << "";
}

// Typing completes with the first name that begins with the typed text, read from the index,
// whether the list has come that far or not.
void TestBindings::nameBoxCompletesFromIndex()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    NameListFixture f;
    // The completion asks the source's firstNameBeginningWith, not the items the box has loaded.
    new NameBoxCompletion(&f.box, [&f](const QString& t) { return f.names.firstNameBeginningWith(t); });
    f.names.refresh();
    // Not every name is loaded, so the "p59" row can only complete through the lookup.
    QVERIFY(f.box.count() < 600);
    // Empties the edit so the typed keys start from nothing.
    f.box.setEditText({});
    QTest::keyClicks(f.box.lineEdit(), typed);
    QCOMPARE(f.box.currentText(), text);
    QCOMPARE(f.box.lineEdit()->selectedText(), selected);
    // Deleting the completed part completes nothing.
    if (!selected.isEmpty()) {
        // Backspace removes the selected completion, and the box must not complete the same text
        // again.
        QTest::keyClick(f.box.lineEdit(), Qt::Key_Backspace);
        QCOMPARE(f.box.currentText(), typed);
    }
}

QTEST_MAIN(TestBindings)
#include "tst_bindings.moc"
