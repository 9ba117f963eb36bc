/*
 * Checks the main window's profile commands (delete, rename, add, copy under a new name, import
 * and export) on a fixture collection holding four profiles. Most tests drive the window through
 * ScriptedDialogs: the answers to its boxes are queued first, every box it shows is recorded in
 * dialogs.shown, and the test then compares what was asked with what PROFILES and TYPE_PROFILS
 * hold and what the window shows. importQuestionAboveProgress uses the real Qt boxes instead, with
 * FilesChosen supplying the files and ModalScript acting as the user on whichever modal window is
 * active. Names are compared exactly as stored, so capitals, accents, blanks and quotes all count.
 */
#include "MainWindowFixture.h"
#include "AirfoilFile.h"
#include "AirfoilGeometry.h"
#include "CollectionChanges.h"
#include "DataSource.h"
#include "PlotWidget.h"
#include "PointEdits.h"
#include "ProfileStore.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <functional>

namespace {

using Icon = UserDialogs::Icon;

// ALPHA comes first; "bêta" is in small letters; L'AILE holds a quote; the reserved profile is
// there too.
struct Fixture : MainWindowFixture
{
    // The order of these calls is the rowid order that stored() reports, so every expected list
    // starts ALPHA, bêta, L'AILE, Non Documenté.
    Fixture()
    {
        collection.addProfile("ALPHA", diamond(0.12), {{"Epaisseur", 12.0}, {"Commentaire", "a"}});
        collection.addProfile("bêta", diamond(0.08), {{"Epaisseur", 8.0}, {"Cm0", -0.05}});
        collection.addProfile("L'AILE", AirfoilGeometry::naca("2412", 20), {{"Epaisseur", 12.0}});
        collection.addProfile("Non Documenté", diamond(0.1));
        collection.enter();
    }
    // The names in the DBCombo1 list in the order it shows them, which can differ from the stored
    // order: after a rename the list puts ÉPAIS À BORD last while stored() still gives it second.
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < control<QComboBox>(*window, "DBCombo1")->count(); ++i)
            names.append(control<QComboBox>(*window, "DBCombo1")->itemText(i));
        return names;
    }
    // Stored names of a table in stored order, exactly as stored.
    QStringList stored(const QString& table) const
    {
        QStringList names;
        for (const QVariant& v : collection.column(QStringLiteral("SELECT DISTINCT Nom FROM %1 ORDER BY rowid").arg(table)))
            names.append(v.toString());
        return names;
    }
    QVector<QPointF> points(const QString& name) const { return PointEdits::storedPoints(collection.db(), name); }
    // Writes the file into the collection's folder and aborts the whole test run if it cannot be
    // opened, since every later step would depend on it.
    QString writeFile(const QString& fileName, const QString& text) const
    {
        const QString path = QDir(collection.folder()).filePath(fileName);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(text.toUtf8());
        return path;
    }
};

// The program's own boxes, the files to import chosen without the file dialog.
class FilesChosen : public QtUserDialogs
{
public:
    // Only the file choice is replaced; every other box the window shows is the real Qt one.
    explicit FilesChosen(const QStringList& files) : m_files(files) {}
    QStringList openFiles(const QString&, const QString&) override { return m_files; }

private:
    QStringList m_files;
};

// The user at the screen, for the program's real boxes: each step waits until the window it acts
// on is the active modal window, then acts on it through the window system, where a window that
// another modal window blocks gets no click and no key. Steps that never find their window fail
// the script at the deadline, which then closes every box so that the program can go on.
class ModalScript
{
public:
    using Step = std::function<bool(QWidget* activeModal)>;

    // The timer fires every 20 ms, including inside the nested event loops of the modal boxes that
    // the command opens, which is how the steps get to run while triggerMenu has not yet returned.
    // The script must therefore be built before the command is triggered.
    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_deadline.start();
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    // True only when every step has found its window and acted and the deadline was never reached.
    bool finished() const { return m_next == m_steps.size() && m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

private:
    // Once a failure is recorded or 10 seconds have passed, each tick closes the active modal box,
    // so the nested loops unwind and the command returns instead of hanging the test. The progress
    // box is tried first because a QProgressDialog is also a QDialog and has to be cancelled
    // rather than rejected.
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!m_failure.isEmpty() || m_deadline.hasExpired(10000)) {
            if (m_failure.isEmpty())
                m_failure = QStringLiteral("step %1 never found its window; the active modal window was %2")
                                .arg(m_next + 1)
                                .arg(modal ? QLatin1String(modal->metaObject()->className()) : QStringLiteral("none"));
            if (auto* progress = qobject_cast<QProgressDialog*>(modal))
                progress->cancel();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        // A step returns false when the active modal window is not the one it waits for; it is
        // then tried again on the next tick, and later steps wait behind it.
        if (m_next < m_steps.size() && modal && m_steps[m_next](modal))
            ++m_next;
    }

    QList<Step> m_steps;
    // Index of the next step to try; it equals m_steps.size() once all have acted.
    qsizetype m_next = 0;
    QString m_failure;
    QElapsedTimer m_deadline;
    QTimer m_timer;
};

// Returns the first visible progress box among the top-level windows, or null when none is
// showing, which is also how the test checks that the box went away after the import.
QProgressDialog* progressOnShow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(window); progress && progress->isVisible())
            return progress;
    }
    return nullptr;
}

} // namespace

