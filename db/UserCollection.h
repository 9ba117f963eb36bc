#pragma once

#include "ShippedSections.h"

#include <QString>
#include <QStringList>

// Which collection the program opens when it starts.
namespace UserCollection {

struct Choice
{
    QString folder; // the folder whose Profils.mdb is opened
    bool own = false; // the user's own folder, where the program writes a collection when there is none
};

// The folder given as the first argument (the folder of a Profils.mdb given instead); else the
// working folder when it holds a Profils.mdb; else the user's own folder, ownFolder() (as when the
// program is started from the desktop menu).
Choice choose(const QStringList& arguments, const QString& workingFolder);

// The user's own collection folder: QStandardPaths::AppDataLocation.
QString ownFolder();

// Writes the full collection of a new user (StarterCollection with the shipped sections, and
// their figures through loadFigures when given) into folder, creating the folder, when it holds
// no Profils.mdb. Throws DbError; another program writing it at the same moment is no failure.
void prepare(const QString& folder, const ShippedSections::FiguresLoader& loadFigures = {});

} // namespace UserCollection
