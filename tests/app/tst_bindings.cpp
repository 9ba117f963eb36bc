/*
 * Checks that text boxes bound to a data source show the current row's fields and write what the
 * user types back to the collection only when the source moves to another row or closes. Each test
 * builds a Fixture: a collection with rows A and B, two boxes bound to Epaisseur and Commentaire,
 * then the source opened on the profile table. Several tests set a default locale, so cleanup puts
 * back the C locale after each one.
 */
#include "Bindings.h"
#include "DataSource.h"
#include "DbError.h"
#include "ScriptedDialogs.h"
#include "Statements.h"
#include "TestCollection.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

class TestBindings : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void showsCurrentRow();
    void typedTextStoredOnMove_data();
    void typedTextStoredOnMove();
    void programTextIsNotStored();
    void lettersRefusedInNumberField();
    void commentStoredOnClose();
};

namespace {

struct Fixture
{
    TestCollection collection;
    ScriptedDialogs dialogs;
    DataSource source{"Data_TypeProfil"};
    QLineEdit thickness;
    QPlainTextEdit comment;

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
        // Reads straight from the collection rather than the source, so it shows what has been
        // written, not what a box shows.
        return collection.scalar(QStringLiteral("SELECT %1 FROM TYPE_PROFILS WHERE Nom = '%2'").arg(field, name));
    }
};

} // namespace

void TestBindings::showsCurrentRow()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Fixture f;
    // Under the French locale 12.5 is shown with a comma. Row B has no Commentaire, so the comment
    // box is emptied rather than keeping "premier".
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
    // A point is taken as the decimal sign even in a comma locale, and an emptied box is stored as
    // NULL rather than 0.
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
    f.thickness.selectAll();
    QTest::keyClick(&f.thickness, Qt::Key_Delete);
    QTest::keyClicks(&f.thickness, typed);
    // Typing alone writes nothing: row A still holds 12.5 until the move.
    QCOMPARE(f.stored("Epaisseur", "A").toDouble(), 12.5);
    f.source.moveNext();
    const QVariant now = f.stored("Epaisseur", "A");
    if (stored.isNull())
        QVERIFY(now.isNull());
    else
        QCOMPARE(now.toDouble(), stored.toDouble());
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestBindings::programTextIsNotStored()
{
    Fixture f;
    // Text set by the program counts as no edit, so the move leaves 12.5.
    f.thickness.setText("99");
    f.source.moveNext();
    QCOMPARE(f.stored("Epaisseur", "A").toDouble(), 12.5);
}

void TestBindings::lettersRefusedInNumberField()
{
    Fixture f;
    f.thickness.selectAll();
    QTest::keyClicks(&f.thickness, "abc");
    // "abc" cannot be stored as a number, so the move throws. One message names both the field and
    // the text, the box keeps "abc", and the source stays on row A.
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
    f.comment.setFocus();
    f.comment.selectAll();
    QTest::keyClicks(&f.comment, "bord de fuite");
    // Closing stores a pending edit just as a move does.
    f.source.close();
    QCOMPARE(f.stored("Commentaire", "A").toString(), QString("bord de fuite"));
}

QTEST_MAIN(TestBindings)
#include "tst_bindings.moc"