class TestProfilsCommands : public QObject
{
    Q_OBJECT

private slots:
    void menus_data();
    void menus();
    void deleteAnsweredNo();
    void deleteWithTrailingBlanks();
    void deleteFailureChangesNothing();
    void typedAfterDeleteIsStored();
    void pendingGridRowGoesWithProfile_data();
    void pendingGridRowGoesWithProfile();
    void renameAccentedSmallLetters();
    void renameRefusedWhenNameExists();
    void renameChangesNothing_data();
    void renameChangesNothing();
    void reservedNameGuard_data();
    void reservedNameGuard();
    void singleQuoteInEveryCommand();
    void addOpensPointGrid();
    void addRefused_data();
    void addRefused();
    void copyUnderNewName();
    void copyRefusedWhenNameExists();
    void importWithProgressAndQuestions();
    void importQuestionAboveProgress();
    void importCancelled();
    void exportThenImportUnderOtherName();
    void exportFileName_data();
    void exportFileName();
    void exportAnsweredNo();
};

void TestProfilsCommands::menus_data()
{
    // Each row gives the action's object name and its menu text, & marking the shortcut letter.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::newRow("IM_DELETE") << "IM_DELETE" << "&Supprimer";
    QTest::newRow("IM_RENAME") << "IM_RENAME" << "&Renommer";
    QTest::newRow("IM_Add") << "IM_Add" << "&Ajouter";
    QTest::newRow("IM_RECORD") << "IM_RECORD" << "&Enregistrer sous";
    QTest::newRow("IM_IMPORT") << "IM_IMPORT" << "&Importer";
    QTest::newRow("IM_Export") << "IM_Export" << "&Exporter";
}

// Each entry runs its command: the first question or box it shows tells which.
void TestProfilsCommands::menus()
{
    QFETCH(QString, action);
    QFETCH(QString, text);
    Fixture f;
    Profils& w = f.open();
    QAction* a = w.findChild<QAction*>(action);
    QVERIFY(a);
    QCOMPARE(a->text(), text);
    // An empty file list answers the import's file dialog, so the import stops there; for the
    // other commands this answer stays unused.
    f.dialogs.openAnswers.enqueue({});
    const int before = f.dialogs.shown.size();
    a->trigger();
    // The first prompt of each command, with ALPHA current after opening; the two blanks before
    // ALPHA in the export question are part of the expected text.
    const QHash<QString, QString> first = {{"IM_DELETE", "Confirmez la Suppression de ALPHA"},
                                           {"IM_RENAME", "Nom du Profil"},
                                           {"IM_Add", "Nom du Profil à ajouter"},
                                           {"IM_RECORD", "Copier sous"},
                                           {"IM_Export", "Confirmez l'Export du Profil  ALPHA"}};
    if (action == "IM_IMPORT") {
        QVERIFY(f.dialogs.openAnswers.isEmpty()); // the file dialog was asked
        // The import shows only the file dialog, which is not recorded as a box, so the count does
        // not change.
        QCOMPARE(f.dialogs.shown.size(), before);
    } else {
        QCOMPARE(f.dialogs.shown.size(), before + 1);
        QCOMPARE(f.dialogs.shown.last().text, first.value(action));
    }
}

void TestProfilsCommands::deleteAnsweredNo()
{
    Fixture f;
    Profils& w = f.open();
    const QImage before = control<PlotWidget>(w, "Frame1")->picture();
    // With nothing queued, ScriptedDialogs takes the default button; the checks below show it is
    // No (defaultYes is false), so both calls decline and nothing is deleted.
    triggerMenu(w, "IM_DELETE"); // the default button
    f.dialogs.yesNoAnswers.enqueue(false);
    triggerMenu(w, "IM_DELETE");
    QCOMPARE(f.dialogs.shown.size(), 2);
    for (const ScriptedDialogs::Shown& s : f.dialogs.shown) {
        QCOMPARE(s.kind, QString("question"));
        QCOMPARE(s.text, QString("Confirmez la Suppression de ALPHA"));
        QCOMPARE(s.title, QString("ATTENTION"));
        QCOMPARE(s.icon, Icon::Critical);
        QCOMPARE(s.defaultYes, false);
    }
    QCOMPARE(f.stored("PROFILES"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    QCOMPARE(f.stored("TYPE_PROFILS"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("ALPHA"));
    QCOMPARE(control<PlotWidget>(w, "Frame1")->picture(), before);
}

// The statements use the name without its blanks; the window moves to the first point's profile,
// in the list, the plot, the boxes and the grid alike.
void TestProfilsCommands::deleteWithTrailingBlanks()
{
    Fixture f;
    Profils& w = f.open();
    f.pick("bêta");
    const QImage drawn = control<PlotWidget>(w, "Frame1")->picture();
    // The typed text differs from the stored bêta in its capitals and its two trailing blanks, yet
    // bêta is the profile deleted; the question repeats the text exactly as typed.
    control<QComboBox>(w, "DBCombo1")->setEditText("BÊTA  ");
    f.dialogs.yesNoAnswers.enqueue(true);
    triggerMenu(w, "IM_DELETE");
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].text, QString("Confirmez la Suppression de BÊTA  "));
    QCOMPARE(f.stored("PROFILES"), (QStringList{"ALPHA", "L'AILE", "Non Documenté"}));
    QCOMPARE(f.stored("TYPE_PROFILS"), (QStringList{"ALPHA", "L'AILE", "Non Documenté"}));
    QCOMPARE(f.listed(), (QStringList{"ALPHA", "L'AILE", "Non Documenté"}));
    // After the delete the window moves to ALPHA; "12" and "a" below are ALPHA's Epaisseur and
    // Commentaire from the fixture, and the grid holds its diamond points.
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("ALPHA"));
    QVERIFY(control<PlotWidget>(w, "Frame1")->picture() != drawn);
    QCOMPARE(control<QLineEdit>(w, "Text9")->text(), QString("12"));
    QCOMPARE(control<QPlainTextEdit>(w, "Text8")->toPlainText(), QString("a"));
    QCOMPARE(control<DataSource>(w, "Data_Edit")->rowCount(), diamond().size());
    QCOMPARE(control<DataSource>(w, "Data_Edit")->field(0).toString(), QString("ALPHA"));
}

