#include "DbError.h"
#include "Profils.h"
#include "QtPrinters.h"
#include "ShippedFigures.h"
#include "UserCollection.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {

constexpr auto Usage =
    "Usage: profils [FOLDER | FOLDER/Profils.mdb]\n"
    "       profils --help | --version\n"
    "Opens the collection of wing sections Profils.mdb of FOLDER; without one, that of the working\n"
    "folder when it holds one, else the user's own (~/.local/share/Corvane/Profils), written with\n"
    "the shipped sections on the first start. The windows are in French; \"Aide > Guide\" (F1)\n"
    "tells the main tasks. The command line without windows is profils-cli (profils-cli --help).\n";

// --help and --version are answered before the application is made: they need no display.
int answerWithoutDisplay(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("Profils " PROFILS_VERSION "\n", stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const int status = answerWithoutDisplay(argc, argv); status >= 0)
        return status;
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(PROFILS_VERSION));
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
