#include "DbError.h"
#include "Profils.h"
#include "QtPrinters.h"
#include "ShippedFigures.h"
#include "UserCollection.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Profils"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    // The menu entry and the icon installed with the program (packaging/).
    QApplication::setDesktopFileName(QStringLiteral("profils"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("profils")));
    installFrenchTranslations();
    // The collection opened: the folder given, or the working folder when it holds one, or else
    // (started from the desktop menu) the user's own, written in full on the first start.
    const UserCollection::Choice collection =
        UserCollection::choose(QApplication::arguments().mid(1), QDir::currentPath());
    QString problem;
    if (collection.own) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            UserCollection::prepare(collection.folder, [](const QSqlDatabase& db, const QString& file) {
                ShippedFigures::loadWithPolars(db, file);
            });
        } catch (const DbError& e) {
            problem = e.message();
        }
        QApplication::restoreOverrideCursor();
    }
    if (!QDir::setCurrent(collection.folder) && problem.isEmpty())
        problem = QStringLiteral("Le dossier %1 est introuvable.").arg(QDir::toNativeSeparators(collection.folder));
    QtUserDialogs dialogs;
    QtPrinters printers;
    Profils window(dialogs);
    dialogs.setParent(&window);
    window.setPrinters(&printers);
    if (!problem.isEmpty())
        dialogs.message(problem, QStringLiteral("Profils"), UserDialogs::Icon::Warning);
    window.Form_Load();
    window.show();
    return app.exec();
}