// After a delete, what is typed into the boxes belongs to the profile now shown, and is stored
// for it, for this and every later profile.
void TestProfilsCommands::typedAfterDeleteIsStored()
{
    Fixture f;
    Profils& w = f.open();
    f.pick("bêta");
    f.dialogs.yesNoAnswers.enqueue(true);
    triggerMenu(w, "IM_DELETE");
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("ALPHA"));
    control<QLineEdit>(w, "Text11")->setFocus();
    // The "7" is typed while ALPHA is shown after the delete, and must end up in ALPHA's alpha
    // column, not in that of the deleted bêta.
    QTest::keyClicks(control<QLineEdit>(w, "Text11"), "7");
    f.pick("L'AILE");
    control<QLineEdit>(w, "Text11")->setFocus();
    control<QLineEdit>(w, "Text11")->selectAll();
    // The "-2" replaces L'AILE's own alpha value; the Add that follows causes no message, and both
    // typed values are then read back from the file.
    QTest::keyClicks(control<QLineEdit>(w, "Text11"), "-2");
    f.dialogs.inputAnswers.enqueue("NOUVEAU");
    triggerMenu(w, "IM_Add");
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(f.collection.scalar("SELECT alpha FROM TYPE_PROFILS WHERE Nom = 'ALPHA'").toDouble(), 7.0);
    // The quote inside the name is doubled in the SQL literal.
    QCOMPARE(f.collection.scalar("SELECT alpha FROM TYPE_PROFILS WHERE Nom = 'L''AILE'").toDouble(), -2.0);
    QCOMPARE(f.stored("TYPE_PROFILS"), (QStringList{"ALPHA", "L'AILE", "Non Documenté", "NOUVEAU"}));
}

