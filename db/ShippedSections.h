#pragma once

#include "ProfileStore.h"

#include <QList>
#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>

// The airfoil sections that ship with the program (data/uiuc, the UIUC Airfoil Coordinates
// Database): where they are, which of them go into a new collection, under what names.
namespace ShippedSections {

// Where the shipped data is: the installed share folder (../share/profils beside the program),
// or, for a program run from a build folder, the source tree's data folder. Empty when neither
// holds the sections.
QString dataFolder();

// The folder of the coordinate files, within the data folder.
inline constexpr auto SectionsFolder = "uiuc";

// The characteristics of the shipped sections, computed with XFoil, within the data folder.
inline constexpr auto FiguresFile = "characteristics.txt";

// Stores the figures of figuresFile in a collection being built, inside its transaction.
using FiguresLoader = std::function<void(const QSqlDatabase& db, const QString& figuresFile)>;

// A chord (from the leading edge to the middle of the trailing edge) that differs from the
// outline's length along x by more than this share is not along x: the outline is not a whole
// section, or not one brought to 0..1 by moving and scaling it.
inline constexpr double ChordTolerance = 0.02;

// Crossings of the two surfaces shallower than this share of the chord are the rounding of the
// coordinates where the surfaces meet at a thin trailing edge, not a broken outline.
inline constexpr double CrossingTolerance = 0.0005;

// A file that does not go into the collection, and why (a French sentence).
struct LeftOut
{
    QString file;
    QString reason;
};

struct Sections
{
    QList<ProfileStore::NewProfile> profiles;
    QList<LeftOut> leftOut;
};

// The profile name of a file: its base name in capitals ("rg15.dat": "RG15").
QString nameOf(const QString& fileName);

// Why a section is plainly broken: fewer than 20 points, no chord to measure it on or a chord
// far from its length along x, or an outline that crosses itself; an empty string when it is
// sound.
QString whyBroken(const QVector<QPointF>& points);

// The sections of every .dat file of folder, in the order of their file names (capitals aside):
// named by nameOf, their points in Selig order as the importer reads them (brought to a chord
// from 0 to 1 when x does not run from 0 to 1), measured as an import measures them, the file's
// header line and its source in the comment. A name met again gets a number, "NAME (2)", with
// taken holding the names already given. Files the importer refuses and broken sections are
// left out, with their reason.
Sections read(const QString& folder, QStringList taken = {});

// Stores the profiles in a new, empty collection in one transaction, one prepared statement for
// the points and one for the characteristics. Throws DbError (and stores nothing) when the
// collection is not empty or two profiles bear one name.
void store(const QSqlDatabase& db, const QList<ProfileStore::NewProfile>& profiles);

} // namespace ShippedSections
