/*
 * Builds a new user's starting collection. generated() computes the NACA sections and the reserved
 * profile and measures each one. write() appends the sections read from the data folder, then has
 * Schema::buildFile store every profile and, when there is a figures file and a loader, load its
 * figures in the same callback, after the profiles.
 */
#include "StarterCollection.h"

#include "AirfoilExchange.h"
#include "AirfoilGeometry.h"
#include "ProfileNames.h"
#include "ProfileStore.h"
#include "Schema.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One section to generate: its profile name, the digits given to AirfoilGeometry::naca, and a
// comment whose %1 is left for the point count.
struct Section
{
    QString name;
    QString digits;
    QString comment;
};

} // namespace

namespace StarterCollection {

QList<ProfileStore::NewProfile> generated()
{
    const QString made =
        QStringLiteral("Section %1 calculée avec les équations publiées (NACA Report 824) : %2 points, "
                       "espacement en cosinus, bord de fuite épais de la définition d'origine.");
    QList<Section> sections;
    // The first row of TYPE_PROFILS is the profile shown at start.
    const QStringList digits = {"2412", "0006", "0008", "0009", "0010", "0012", "0015", "0018",
                                "0021", "2408", "2410", "2415", "2418", "4409", "4412", "4415",
                                "4418", "6409", "6412", "23012", "23015", "23018", "23021"};
    for (const QString& d : digits) {
        const QString name = QStringLiteral("NACA ") + d;
        // The name fills %1 and a literal "%1" fills %2, so "NACA 2412" gives "Section NACA 2412 …
        // : %1 points", completed with the loop's size below.
        sections.append({name, d, made.arg(name, QStringLiteral("%1"))});
    }
    // Appended after every NACA section, so NACA 2412 stays first.
    sections.append({ProfileNames::reservedName(), QStringLiteral("3309"),
                     QStringLiteral("Profil réservé, qui ne peut être ni modifié, ni renommé, ni supprimé. "
                                    "Son tracé d'exemple est une section NACA 3309 de %1 points.")});

    QList<ProfileStore::NewProfile> profiles;
    for (const Section& s : std::as_const(sections)) {
        const QVector<QPointF> loop = AirfoilGeometry::naca(s.digits);
        profiles.append(AirfoilExchange::measured(s.name, loop, s.comment.arg(loop.size())));
    }
    return profiles;
}

Written write(const QString& path, const QString& dataFolder, const ShippedSections::FiguresLoader& loadFigures)
{
    Written written;
    QList<ProfileStore::NewProfile> profiles = generated();
    written.generated = int(profiles.size());
    if (!dataFolder.isEmpty()) {
        // Passed as taken, so a shipped file named like a generated section is stored as "NAME
        // (2)" rather than clashing in store.
        QStringList names;
        for (const ProfileStore::NewProfile& p : std::as_const(profiles))
            names.append(p.name);
        ShippedSections::Sections shipped =
            ShippedSections::read(QDir(dataFolder).filePath(QLatin1String(ShippedSections::SectionsFolder)), names);
        written.shipped = int(shipped.profiles.size());
        written.leftOut = shipped.leftOut;
        profiles.append(shipped.profiles);
        const QString figures = QDir(dataFolder).filePath(QLatin1String(ShippedSections::FiguresFile));
        if (QFileInfo::exists(figures))
            written.figuresFile = figures;
    }
    Schema::buildFile(path, [&](const QSqlDatabase& db) {
        ShippedSections::store(db, profiles);
        if (!written.figuresFile.isEmpty() && loadFigures) {
            loadFigures(db, written.figuresFile);
            // Set only once the loader returns; if it throws, nothing is written and no Written is
            // returned.
            written.figuresLoaded = true;
        }
    });
    return written;
}

} // namespace StarterCollection