// The second deletion fails: the points stay too, and the user is told.
void TestProfilsCommands::deleteFailureChangesNothing()
{
    Fixture f;
    Profils& w = f.open();
    // Only the delete from TYPE_PROFILS is refused, and it runs after the points are deleted;
    // ALPHA still having its points afterwards shows that the first delete was undone as well.
    f.collection.refuse("DELETE", "TYPE_PROFILS");
    f.dialogs.yesNoAnswers.enqueue(true);
    triggerMenu(w, "IM_DELETE");
    QCOMPARE(f.dialogs.shown.size(), 2);
    const ScriptedDialogs::Shown& told = f.dialogs.shown[1];
    QCOMPARE(told.kind, QString("message"));
    QVERIFY2(told.text.startsWith("Le profil ALPHA n'a pas été supprimé :\n") && told.text.contains("TYPE_PROFILS"),
             qPrintable(told.text));
    QCOMPARE(told.icon, Icon::Critical);
    QCOMPARE(f.points("ALPHA"), diamond(0.12));
    QCOMPARE(f.stored("TYPE_PROFILS"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    QCOMPARE(f.listed(), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("ALPHA"));
}

void TestProfilsCommands::pendingGridRowGoesWithProfile_data()
{
    QTest::addColumn<bool>("rename");
    QTest::newRow("delete") << false;
    QTest::newRow("rename") << true;
}

// A point being typed for the profile is stored before the command, so it is deleted or
// renamed with the others instead of bringing the old name back later.
void TestProfilsCommands::pendingGridRowGoesWithProfile()
{
    QFETCH(bool, rename);
    Fixture f;
    Profils& w = f.open();
    f.pick("bêta");
    // A new grid row is started and filled with name, x and y but not yet saved when the command
    // runs.
    control<DataSource>(w, "Data_Edit")->addNew();
    control<DataSource>(w, "Data_Edit")->setField(0, "bêta");
    control<DataSource>(w, "Data_Edit")->setField(1, 0.9);
    control<DataSource>(w, "Data_Edit")->setField(2, 0.01);
    if (rename) {
        f.dialogs.inputAnswers.enqueue("gamma");
        triggerMenu(w, "IM_RENAME");
    } else {
        f.dialogs.yesNoAnswers.enqueue(true);
        triggerMenu(w, "IM_DELETE");
    }
    // Moving to another profile would save a row still pending under the old name; bêta not
    // existing afterwards shows the row was stored before the command.
    f.pick("ALPHA");
    QVERIFY(!ProfileStore::exists(f.collection.db(), "bêta"));
    if (rename)
        QCOMPARE(f.points("GAMMA"), diamond(0.08) + QVector<QPointF>({{0.9, 0.01}}));
    else
        QCOMPARE(f.stored("PROFILES"), (QStringList{"ALPHA", "L'AILE", "Non Documenté"}));
}

// Points and characteristics move to the new name in capitals, accented ones included.
void TestProfilsCommands::renameAccentedSmallLetters()
{
    Fixture f;
    Profils& w = f.open();
    f.pick("bêta");
    const QImage drawn = control<PlotWidget>(w, "Frame1")->picture();
    f.dialogs.inputAnswers.enqueue("épais à bord");
    triggerMenu(w, "IM_RENAME");
    QCOMPARE(f.dialogs.shown.size(), 1);
    const ScriptedDialogs::Shown& box = f.dialogs.shown[0];
    QCOMPARE(box.kind, QString("input"));
    QCOMPARE(box.text, QString("Nom du Profil"));
    // The input box is titled with the name as stored and proposes it in capitals.
    QCOMPARE(box.title, QString("bêta"));
    QCOMPARE(box.proposed, QString("BÊTA"));

    QCOMPARE(f.stored("PROFILES"), (QStringList{"ALPHA", "ÉPAIS À BORD", "L'AILE", "Non Documenté"}));
    QCOMPARE(f.stored("TYPE_PROFILS"), (QStringList{"ALPHA", "ÉPAIS À BORD", "L'AILE", "Non Documenté"}));
    QCOMPARE(f.points("ÉPAIS À BORD"), diamond(0.08));
    QCOMPARE(f.collection.scalar("SELECT Cm0 FROM TYPE_PROFILS WHERE Nom = 'ÉPAIS À BORD'").toDouble(), -0.05);
    QCOMPARE(f.listed(), (QStringList{"ALPHA", "L'AILE", "Non Documenté", "ÉPAIS À BORD"}));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("ÉPAIS À BORD"));
    // The points are unchanged, so the plot is the same picture.
    QCOMPARE(control<PlotWidget>(w, "Frame1")->picture(), drawn);

    // The characteristics follow: picking the new name shows its own.
    f.pick("ALPHA");
    f.pick("ÉPAIS À BORD");
    QCOMPARE(control<QLineEdit>(w, "Text9")->text(), QString("8"));
    QCOMPARE(control<QLineEdit>(w, "Text12")->text(), QString("-0.05"));
}

void TestProfilsCommands::renameRefusedWhenNameExists()
{
    Fixture f;
    Profils& w = f.open();
    // "Bêta" in capitals is BÊTA, which collides with the stored bêta despite the different case;
    // the first box is the name input, the second the refusal.
    f.dialogs.inputAnswers.enqueue("Bêta");
    triggerMenu(w, "IM_RENAME");
    QCOMPARE(f.dialogs.shown.size(), 2);
    QCOMPARE(f.dialogs.shown[1].text, QString("Le nom « BÊTA » est déjà celui d'un profil de la collection.\n"
                                              "Le profil n'a pas été renommé."));
    QCOMPARE(f.dialogs.shown[1].title, QString("Renommer"));
    QCOMPARE(f.dialogs.shown[1].icon, Icon::Warning);
    QCOMPARE(f.stored("PROFILES"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    QCOMPARE(f.stored("TYPE_PROFILS"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    QCOMPARE(f.points("bêta"), diamond(0.08));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("ALPHA"));
    QCOMPARE(f.dialogs.endedWith, -1);
}

void TestProfilsCommands::renameChangesNothing_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QString>("message");
    // An empty optional stands for the input box being cancelled; blanks only and the empty string
    // are dropped without any message.
    QTest::newRow("cancelled") << std::optional<QString>() << "ALPHA" << QString();
    QTest::newRow("blanks_only") << std::optional<QString>("   ") << "ALPHA" << QString();
    QTest::newRow("empty") << std::optional<QString>("") << "ALPHA" << QString();
    // Here the list text "ALPHA  " with two trailing blanks names no profile for the rename; the
    // message quotes it as typed, so three blanks precede the closing guillemet: the two typed
    // ones and the separator.
    QTest::newRow("list_text_names_no_profile")
        << std::optional<QString>("OMEGA") << "ALPHA  "
        << "Le profil « ALPHA   » n'existe pas dans la collection.\nLe profil n'a pas été renommé.";
}

void TestProfilsCommands::renameChangesNothing()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, listText);
    QFETCH(QString, message);
    Fixture f;
    Profils& w = f.open();
    control<QComboBox>(w, "DBCombo1")->setEditText(listText);
    f.dialogs.inputAnswers.enqueue(answer);
    triggerMenu(w, "IM_RENAME");
    QCOMPARE(f.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.stored("PROFILES"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    QCOMPARE(f.stored("TYPE_PROFILS"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), listText);
}

void TestProfilsCommands::reservedNameGuard_data()
{
    QTest::addColumn<QString>("listText");
    QTest::addColumn<bool>("acts");
    // Only the exact reserved name is guarded; capitals, a trailing blank or a missing accent all
    // pass the guard and get both prompts.
    QTest::newRow("exact") << "Non Documenté" << false;
    QTest::newRow("capitals") << "NON DOCUMENTÉ" << true;
    QTest::newRow("trailing_blank") << "Non Documenté " << true;
    QTest::newRow("without_accent") << "Non Documente" << true;
}

// Delete, rename and the editing button do nothing, and say nothing, for the exact reserved name.
void TestProfilsCommands::reservedNameGuard()
{
    QFETCH(QString, listText);
    QFETCH(bool, acts);
    Fixture f;
    Profils& w = f.open();
    control<QComboBox>(w, "DBCombo1")->setEditText(listText);
    // Nothing is queued, so the delete question takes its default No and the rename input gives no
    // name; the stored profiles stay as they were in every row.
    triggerMenu(w, "IM_DELETE");
    triggerMenu(w, "IM_RENAME");
    QCOMPARE(f.dialogs.shown.size(), acts ? 2 : 0);
    if (acts) {
        QCOMPARE(f.dialogs.shown[0].text, "Confirmez la Suppression de " + listText);
        QCOMPARE(f.dialogs.shown[1].text, QString("Nom du Profil"));
    }
    QCOMPARE(f.stored("PROFILES"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    // The editing button shows the point grid only when the name is not the exact reserved one.
    clickControl(w, "Command8");
    QCOMPARE(!control<QTableView>(w, "DBGrid1")->isHidden(), acts);
}

// A quote in a name changes nothing of what the statements do.
void TestProfilsCommands::singleQuoteInEveryCommand()
{
    Fixture f;
    Profils& w = f.open();
    f.pick("L'AILE");
    const QVector<QPointF> outline = AirfoilGeometry::naca("2412", 20);

    f.dialogs.inputAnswers.enqueue("d'abord");
    // The copy of L'AILE gets the quoted name in capitals and becomes current, so the rename below
    // applies to D'ABORD.
    triggerMenu(w, "IM_RECORD");
    QCOMPARE(f.points("D'ABORD"), outline);
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("D'ABORD"));

    f.dialogs.inputAnswers.enqueue("l'autre");
    triggerMenu(w, "IM_RENAME");
    QCOMPARE(f.points("L'AUTRE"), outline);
    QVERIFY(!ProfileStore::exists(f.collection.db(), "D'ABORD"));

    const QString path = QDir(f.collection.folder()).filePath("autre.dat");
    f.dialogs.saveAnswers.enqueue(path);
    // No yes/no answer is queued: the export confirmation defaults to Yes, and the queued path
    // answers the save dialog.
    triggerMenu(w, "IM_Export");
    QCOMPARE(f.dialogs.messages().last(), QString("Fichier autre.dat : Profil L'AUTRE Exporté"));

    f.dialogs.openAnswers.enqueue({path});
    // The choice is an index into Remplacer, Autre nom, Annuler, so 1 is Autre nom.
    f.dialogs.choiceAnswers.enqueue(1);            // "Autre nom": do not replace L'AUTRE
    f.dialogs.inputAnswers.enqueue("L'ENCORE");   // import it under this name
    triggerMenu(w, "IM_IMPORT");
    QCOMPARE(f.dialogs.messages().last(), QString("1 profil(s) importé(s) sur 1 fichier(s).\n\n"
                                                  "Fichier autre.dat : Profil L'ENCORE Importé (le nom L'AUTRE existait déjà)"));
    QCOMPARE(f.points("L'ENCORE"), outline);

    f.dialogs.inputAnswers.enqueue("l'ajout");
    // L'AJOUT has no points yet, so it appears only in TYPE_PROFILS and is absent from the
    // PROFILES list checked below.
    triggerMenu(w, "IM_Add");
    QCOMPARE(f.stored("TYPE_PROFILS").last(), QString("L'AJOUT"));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("L'AJOUT"));

    control<QComboBox>(w, "DBCombo1")->setEditText("L'ENCORE");
    f.dialogs.yesNoAnswers.enqueue(true);
    triggerMenu(w, "IM_DELETE");
    QVERIFY(!ProfileStore::exists(f.collection.db(), "L'ENCORE"));
    // L'ENCORE is gone, L'AJOUT has no points, and L'AUTRE keeps the place D'ABORD was inserted
    // at.
    QCOMPARE(f.stored("PROFILES"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté", "L'AUTRE"}));
    QCOMPARE(f.dialogs.endedWith, -1);
}

// The new profile is current, with its empty characteristics, and the grid waits for its
// points; the name list offers it from its first point on.
void TestProfilsCommands::addOpensPointGrid()
{
    Fixture f;
    Profils& w = f.open();
    // Leading and trailing blanks are removed and the letters, é included, put in capitals, giving
    // "NOUVEAU É".
    f.dialogs.inputAnswers.enqueue("  nouveau é ");
    triggerMenu(w, "IM_Add");
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].text, QString("Nom du Profil à ajouter"));
    QCOMPARE(f.dialogs.shown[0].title, QString("Ajouter"));
    QCOMPARE(f.dialogs.shown[0].proposed, QString());
    QCOMPARE(f.stored("TYPE_PROFILS"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté", "NOUVEAU É"}));
    QVERIFY(f.points("NOUVEAU É").isEmpty());
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("NOUVEAU É"));
    QVERIFY(!control<QTableView>(w, "DBGrid1")->isHidden());
    QVERIFY(control<QFrame>(w, "Frame9")->isHidden());
    QCOMPARE(control<DataSource>(w, "Data_Edit")->rowCount(), 0);
    QCOMPARE(control<QLineEdit>(w, "Text9")->text(), QString());
    QCOMPARE(control<QPlainTextEdit>(w, "Text8")->toPlainText(), QString());
    // The profile has no point yet, so the name list does not offer it.
    QVERIFY(!f.listed().contains("NOUVEAU É"));

    QAbstractItemModel* grid = control<QTableView>(w, "DBGrid1")->model();
    // Rows 0 and 1 of the grid model are filled as text in columns 1 and 2, x then y, and must be
    // stored as the points (1, 0) and (0, 0.02) in that order.
    QVERIFY(grid->setData(grid->index(0, 1), "1"));
    QVERIFY(grid->setData(grid->index(0, 2), "0"));
    QVERIFY(grid->setData(grid->index(1, 1), "0"));
    QVERIFY(grid->setData(grid->index(1, 2), "0.02"));
    QCOMPARE(f.points("NOUVEAU É"), (QVector<QPointF>{{1, 0}, {0, 0.02}}));
    QVERIFY(f.listed().contains("NOUVEAU É"));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("NOUVEAU É"));

    // With the grid already shown, it stays shown for the next one.
    f.dialogs.inputAnswers.enqueue("autre");
    // The second Add happens while the grid is already visible, and it must stay visible with no
    // rows for AUTRE.
    triggerMenu(w, "IM_Add");
    QVERIFY(!control<QTableView>(w, "DBGrid1")->isHidden());
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("AUTRE"));
    QCOMPARE(control<DataSource>(w, "Data_Edit")->rowCount(), 0);
}

void TestProfilsCommands::addRefused_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << std::optional<QString>() << QString();
    QTest::newRow("blanks_only") << std::optional<QString>("  ") << QString();
    // "Bêta" collides with bêta through its points and characteristics; "non documenté" in
    // capitals collides with the reserved profile.
    QTest::newRow("points_bear_it") << std::optional<QString>("Bêta")
                                    << "Le nom « BÊTA » est déjà celui d'un profil de la collection.\n"
                                       "Le profil n'a pas été ajouté.";
    QTest::newRow("reserved") << std::optional<QString>("non documenté")
                              << "Le nom « NON DOCUMENTÉ » est déjà celui d'un profil de la collection.\n"
                                 "Le profil n'a pas été ajouté.";
}

void TestProfilsCommands::addRefused()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, message);
    Fixture f;
    Profils& w = f.open();
    f.dialogs.inputAnswers.enqueue(answer);
    triggerMenu(w, "IM_Add");
    QCOMPARE(f.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.stored("TYPE_PROFILS"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("ALPHA"));
    QVERIFY(control<QTableView>(w, "DBGrid1")->isHidden());
}

