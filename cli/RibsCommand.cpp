/*
 * Implements the ribs command: it reads the command words, loads the wing panel JSON, opens the
 * collection, builds the ribs from the panel and its sections, lays them on sheets and writes
 * them. The written output is reported on out. A panel, template or database error becomes one
 * message on err with status 1.
 */
#include "RibsCommand.h"

#include "CommandHelp.h"
#include "CommandWords.h"

#include "Database.h"
#include "DbError.h"
#include "PageOptions.h"
#include "RibError.h"
#include "RibSet.h"
#include "RibSheets.h"
#include "WingPanelJson.h"

#include <QDir>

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
    PageOptions page;
    CommandWords words;
    // A nonzero status from reading the words is passed up unchanged; on 2 the caller prints the
    // usage.
    if (const int status = words.read(args, err, &page))
        return status;
    // Exactly PANEL.json then OUT; any other count of files is a wrong command line, status 2,
    // with nothing said here.
    if (words.files.size() != 2)
        return 2;
    const QString& path = words.files[1];

    // err is handed over so the reason is said there; an empty optional only turns into status 1
    // here.
    const std::optional<QByteArray> panelJson = readCommandFile(words.files[0], err);
    if (!panelJson)
        return 1;
    try {
        const Ribs::WingPanel panel = Ribs::wingPanelFromJson(*panelJson);
        const QSqlDatabase db = Database::open(words.collection());
        const QVector<Ribs::Rib> ribs = Ribs::ribSet(panel, panelSections(db, panel));
        const RibSheets sheets(ribs, page.paper, page.upright);
        // The format comes from --format, or else from OUT's suffix through formatFor; what write
        // returns is printed as one line.
        out << RibFiles::write(sheets, page.formatFor(path), path) << "\n";
        return 0;
    } catch (const Ribs::RibError& e) {
        // Only rib errors add that nothing was written.
        err << e.message() << ". Aucun fichier n'a été écrit.\n";
    } catch (const TemplateError& e) {
        err << e.message() << "\n";
    } catch (const DbError& e) {
        err << e.message() << "\n";
    }
    return 1;
}
