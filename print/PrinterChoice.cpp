/*
 * Chooses where a print goes: the asked name is moved to the front of the system's list, the first
 * printer whose orientation answers is made current, and the document's orientation is then set on
 * the current printer. Every step runs under attempt, so an exception only marks the choice as
 * failed.
 */
#include "PrinterChoice.h"

#include "Printers.h"

#include <exception>

QString printerNotConnected()
{
    return QStringLiteral("Imprimante non connectée");
}

PrinterChoice choosePrinter(Printers& printers, const QString& asked, int orientation)
{
    PrinterChoice choice;
    // A step that fails is passed over and counted; the steps after it still run.
    const auto attempt = [&](auto step) {
        try {
            step();
        } catch (const std::exception&) {
            choice.failed = true;
        }
    };
    QStringList names;
    attempt([&] { names = printers.names(); });
    // An asked name that the system lacks is ignored, and the plain system order is used.
    if (!asked.isEmpty() && names.contains(asked)) {
        names.removeAll(asked);
        names.prepend(asked);
    }
    for (const QString& name : names) {
        bool answers = true;
        attempt([&] {
            const int first = printers.orientation(name);
            const int second = printers.orientation(name);
            answers = first == 1 || second == 2;
        });
        if (answers) {
            attempt([&] {
                printers.makeCurrent(name);
                choice.name = name;
            });
            break;
        }
    }
    attempt([&] { printers.setOrientation(orientation); });
    return choice;
}
