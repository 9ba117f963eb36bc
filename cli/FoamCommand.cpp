/*
 * Carries out the foam command. It reads the panel and machine descriptions, takes the panel's
 * root and tip sections from the collection, and works out the core cut. It then writes the cut's
 * hot-wire G-code to the third file and prints a summary of the cut.
 */
#include "FoamCommand.h"

#include "CommandHelp.h"
#include "CommandWords.h"

#include "CoreCut.h"
#include "Database.h"
#include "DbError.h"
#include "HotWireGcode.h"
#include "MachineJson.h"
#include "RibError.h"
#include "WingPanelJson.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

QString foamSyntax()
{
    return QStringLiteral("       profils-cli foam [--collection DIR] PANEL.json MACHINE.json OUT.gcode\n");
}

QString foamUsage()
{
    return QStringLiteral(
        "  foam      writes the 4-axis hot-wire G-code that cuts the foam core of the wing panel\n"
        "            PANEL.json describes (its sections read from the collection) on the machine\n"
        "            MACHINE.json describes; refused, with nothing written, when it does not fit\n");
}

int writeFoamCore(const QStringList& args, QTextStream& out, QTextStream& err)
{
    CommandWords words;
    if (const int status = words.read(args, err))
        return status;
    const QStringList& files = words.files;
    // Any count other than three files (panel, machine, output) is a wrong command line. Nothing
    // is said here, so the caller can print the usage.
    if (files.size() != 3)
        return 2;
    const std::optional<QByteArray> panelJson = readCommandFile(files[0], err);
    // The machine file is read only once the panel file was, so an unreadable panel gives one
    // message, not two.
    const std::optional<QByteArray> machineJson = panelJson ? readCommandFile(files[1], err) : std::nullopt;
    if (!panelJson || !machineJson)
        return 1;
    try {
        const Ribs::WingPanel panel = Ribs::wingPanelFromJson(*panelJson);
        const Foam::HotWireMachine machine = Foam::machineFromJson(*machineJson);
        const QSqlDatabase db = Database::open(words.collection());
        const Foam::CoreCut cut = Foam::coreCut(panel, panelSections(db, panel), machine);
        Foam::writeHotWireGcode(files[2],
                                Foam::hotWireGcode(cut, panel, machine, QFileInfo(files[0]).fileName()));
        out << "G-code écrit : " << QDir::toNativeSeparators(files[2]) << "\n" << Foam::cutSummary(cut, machine)
            << "\n";
        return 0;
    } catch (const Ribs::RibError& e) {
        err << e.message() << ". Aucun fichier n'a été écrit.\n";
    } catch (const DbError& e) {
        err << e.message() << "\n";
    }
    return 1;
}
