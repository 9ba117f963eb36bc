/*
 * Reads the page options of the commands that write templates, and picks the output format for a
 * path.
 */
#include "PageOptions.h"

PageOptions::Read PageOptions::read(const QStringList& args, int& i, QTextStream& err)
{
    const QString& a = args[i];
    // --portrait and --landscape take no value, and the last one given wins.
    if (a == QLatin1String("--portrait") || a == QLatin1String("--landscape")) {
        upright = a == QLatin1String("--portrait");
        return Read::Taken;
    }
    if (a != QLatin1String("--format") && a != QLatin1String("--paper"))
        return Read::NotOurs;
    // Checked before the value is taken, so a missing value leaves i on the option.
    if (i + 1 >= args.size())
        return Read::MissingValue;
    const QString& value = args[++i];
    if (a == QLatin1String("--format")) {
        format = TemplateFiles::formatNamed(value);
        if (!format) {
            err << "Format inconnu : " << value << " (pdf, svg ou dxf).\n";
            return Read::Refused;
        }
    } else {
        const std::optional<Paper> named = TemplateLayout::paperNamed(value);
        if (!named) {
            err << "Papier inconnu : " << value << " (A4, A3 ou Letter).\n";
            return Read::Refused;
        }
        paper = *named;
    }
    return Read::Taken;
}

TemplateFiles::Format PageOptions::formatFor(const QString& path) const
{
    // With no --format, the path's suffix decides. A path whose suffix names no format gives PDF.
    return format ? *format : TemplateFiles::formatOfPath(path).value_or(TemplateFiles::Format::Pdf);
}
