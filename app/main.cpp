#include "Profils.h"
#include "UserDialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Profils"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QtUserDialogs dialogs;
    Profils window(dialogs);
    dialogs.setParent(&window);
    window.Form_Load();
    window.show();
    return app.exec();
}
