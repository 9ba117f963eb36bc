/*
 * Picks the folder whose collection file (Schema::FileName) the program opens at start, and writes
 * a starter collection into a folder that has none. choose only inspects paths and sets own just
 * when it falls back to ownFolder(). prepare does nothing when the file is already there, so it
 * can be called on any chosen folder.
 */
#include "UserCollection.h"

#include "DbError.h"
#include "Schema.h"
#include "ShippedSections.h"
#include "StarterCollection.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace UserCollection {

Choice choose(const QStringList& arguments, const QString& workingFolder)
{
    // An empty first argument counts as no argument, so the working folder is tried next.
    if (!arguments.isEmpty() && !arguments.first().isEmpty()) {
        const QFileInfo given(arguments.first());
        // Naming the collection file itself opens its folder. Any other path, existing or not, is
        // taken as the folder, made absolute.
        if (given.isFile() && given.fileName() == QLatin1String(Schema::FileName))
            return {given.absolutePath(), false};
        return {given.absoluteFilePath(), false};
    }
    // Only a working folder that already holds the collection file is used. Otherwise the user's
    // own folder is chosen and marked own.
    if (QFileInfo(QDir(workingFolder).filePath(QLatin1String(Schema::FileName))).isFile())
        return {workingFolder, false};
    return {ownFolder(), true};
}

QString ownFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void prepare(const QString& folder, const ShippedSections::FiguresLoader& loadFigures)
{
    const QString path = QDir(folder).filePath(QLatin1String(Schema::FileName));
    // An existing collection is left as it is.
    if (QFileInfo::exists(path))
        return;
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("Impossible de créer le dossier %1.").arg(QDir::toNativeSeparators(folder)));
    try {
        // When the write fails but the file exists afterwards, another program wrote it at the
        // same moment, and that counts as success. Only a failure that leaves no file is rethrown.
        StarterCollection::write(path, ShippedSections::dataFolder(), loadFigures);
    } catch (const DbError&) {
        if (!QFileInfo::exists(path))
            throw;
    }
}

} // namespace UserCollection