// The copy gets the points in order, the characteristics as typed, and becomes the current profile.
void TestProfilsCommands::copyUnderNewName()
{
    Fixture f;
    Profils& w = f.open();
    f.pick("bêta");
    // The new Czmax is typed before copying; both the copy and bêta itself end up with 1.45, so
    // the typed value is stored for the source as well as copied.
    control<QLineEdit>(w, "Text13")->clear();
    QTest::keyClicks(control<QLineEdit>(w, "Text13"), "1.45");
    f.dialogs.inputAnswers.enqueue("  bêta copie ");
    triggerMenu(w, "IM_RECORD");
    QCOMPARE(f.dialogs.shown[0].text, QString("Copier sous"));
    QCOMPARE(f.dialogs.shown[0].title, QString("bêta"));
    // The proposed copy name is the current name in capitals followed by " (2)".
    QCOMPARE(f.dialogs.shown[0].proposed, QString("BÊTA (2)"));
    QCOMPARE(f.points("BÊTA COPIE"), diamond(0.08));
    QCOMPARE(f.points("bêta"), diamond(0.08));
    QCOMPARE(f.collection.scalar("SELECT Czmax FROM TYPE_PROFILS WHERE Nom = 'BÊTA COPIE'").toDouble(), 1.45);
    QCOMPARE(f.collection.scalar("SELECT Czmax FROM TYPE_PROFILS WHERE Nom = 'bêta'").toDouble(), 1.45);
    QCOMPARE(f.collection.scalar("SELECT Cm0 FROM TYPE_PROFILS WHERE Nom = 'BÊTA COPIE'").toDouble(), -0.05);
    QVERIFY(f.listed().contains("BÊTA COPIE"));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("BÊTA COPIE"));
    QCOMPARE(control<DataSource>(w, "Data_Edit")->rowCount(), diamond().size());
    QCOMPARE(control<QLineEdit>(w, "Text13")->text(), QString("1.45"));
}

