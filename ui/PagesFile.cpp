/*
 * Builds the save dialog for pages. It cleans the proposed name, offers PDF, SVG and DXF filters,
 * and adds ".pdf" when TemplateFiles::formatOfPath finds no format in the chosen path.
 */
#include "PagesFile.h"

#include "TemplateFiles.h"
#include "UserDialogs.h"

#include <QRegularExpression>

namespace PagesFile {

QString ask(UserDialogs& dialogs, const QString& title, const QString& name)
{
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\:*?\"<>|]"));
    QString proposed = name;
    proposed.replace(forbidden, QStringLiteral("_"));
    QString path = dialogs.saveFile(title, proposed + QStringLiteral(".pdf"),
                                    QStringLiteral("PDF (*.pdf);;SVG (*.svg);;DXF R12 (*.dxf)"));
    // A cancelled dialog gives an empty path, which is returned unchanged rather than becoming
    // ".pdf".
    if (!path.isEmpty() && !TemplateFiles::formatOfPath(path))
        path += QStringLiteral(".pdf");
    return path;
}

} // namespace PagesFile
