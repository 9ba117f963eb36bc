#include "Profils.h"
#include "QtPrinters.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Profils"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    // The standard buttons of the boxes (Yes, No, Cancel) speak the system's language.
    QTranslator qtWords;
    if (qtWords.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtWords);
    QtUserDialogs dialogs;
    QtPrinters printers;
    Profils window(dialogs);
    dialogs.setParent(&window);
    window.setPrinters(&printers);
    window.Form_Load();
    window.show();
    return app.exec();
}
