#pragma once

#include "AirfoilFile.h"
#include "ProfileStore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Import of airfoil files into the collection, one profile per file, and export of a profile to
// a Selig file, for the window and the command line alike; what the user is asked during an
// import goes through a Listener.
namespace AirfoilExchange {

// The profile a file gives: its name, its points in Selig order, its thickness and camber
// measured as XFoil measures them (AirfoilGeometry::measure), and a comment naming the file.
// A profile of these points with its thickness and camber measured as an import measures them,
// in percent of the chord rounded to two decimals.
ProfileStore::NewProfile measured(const QString& name, const QVector<QPointF>& points, const QString& comment);
ProfileStore::NewProfile fromAirfoil(const AirfoilFile::Airfoil& airfoil, const QString& fileName);

struct Decision
{
    enum class Kind {
        Skip,
        Replace,
        Rename,   // under name
        FreeName, // under the first free name "NAME (2)"..., chosen as it is stored
    };
    Kind kind = Kind::Skip;
    QString name; // the other name, for Rename
};

struct Result;

class Listener
{
public:
    virtual ~Listener() = default;
    // Before each file (done files out of total); false stops the import there.
    virtual bool progress(int done, int total, const QString& fileName) = 0;
    // A profile of this name is already in the collection. Asked again when another program
    // takes the name chosen before it is stored.
    virtual Decision existing(const QString& name, const QString& fileName) = 0;
    // What became of a file, as soon as it is stored or refused.
    virtual void reported(const Result&) {}
};

enum class Outcome {
    Imported,
    Refused,
    Skipped,
    NotRead,
    AlreadyStored, // with skipStored: the same name and points are in the collection
};

struct Result
{
    QString fileName;
    QString name;
    Outcome outcome = Outcome::NotRead;
    QString line; // one line of the summary
};

// Imports each file in one transaction of its own. With skipStored, a file whose profile, name
// and points, is already in the collection (maybe under a numbered name) is not imported again,
// so that an import cut short can be run again.
QList<Result> importFiles(QSqlDatabase db, const QStringList& paths, Listener& listener, bool skipStored = false);

// One line per file.
QString summary(const QList<Result>& results);
// "n profil(s) importé(s) sur m fichier(s)."
QString totals(const QList<Result>& results);
// True when every file is in the collection: imported, or found there with skipStored.
bool allImported(const QList<Result>& results);

// Writes the profile's points to a Selig file under the given name and returns the line that
// says so. Throws DbError when the profile has no points, AirfoilFile::Error when the file
// cannot be written.
QString exportProfile(const QSqlDatabase& db, const QString& name, const QString& path);

} // namespace AirfoilExchange
