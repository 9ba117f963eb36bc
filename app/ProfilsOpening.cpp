// Opening the collection, and what the window does with what opening found: a collection
// that cannot be opened, one that can only be read, one whose triggers and views are ignored,
// one damaged; then the first activation, which shows the first profile.

#include "Profils.h"

#include "CollectionCheck.h"
#include "Conversions.h"
#include "CurrentProfile.h"
#include "Damage.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "PlotWidget.h"
#include "Recovery.h"
#include "ReynoldsPanel.h"
#include "Schema.h"
#include "Statements.h"
#include "UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>

// Loads the collection found in the working folder. The profile sources and the Reynolds panel
// open only when openCollection succeeds; otherwise what it recorded waits for Form_Activate. The
// edited points source and the plot scale are set in either case.
void Profils::Form_Load()
{
    // The collection is looked for in the current working directory, so the folder the program
    // runs from decides which file opens.
    const QString path = QDir::currentPath() + QLatin1Char('/') + QLatin1String(Schema::FileName);
    // A collection that cannot be opened shows at the first activation, and its data sources are
    // not opened (each would wait for a lock again). Each source goes on past its own failure:
    // it stays closed, and what asks for its rows says why.
    if (openCollection(path)) {
        m_profile->open(path);
        m_reynoldsPanel->reload();
    }
    // The edited points source gets the bare file name, which resolves against the working folder.
    // It is set even when opening failed.
    m_profile->editedPoints().setDatabaseName(QLatin1String(Schema::FileName));
    // The plot scale changes only when Text3 holds a strict number; any other text leaves the
    // surface's scale as it was.
    if (const auto T = StrictNumber(Text3->text()))
        Frame1->surface().scale(10, *T, 0, 0);
}

// Problems recorded by openCollection are told here, at the first activation, rather than during
// loading. A damaged collection gets the recovery offer and ends the program with code 1; any
// other problem goes through fatal. Only when no problem was recorded is a profile chosen and
// shown.
void Profils::Form_Activate()
{
    if (!m_collectionProblem.isEmpty()) {
        if (!m_damagedCollection.isEmpty()) {
            // The problem is said with the offer; the program ends after it as after any refusal.
            offerRecovery(m_damagedCollection);
            m_ended = true;
            m_dialogs.endProgram(1);
            return;
        }
        fatal(m_collectionProblem);
        return;
    }
    try {
        // A collection without characteristics rows opens with nothing chosen.
        DataSource& characteristics = m_profile->characteristics();
        // With no profile named, field 0 of the current characteristics row becomes the list text.
        // The one case skipped is a source that is open but has no current row.
        if (m_profile->name().isEmpty()) {
            if (!characteristics.isOpen() || characteristics.hasCurrentRow())
                m_profile->setListText(characteristics.field(0).toString());
        } else {
            // With a name already given, the characteristics source is moved to that profile's
            // row.
            characteristics.findFirst(Statements::activationCriterion(m_profile->listText()));
        }
        m_profile->show(QStringLiteral("20"));
    } catch (const CollectionDamaged&) {
        m_profile->tellDamage();
    } catch (const DbError& e) {
        // An error already reported is not reported again, and the window is left as it is.
        if (e.alreadyReported())
            return;
        const QFileInfo file(QDir::current(), QLatin1String(Schema::FileName));
        // A missing file gets its own message, naming the file and the working folder, instead of
        // the database's message.
        if (!file.exists()) {
            fatal(QStringLiteral("Le fichier %1 est introuvable dans le dossier de travail :\n%2")
                      .arg(QLatin1String(Schema::FileName), QDir::toNativeSeparators(QDir::currentPath())));
        } else {
            fatal(e.message());
        }
    }
}

