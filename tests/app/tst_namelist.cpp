#include "MainWindowFixture.h"

#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

struct Fixture : MainWindowFixture
{
    Fixture()
    {
        for (const auto& [name, thickness] : {std::pair{"CLARKY", 11.71}, std::pair{"E387", 9.07},
                                              std::pair{"SD7003", 8.51}, std::pair{"SD7037", 9.21},
                                              std::pair{"sd8020", 10.03}})
            collection.addProfile(name, diamond(thickness / 100), {{"Epaisseur", thickness}});
        collection.enter();
    }
};

} // namespace

// The name list answers as the user types: the text is completed with the first name of the list
// that begins with it, capitals aside, and Enter picks that profile.
class TestNameList : public QObject
{
    Q_OBJECT

private slots:
    void completesTypedText_data();
    void completesTypedText();
};

void TestNameList::completesTypedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<QString>("thickness"); // Epaisseur of the profile shown after Enter
    QTest::newRow("first of two") << "SD70" << "SD7003" << "8.51";
    QTest::newRow("small letters") << "sd703" << "SD7037" << "9.21";
    QTest::newRow("capitals of a small-letter name") << "SD8" << "sd8020" << "10.03";
    QTest::newRow("one letter") << "e" << "E387" << "9.07";
    QTest::newRow("whole name") << "clarky" << "CLARKY" << "11.71";
}

void TestNameList::completesTypedText()
{
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    QFETCH(QString, thickness);
    Fixture f;
    f.show();
    QComboBox* names = f.nameList();
    names->setFocus();
    names->lineEdit()->selectAll();
    // The keys go where the keyboard sends them: to the widget that has the focus.
    QWidget* keyboard = QApplication::focusWidget();
    QVERIFY(keyboard);
    QTest::keyClicks(keyboard, typed);
    // The letters typed stay as typed; the rest of the name is added and selected, so that typing
    // on replaces it.
    QCOMPARE(names->currentText(), typed + completed.mid(typed.size()));
    QCOMPARE(names->lineEdit()->selectedText(), completed.mid(typed.size()));
    QTest::keyClick(keyboard, Qt::Key_Return);
    QCOMPARE(names->currentText(), completed);
    QCOMPARE(control<QLineEdit>(f.w(), "Text9")->text(), thickness);
}

QTEST_MAIN(TestNameList)
#include "tst_namelist.moc"
