// What the window does with what opening the collection found: a collection that cannot be
// opened, one that can only be read, one whose triggers and views are ignored, one with no
// profile.

#include "Profils.h"

#include "CollectionCheck.h"
#include "Damage.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "ProfileStore.h"
#include "Recovery.h"
#include "UserDialogs.h"

#include <QAction>
#include <QApplication>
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

bool Profils::OpenCollection(const QString& path)
{
    // Both reasons are cleared first, so a reason left by an earlier call never outlives a
    // successful opening. A failure leaves one or both set for whoever reports it.
    m_collectionProblem.clear();
    m_damagedCollection.clear();
    QSqlDatabase db;
    try {
        // Database::open either returns the connection or throws. A CollectionError carries a
        // classified problem and a DbError only its message; either makes this return false.
        db = Database::open(path);
    } catch (const CollectionCheck::CollectionError& e) {
        m_collectionProblem = e.message();
        // Only a Damaged problem records the path, so recovery is offered for damage and for no
        // other kind of problem.
        if (e.problem() == CollectionCheck::Problem::Damaged)
            m_damagedCollection = path;
        return false;
    } catch (const DbError& e) {
        m_collectionProblem = e.message();
        return false;
    }
    // Ignored schema objects do not stop the opening. The user is warned here and the collection
    // still opens.
    const QStringList ignored = Database::ignoredSchemaObjects(db);
    if (!ignored.isEmpty())
        m_dialogs.message(CollectionCheck::ignoredNotice(path, ignored), QStringLiteral("Profils"),
                          UserDialogs::Icon::Warning);
    // A collection that cannot be written still returns true. The notice comes first, then the
    // commands that change it are disabled.
    if (Database::isReadOnly(db)) {
        m_dialogs.message(CollectionCheck::readOnlyNotice(path), QStringLiteral("Profils"),
                          UserDialogs::Icon::Information);
        disableChanges(CollectionCheck::readOnlyReason());
    }
    return true;
}

void Profils::disableChanges(const QString& reason)
{
    // Each listed action is greyed out, with the reason as both its tooltip and its status tip.
    // Actions not in this list stay usable.
    for (QAction* action : {IM_IMPORT, IM_Add, IM_RECORD, IM_DELETE, IM_RENAME, IM_CALCUL, IM_CALCUL_TOUT}) {
        action->setEnabled(false);
        action->setToolTip(reason);
        action->setStatusTip(reason);
    }
    // Menus hide their actions' tooltips unless told otherwise; this lets the reason show over the
    // greyed entries.
    for (QMenu* menu : {IM_Fich, IM_EDITION, IM_ANALYSE})
        menu->setToolTipsVisible(true);
    Command8->setEnabled(false);
    Command8->setToolTip(QStringLiteral("Edition : ") + reason);
    // The characteristics, and the comment below, become read-only rather than disabled, so their
    // values stay readable and can still be selected.
    for (QLineEdit* box : {Text9, Text10, Text11, Text12, Text13, Text14, Text15, Text16, Text17, Text18}) {
        box->setReadOnly(true);
        box->setToolTip(reason);
    }
    Text8->setReadOnly(true);
    Text8->setToolTip(reason);
    // A permanent status-bar widget is not covered by passing status messages, so the read-only
    // state stays in view. Its objectName lets it be found.
    auto* label = new QLabel(QStringLiteral("Lecture seule"), this);
    label->setObjectName(QStringLiteral("LectureSeule"));
    label->setToolTip(reason);
    statusBar()->addPermanentWidget(label);
}

// Returns true, after telling the user under the given title, only when the collection is known to
// be empty. An error while checking counts as not empty, so the command goes ahead.
bool Profils::refusedWithoutProfile(const QString& title)
{
    try {
        if (!ProfileStore::isEmpty(Data_Profils->database()))
            return false;
    } catch (const DbError&) {
        return false;
    }
    m_dialogs.message(CollectionCheck::noProfile(), title, UserDialogs::Icon::Information);
    return true;
}

void Profils::tellDamage()
{
    // m_damageTold makes the report happen at most once, and a closed collection is not checked.
    if (m_damageTold || !Data_Profils->isOpen())
        return;
    const QString collection = Database::fileOf(Data_Profils->database());
    const auto kind = Damage::metIn(collection);
    // Damage::metIn gives nothing when no damage has been met for that file; then nothing is said
    // and nothing is disabled.
    if (!kind)
        return;
    m_damageTold = true;
    m_dialogs.message(Damage::message(*kind, collection), QStringLiteral("Profils"), UserDialogs::Icon::Critical);
    disableChanges(QStringLiteral("La collection est endommagée : rien n'y est plus écrit."));
}

void Profils::offerRecovery(const QString& path)
{
    const QFileInfo file(path);
    QString folder = file.absoluteDir().filePath(QStringLiteral("Profils récupérés ") +
                                                 QDate::currentDate().toString(Qt::ISODate));
    // The folder is named with today's date in ISO form. While that name exists, " (2)", " (3)"
    // and so on are tried until one is free.
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = file.absoluteDir().filePath(QStringLiteral("Profils récupérés ") +
                                             QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" (%1)").arg(n));
    const QString question = m_collectionProblem +
                             QStringLiteral("\n\nRécupérer maintenant les profils encore lisibles dans une nouvelle "
                                            "collection, dans le dossier %1 ? Le fichier endommagé n'est pas modifié.")
                                 .arg(QDir::toNativeSeparators(folder));
    // A "no" returns at once: nothing is created and the damaged file is left alone.
    if (!m_dialogs.askYesNo(question, QStringLiteral("Profils"), UserDialogs::Icon::Critical, true))
        return;
    // The wait cursor covers the recovery. A DbError is caught before the restore, so the cursor
    // comes back on that path too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString text;
    try {
        const Recovery::Report report = Recovery::recover(path, folder);
        text = Recovery::summary(report);
        // The summary is followed by the lost profiles, one per line, and then by the command that
        // opens the new collection.
        if (!report.lost.isEmpty())
            text += QStringLiteral("\nPerdus :\n") + report.lost.join(QLatin1Char('\n'));
        text += QStringLiteral("\nOuvrez-la avec : profils %1").arg(QDir::toNativeSeparators(folder));
    } catch (const DbError& e) {
        text = e.message();
    }
    QApplication::restoreOverrideCursor();
    m_dialogs.message(text, QStringLiteral("Profils"), UserDialogs::Icon::Information);
}