// Returns true when the collection opened, even read-only, and false with m_collectionProblem set
// otherwise. m_damagedCollection holds the path only for the Damaged problem, and Form_Activate
// uses it to choose between the recovery offer and fatal. Both fields are cleared first, so
// nothing from an earlier call survives.
bool Profils::openCollection(const QString& path)
{
    m_collectionProblem.clear();
    m_damagedCollection.clear();
    QSqlDatabase db;
    try {
        db = Database::open(path);
    } catch (const CollectionCheck::CollectionError& e) {
        m_collectionProblem = e.message();
        if (e.problem() == CollectionCheck::Problem::Damaged)
            m_damagedCollection = path;
        return false;
    } catch (const DbError& e) {
        m_collectionProblem = e.message();
        return false;
    }
    // Ignored triggers or views only bring a warning; opening goes on.
    const QStringList ignored = Database::ignoredSchemaObjects(db);
    if (!ignored.isEmpty())
        m_dialogs.message(CollectionCheck::ignoredNotice(path, ignored), QStringLiteral("Profils"),
                          UserDialogs::Icon::Warning);
    // A read-only collection still opens for reading, and every change command is switched off
    // with the same reason.
    if (Database::isReadOnly(db)) {
        m_dialogs.message(CollectionCheck::readOnlyNotice(path), QStringLiteral("Profils"),
                          UserDialogs::Icon::Information);
        disableChanges(CollectionCheck::readOnlyReason());
    }
    return true;
}

// Switches off seven actions and Command8, and makes Text8 and the ten boxes Text9 to Text18
// read-only. Each carries the reason as its tip, and each call adds one permanent "Lecture seule"
// label to the status bar.
void Profils::disableChanges(const QString& reason)
{
    for (QAction* action : {IM_IMPORT, IM_Add, IM_RECORD, IM_DELETE, IM_RENAME, IM_CALCUL, IM_CALCUL_TOUT}) {
        action->setEnabled(false);
        action->setToolTip(reason);
        action->setStatusTip(reason);
    }
    // QMenu hides action tool tips unless told otherwise; without this, the reason would not show
    // on the disabled menu items.
    for (QMenu* menu : {IM_Fich, IM_EDITION, IM_ANALYSE})
        menu->setToolTipsVisible(true);
    Command8->setEnabled(false);
    Command8->setToolTip(QStringLiteral("Edition : ") + reason);
    for (QLineEdit* box : {Text9, Text10, Text11, Text12, Text13, Text14, Text15, Text16, Text17, Text18}) {
        box->setReadOnly(true);
        box->setToolTip(reason);
    }
    Text8->setReadOnly(true);
    Text8->setToolTip(reason);
    auto* label = new QLabel(QStringLiteral("Lecture seule"), this);
    label->setObjectName(QStringLiteral("LectureSeule"));
    label->setToolTip(reason);
    statusBar()->addPermanentWidget(label);
}

// The new collection goes in a folder beside the damaged file, named with today's ISO date. If
// that name exists, " (2)", then " (3)" and so on are added until a free name is found. For
// example, when the dated name and its " (2)" form both exist, the folder gets " (3)".
void Profils::offerRecovery(const QString& path)
{
    const QFileInfo file(path);
    QString folder = file.absoluteDir().filePath(QStringLiteral("Profils récupérés ") +
                                                 QDate::currentDate().toString(Qt::ISODate));
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = file.absoluteDir().filePath(QStringLiteral("Profils récupérés ") +
                                             QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" (%1)").arg(n));
    const QString question = m_collectionProblem +
                             QStringLiteral("\n\nRécupérer maintenant les profils encore lisibles dans une nouvelle "
                                            "collection, dans le dossier %1 ? Le fichier endommagé n'est pas modifié.")
                                 .arg(QDir::toNativeSeparators(folder));
    // Answering no skips recovery; Form_Activate still ends the program afterwards.
    if (!m_dialogs.askYesNo(question, QStringLiteral("Profils"), UserDialogs::Icon::Critical, true))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString text;
    try {
        // The shown text is the report's summary, then the lost profiles one per line, then the
        // command that opens the new folder.
        const Recovery::Report report = Recovery::recover(path, folder);
        text = Recovery::summary(report);
        if (!report.lost.isEmpty())
            text += QStringLiteral("\nPerdus :\n") + report.lost.join(QLatin1Char('\n'));
        text += QStringLiteral("\nOuvrez-la avec : profils %1").arg(QDir::toNativeSeparators(folder));
    } catch (const DbError& e) {
        // A failure replaces the whole report with its message, shown in the same information box
        // once the wait cursor is restored.
        text = e.message();
    }
    QApplication::restoreOverrideCursor();
    m_dialogs.message(text, QStringLiteral("Profils"), UserDialogs::Icon::Information);
}