void TestProfilsCommands::copyRefusedWhenNameExists()
{
    Fixture f;
    Profils& w = f.open();
    f.dialogs.inputAnswers.enqueue("l'aile");
    triggerMenu(w, "IM_RECORD");
    QCOMPARE(f.dialogs.messages(), QStringList{"Le nom « L'AILE » est déjà celui d'un profil de la collection.\n"
                                               "Le profil n'a pas été copié."});
    QCOMPARE(f.points("L'AILE"), AirfoilGeometry::naca("2412", 20));
    QCOMPARE(f.stored("TYPE_PROFILS"), (QStringList{"ALPHA", "bêta", "L'AILE", "Non Documenté"}));
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("ALPHA"));
}

// With the program's own boxes: a name taken, asked about while the progress box is up. The
// question is the active modal window above the progress box, a click answers it, and the import
// goes on to the next file.
void TestProfilsCommands::importQuestionAboveProgress()
{
    Fixture f;
    // alpha.dat holds a profile named alpha, which collides with ALPHA and raises the question;
    // new.dat brings a name not in the collection.
    const QStringList files = {
        f.writeFile("alpha.dat", AirfoilFile::seligText("alpha", AirfoilGeometry::naca("4412", 20))),
        f.writeFile("new.dat", AirfoilFile::seligText("NACA 0012", AirfoilGeometry::naca("0012", 20)))};
    FilesChosen dialogs(files);
    Profils w(dialogs);
    dialogs.setParent(&w);
    // The progress box shows from the first file on, before the question.
    dialogs.setProgressDelay(0);
    w.Form_Load();
    w.show();
    // The real boxes are clicked through the window system, so the main window has to be exposed
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    bool progressUp = false;
    QString question, proposed, summary;
    // The steps match, in order, the replace-or-rename question, the input box asking the other
    // name and the final summary.
    ModalScript user({
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || !box->text().contains(QStringLiteral("existe déjà")))
                return false;
            question = box->text();
            // Whether the progress box is visible at the moment the question is the active modal
            // window.
            progressUp = progressOnShow() != nullptr;
            for (QAbstractButton* button : box->buttons()) {
                // The click goes to the box's window at the Autre nom button's centre, so it only
                // lands if the question is really the window on top.
                if (button->text() == QLatin1String("Autre nom"))
                    QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                                      button->mapTo(box, button->rect().center()));
            }
            return true;
        },
        [&](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            if (!input)
                return false;
            proposed = input->textValue();
            // Return accepts the proposed name unchanged; it is read back above so the stored
            // points can be looked up under it.
            QTest::keyClick(input->windowHandle(), Qt::Key_Return);
            return true;
        },
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || !box->text().contains(QStringLiteral("importé")))
                return false;
            summary = box->text();
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            return true;
        },
    });
    triggerMenu(w, "IM_IMPORT");
    QVERIFY2(user.finished(), qPrintable(user.failure()));
    QVERIFY(progressUp);
    QCOMPARE(question, QString("Fichier alpha.dat : le profil alpha existe déjà.\n"
                               "Le remplacer (ses points et ses caractéristiques), ou importer le fichier sous un "
                               "autre nom ?"));
    QVERIFY(!proposed.isEmpty());
    QCOMPARE(f.points(proposed), AirfoilGeometry::naca("4412", 20));
    QCOMPARE(f.points("ALPHA"), diamond(0.12));
    // The file after the question was imported too, and the progress box went away.
    QCOMPARE(f.points("NACA 0012"), AirfoilGeometry::naca("0012", 20));
    QVERIFY(summary.startsWith(QStringLiteral("2 profil(s) importé(s) sur 2 fichier(s).")));
    QVERIFY(!progressOnShow());
}

