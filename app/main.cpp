#include "Profils.h"
#include "QtPrinters.h"
#include "UserDialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Profils"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QtUserDialogs dialogs;
    QtPrinters printers;
    Profils window(dialogs);
    dialogs.setParent(&window);
    window.setPrinters(&printers);
    window.Form_Load();
    window.show();
    return app.exec();
}
