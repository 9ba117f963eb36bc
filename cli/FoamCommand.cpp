#include "FoamCommand.h"

#include "CommandHelp.h"

#include "CoreCut.h"
#include "Database.h"
#include "DbError.h"
#include "HotWireGcode.h"
#include "MachineJson.h"
#include "ProfileStore.h"
#include "RibError.h"
#include "Schema.h"
#include "WingPanelJson.h"

#include <QDir>
#include <QFile>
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

namespace {

std::optional<QByteArray> readFile(const QString& path, QTextStream& err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "Impossible de lire le fichier " << QDir::toNativeSeparators(path) << " : " << file.errorString()
            << "\n";
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

int writeFoamCore(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString dir = QDir::currentPath();
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--collection")) {
            if (i + 1 >= args.size())
                return 2;
            dir = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return CommandHelp::unknownOption(err, a);
        } else {
            files.append(a);
        }
    }
    if (files.size() != 3)
        return 2;
    const std::optional<QByteArray> panelJson = readFile(files[0], err);
    const std::optional<QByteArray> machineJson = panelJson ? readFile(files[1], err) : std::nullopt;
    if (!panelJson || !machineJson)
        return 1;
    try {
        const Ribs::WingPanel panel = Ribs::wingPanelFromJson(*panelJson);
        const Foam::HotWireMachine machine = Foam::machineFromJson(*machineJson);
        const QSqlDatabase db = Database::open(QDir(dir).filePath(QLatin1String(Schema::FileName)));
        // A profile the collection does not hold is an empty loop, which the cut refuses naming the field.
        const auto pointsOf = [&](const QString& name) {
            return ProfileStore::exists(db, name) ? ProfileStore::points(db, name) : QVector<QPointF>();
        };
        const Foam::CoreCut cut = Foam::coreCut(
            panel, Ribs::PanelSections{pointsOf(panel.rootProfile), pointsOf(panel.tipProfile)}, machine);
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