void TestProfilsCommands::importWithProgressAndQuestions()
{
    Fixture f;
    Profils& w = f.open();
    const QStringList files = {
        f.writeFile("new.dat", AirfoilFile::seligText("NACA 0012", AirfoilGeometry::naca("0012", 20))),
        f.writeFile("broken.dat", "BROKEN\n1 0\n0.5 ......\n0 0\n"),
        f.writeFile("alpha.dat", AirfoilFile::seligText("alpha", AirfoilGeometry::naca("4412", 20))),
        f.writeFile("reserved.dat", AirfoilFile::seligText("Non Documenté", AirfoilGeometry::naca("0006", 20)))};
    f.dialogs.openAnswers.enqueue(files);
    f.dialogs.choiceAnswers.enqueue(0);    // "Remplacer" ALPHA
    // An empty optional cancels the input box asking another name for the reserved one, so that
    // file is not imported.
    f.dialogs.inputAnswers.enqueue({});    // the reserved name: cancelled, so not imported
    triggerMenu(w, "IM_IMPORT");

    QCOMPARE(f.dialogs.progresses.size(), 1);
    QCOMPARE(f.dialogs.progresses[0].title, QString("Importer"));
    QCOMPARE(f.dialogs.progresses[0].cancelText, QString("Annuler"));
    // One progress box for four files, stepped to 0, 1, 2 and 3, one step before each file; step 2
    // names alpha.dat.
    QCOMPARE(f.dialogs.progresses[0].total, 4);
    QCOMPARE(f.dialogs.progresses[0].steps, (QList<int>{0, 1, 2, 3}));
    QCOMPARE(f.dialogs.progresses[0].texts[2], QString("Fichier alpha.dat"));

    // broken.dat causes no box of its own, only a line in the summary, so the three boxes are the
    // choice, the input and the summary.
    QCOMPARE(f.dialogs.shown.size(), 3);
    QCOMPARE(f.dialogs.shown[0].kind, QString("choice"));
    QCOMPARE(f.dialogs.shown[0].text, QString("Fichier alpha.dat : le profil alpha existe déjà.\n"
                                              "Le remplacer (ses points et ses caractéristiques), ou importer "
                                              "le fichier sous un autre nom ?"));
    QCOMPARE(f.dialogs.shown[0].proposed, QString("Remplacer|Autre nom|Annuler"));
    QCOMPARE(f.dialogs.shown[1].kind, QString("input"));
    QCOMPARE(f.dialogs.shown[1].title, QString("Fichier reserved.dat"));
    QCOMPARE(f.dialogs.shown[1].proposed, QString("Non Documenté (2)"));
    // Two of four: new.dat and alpha.dat, the latter replacing ALPHA; the broken and reserved
    // files are listed with their reasons, and the warning icon marks that some files were not
    // imported.
    QCOMPARE(f.dialogs.shown[2].text,
             QString("2 profil(s) importé(s) sur 4 fichier(s).\n\n"
                     "Fichier new.dat : Profil NACA 0012 Importé\n"
                     "Refusé : Fichier broken.dat, ligne 3 : « ...... » n'est pas un nombre.\n"
                     "Fichier alpha.dat : Profil alpha Importé\n"
                     "Fichier reserved.dat : Profil Non Documenté non importé, ce nom existe déjà."));
    QCOMPARE(f.dialogs.shown[2].icon, Icon::Warning);

    QCOMPARE(f.points("NACA 0012"), AirfoilGeometry::naca("0012", 20));
    // Replacing keeps the stored name ALPHA but takes the file's points, while the reserved
    // profile keeps its own.
    QCOMPARE(f.points("ALPHA"), AirfoilGeometry::naca("4412", 20));
    QCOMPARE(f.points("Non Documenté"), diamond(0.1));
    QVERIFY(!ProfileStore::exists(f.collection.db(), "BROKEN"));
    QVERIFY(f.listed().contains("NACA 0012"));
    // The first profile imported is shown.
    QCOMPARE(control<QComboBox>(w, "DBCombo1")->currentText(), QString("NACA 0012"));
    // The thickness shown for the imported NACA 0012 must be within 0.05 of 12.
    QVERIFY(qAbs(control<QLineEdit>(w, "Text9")->text().toDouble() - 12) < 0.05);
    QCOMPARE(control<DataSource>(w, "Data_Edit")->rowCount(), 39);
}

