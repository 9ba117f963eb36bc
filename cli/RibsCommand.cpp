#include "RibsCommand.h"

#include "CommandHelp.h"

#include "Database.h"
#include "DbError.h"
#include "PageOptions.h"
#include "ProfileStore.h"
#include "RibError.h"
#include "RibSet.h"
#include "RibSheets.h"
#include "Schema.h"
#include "WingPanelJson.h"

#include <QDir>
#include <QFile>

QString ribsSyntax()
{
    return QStringLiteral("       profils-cli ribs [--collection DIR] PANEL.json [--format pdf|svg|dxf]\n"
                          "                   [--paper A4|A3|Letter] [--portrait|--landscape] OUT\n");
}

QString ribsUsage()
{
    return QStringLiteral(
        "  ribs      writes every rib of the wing panel PANEL.json describes (its sections read from\n"
        "            the collection) at full size on sheets (A4 across unless told): PDF pages, or one\n"
        "            SVG or DXF R12 file per sheet (OUT-1.svg, OUT-2.svg... when there are more);\n"
        "            the format follows OUT's suffix unless --format says it\n");
}

int writeRibs(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString dir = QDir::currentPath();
    PageOptions page;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        switch (page.read(args, i, err)) {
        case PageOptions::Read::Taken:
            continue;
        case PageOptions::Read::Refused:
            return 1;
        case PageOptions::Read::MissingValue:
            return 2;
        case PageOptions::Read::NotOurs:
            break;
        }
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
    if (files.size() != 2)
        return 2;
    const QString& panelPath = files[0];
    const QString& path = files[1];

    QFile panelFile(panelPath);
    if (!panelFile.open(QIODevice::ReadOnly)) {
        err << "Impossible de lire le fichier " << QDir::toNativeSeparators(panelPath) << " : "
            << panelFile.errorString() << "\n";
        return 1;
    }
    try {
        const Ribs::WingPanel panel = Ribs::wingPanelFromJson(panelFile.readAll());
        const QSqlDatabase db = Database::open(QDir(dir).filePath(QLatin1String(Schema::FileName)));
        // A profile the collection does not hold is an empty loop, which the rib set refuses
        // naming the field.
        const auto pointsOf = [&](const QString& name) {
            return ProfileStore::exists(db, name) ? ProfileStore::points(db, name) : QVector<QPointF>();
        };
        const QVector<Ribs::Rib> ribs =
            Ribs::ribSet(panel, Ribs::PanelSections{pointsOf(panel.rootProfile), pointsOf(panel.tipProfile)});
        const RibSheets sheets(ribs, page.paper, page.upright);
        out << RibFiles::write(sheets, page.formatFor(path), path) << "\n";
        return 0;
    } catch (const Ribs::RibError& e) {
        err << e.message() << ". Aucun fichier n'a été écrit.\n";
    } catch (const TemplateError& e) {
        err << e.message() << "\n";
    } catch (const DbError& e) {
        err << e.message() << "\n";
    }
    return 1;
}
