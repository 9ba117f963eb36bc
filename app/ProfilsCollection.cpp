// What the window does with what opening the collection found: a collection that cannot be
// opened, one that can only be read, one whose triggers and views are ignored, one with no
// profile.

#include "Profils.h"

#include "CollectionCheck.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "ProfileStore.h"
#include "UserDialogs.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>

bool Profils::OpenCollection(const QString& path)
{
    m_collectionProblem.clear();
    QSqlDatabase db;
    try {
        db = Database::open(path);
    } catch (const DbError& e) {
        m_collectionProblem = e.message();
        return false;
    }
    const QStringList ignored = Database::ignoredSchemaObjects(db);
    if (!ignored.isEmpty())
        m_dialogs.message(CollectionCheck::ignoredNotice(path, ignored), QStringLiteral("Profils"),
                          UserDialogs::Icon::Warning);
    if (Database::isReadOnly(db)) {
        m_dialogs.message(CollectionCheck::readOnlyNotice(path), QStringLiteral("Profils"),
                          UserDialogs::Icon::Information);
        disableChanges(CollectionCheck::readOnlyReason());
    }
    return true;
}

void Profils::disableChanges(const QString& reason)
{
    for (QAction* action : {IM_IMPORT, IM_Add, IM_RECORD, IM_DELETE, IM_RENAME, IM_CALCUL, IM_CALCUL_TOUT}) {
        action->setEnabled(false);
        action->setToolTip(reason);
        action->setStatusTip(reason);
    }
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