void TestProfilsCommands::importCancelled()
{
    Fixture f;
    Profils& w = f.open();
    QStringList files;
    for (const QString& d : {"0006", "0008", "0009"})
        files.append(f.writeFile(d + ".dat", AirfoilFile::seligText("N" + d, AirfoilGeometry::naca(d, 20))));
    f.dialogs.openAnswers.enqueue(files);
    // Cancelling when the progress reaches step 1 stops before the second file, so steps 0 and 1
    // are recorded and only the first file is read.
    f.dialogs.cancelProgressAt = 1;
    triggerMenu(w, "IM_IMPORT");
    QCOMPARE(f.dialogs.progresses[0].steps, (QList<int>{0, 1}));
    QCOMPARE(f.dialogs.messages(), QStringList{"1 profil(s) importé(s) sur 3 fichier(s).\n\n"
                                               "Fichier 0006.dat : Profil N0006 Importé\n"
                                               "Fichier 0008.dat : non lu, import interrompu.\n"
                                               "Fichier 0009.dat : non lu, import interrompu."});
    QVERIFY(ProfileStore::exists(f.collection.db(), "N0006"));
    QVERIFY(!ProfileStore::exists(f.collection.db(), "N0008"));

    // One file: no progress box.
    f.dialogs.openAnswers.enqueue({files[1]});
    triggerMenu(w, "IM_IMPORT");
    QCOMPARE(f.dialogs.progresses.size(), 1);
    QVERIFY(ProfileStore::exists(f.collection.db(), "N0008"));
}

void TestProfilsCommands::exportThenImportUnderOtherName()
{
    Fixture f;
    Profils& w = f.open();
    f.pick("L'AILE");
    const QString path = QDir(f.collection.folder()).filePath("aile.dat");
    f.dialogs.saveAnswers.enqueue(path);
    triggerMenu(w, "IM_Export");
    QCOMPARE(f.dialogs.shown[0].text, QString("Confirmez l'Export du Profil  L'AILE"));
    // The export question defaults to Yes, which is why no answer had to be queued.
    QCOMPARE(f.dialogs.shown[0].defaultYes, true);
    QCOMPARE(f.dialogs.shown[1].text, QString("Fichier aile.dat : Profil L'AILE Exporté"));
    QCOMPARE(AirfoilFile::read(path).name, QString("L'AILE"));

    f.dialogs.openAnswers.enqueue({path});
    f.dialogs.choiceAnswers.enqueue(1); // "Autre nom"
    f.dialogs.inputAnswers.enqueue("RETOUR");
    triggerMenu(w, "IM_IMPORT");
    const QVector<QPointF> original = f.points("L'AILE"), back = f.points("RETOUR");
    QCOMPARE(back.size(), original.size());
    // Coordinates are compared with == rather than with QCOMPARE's fuzzy floating-point
    // comparison: the export and import must bring every value back exactly.
    for (int i = 0; i < back.size(); ++i) {
        QVERIFY(back[i].x() == original[i].x());
        QVERIFY(back[i].y() == original[i].y());
    }
}

void TestProfilsCommands::exportFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // Cases traced: a trailing dot is dropped; bars and slashes become underscores; an existing
    // .dat ending in any case is not doubled; outer dots and blanks are removed, leaving "x"; with
    // nothing left the name is "profil"; a tab becomes an underscore; accented letters stay as
    // they are.
    QTest::newRow("plain") << "NACA 2412" << "NACA 2412.dat";
    QTest::newRow("ends with a dot") << "Allegro-Lite." << "Allegro-Lite.dat";
    QTest::newRow("bar and slash") << "AG 35|AG 36/2" << "AG 35_AG 36_2.dat";
    QTest::newRow("dat already") << "clarky.DAT" << "clarky.dat";
    QTest::newRow("dots and blanks") << " ..x . " << "x.dat";
    QTest::newRow("nothing left") << "..." << "profil.dat";
    QTest::newRow("control") << QString("a") + QChar(9) + "b" << "a_b.dat";
    QTest::newRow("accents kept") << "Éole 2" << "Éole 2.dat";
}

void TestProfilsCommands::exportFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    // ExportFileName is checked directly, with no window or collection involved.
    QCOMPARE(ExportFileName(name), file);
}

void TestProfilsCommands::exportAnsweredNo()
{
    Fixture f;
    Profils& w = f.open();
    f.dialogs.yesNoAnswers.enqueue(false);
    // The save answer is queued only as a marker: it is still waiting after the command, so the
    // save dialog was never opened.
    f.dialogs.saveAnswers.enqueue(QDir(f.collection.folder()).filePath("no.dat"));
    triggerMenu(w, "IM_Export");
    QCOMPARE(f.dialogs.saveAnswers.size(), 1); // no file was asked
    QVERIFY(!QFile::exists(QDir(f.collection.folder()).filePath("no.dat")));
    // Only the declined confirmation was shown.
    QCOMPARE(f.dialogs.shown.size(), 1);
}

QTEST_MAIN(TestProfilsCommands)
#include "tst_profilscommands.moc"
