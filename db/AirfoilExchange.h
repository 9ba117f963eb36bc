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
// measured with the vertical convention (on the outline brought to a chord from 0 to 1 when x
// does not run from 0 to 1), and a comment naming the file.
// A profile of these points with its thickness and camber measured as an import measures them,
// in percent of the chord rounded to two decimals.
ProfileStore::NewProfile measured(const QString& name, const QVector<QPointF>& points, const QString& comment);
ProfileStore::NewProfile fromAirfoil(const AirfoilFile::Airfoil& airfoil, const QString& fileName);

struct Decision
{
    enum class Kind { Skip, Replace, Rename };
    Kind kind = Kind::Skip;
    QString name; // the other name, for Rename
};

class Listener
{
public:
    virtual ~Listener() = default;
    // Before each file (done files out of total); false stops the import there.
    virtual bool progress(int done, int total, const QString& fileName) = 0;
    // A profile of this name is already in the collection.
    virtual Decision existing(const QString& name, const QString& fileName) = 0;
};

enum class Outcome { Imported, Refused, Skipped, NotRead };

struct Result
{
    QString fileName;
    QString name;
    Outcome outcome = Outcome::NotRead;
    QString line; // one line of the summary
};

// Imports each file in one transaction of its own.
QList<Result> importFiles(QSqlDatabase db, const QStringList& paths, Listener& listener);

// One line per file.
QString summary(const QList<Result>& results);
// "n profil(s) importé(s) sur m fichier(s)."
QString totals(const QList<Result>& results);
bool allImported(const QList<Result>& results);

// Writes the profile's points to a Selig file under the given name and returns the line that
// says so. Throws DbError when the profile has no points, AirfoilFile::Error when the file
// cannot be written.
QString exportProfile(const QSqlDatabase& db, const QString& name, const QString& path);

} // namespace AirfoilExchange
