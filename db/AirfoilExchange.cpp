/*
 * Turns airfoil files into stored profiles, and a stored profile back into a Selig file.
 * importFiles reads each path with AirfoilFile::read and builds the profile with fromAirfoil. When
 * the name is already taken it asks the Listener, then stores with ProfileStore::store. Each file
 * yields one Result whose line the listener gets at once. summary, totals and allImported only
 * read those Results.
 */
#include "AirfoilExchange.h"

#include "AirfoilGeometry.h"
#include "Damage.h"
#include "Database.h"
#include "DbError.h"
#include "ProfileNames.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

namespace AirfoilExchange {

namespace {

// Rounds a fraction of the chord to a percent with two decimals. For example, 0.123456 gives
// 1234.56, which rounds to 1235, then divided by 100 gives 12.35.
double percent(double fraction)
{
    return std::round(fraction * 10000) / 100;
}

QString importedLine(const QString& fileName, const QString& name)
{
    return QStringLiteral("Fichier ") + fileName + QStringLiteral(" : ") + QStringLiteral("Profil ") + name +
           QStringLiteral(" Importé");
}

} // namespace

ProfileStore::NewProfile measured(const QString& name, const QVector<QPointF>& points, const QString& comment)
{
    ProfileStore::NewProfile profile;
    profile.name = name;
    profile.points = points;
    // Thickness and camber are measured on the points as given; the name and comment are only
    // copied.
    const AirfoilGeometry::Measures m = AirfoilGeometry::measure(points);
    profile.epaisseur = percent(m.thickness);
    profile.courbure = percent(m.camber);
    profile.commentaire = comment;
    return profile;
}

ProfileStore::NewProfile fromAirfoil(const AirfoilFile::Airfoil& airfoil, const QString& fileName)
{
    // The empty comment given to measured is replaced below.
    ProfileStore::NewProfile profile = measured(airfoil.name, airfoil.points, {});

    // Only two names are written: every format other than Selig is named Lednicer.
    QString comment = QStringLiteral("Importé du fichier %1 (format %2, %3 points).")
                          .arg(fileName,
                               airfoil.format == AirfoilFile::Format::Selig ? QStringLiteral("Selig")
                                                                             : QStringLiteral("Lednicer"),
                               QString::number(airfoil.points.size()));
    if (airfoil.duplicatesDropped > 0)
        comment += QStringLiteral(" %1 point(s) répété(s) laissé(s) de côté.").arg(airfoil.duplicatesDropped);
    // Header lines after the name are kept in the comment, one per line.
    for (const QString& line : airfoil.otherHeader)
        comment += QLatin1Char('\n') + line;
    comment += QStringLiteral("\nEpaisseur et Courbure mesurées comme XFoil les mesure, par rapport à la corde du bord "
                              "d'attaque au bord de fuite.");
    profile.commentaire = comment;
    return profile;
}

QList<Result> importFiles(QSqlDatabase db, const QStringList& paths, Listener& listener, bool skipStored)
{
    QList<Result> results;
    // Each path gets exactly one Result and one reported call, in path order, whether it was
    // stored, refused or never read.
    const int total = int(paths.size());
    bool stopped = false;
    for (int i = 0; i < total; ++i) {
        Result r;
        r.fileName = QFileInfo(paths[i]).fileName();
        // progress is asked only until it first returns false. From then on, and after a damaged
        // collection, every remaining file is NotRead.
        if (!stopped && !listener.progress(i, total, r.fileName))
            stopped = true;
        if (stopped) {
            r.outcome = Outcome::NotRead;
            r.line = QStringLiteral("Fichier %1 : non lu, import interrompu.").arg(r.fileName);
            results.append(r);
            listener.reported(r);
            continue;
        }
        try {
            // A name line the collection cannot keep does not cost the profile: it is imported
            // under the file's name, and its line says why.
            const AirfoilFile::Airfoil airfoil = AirfoilFile::read(paths[i], AirfoilFile::BadName::UseFileName);
            ProfileStore::NewProfile profile = fromAirfoil(airfoil, r.fileName);
            // The file's own name is kept so the result can say when the profile was stored under
            // another.
            const QString fileProfileName = profile.name;
            std::optional<ProfileStore::Stored> stored;
            if (skipStored) {
                // A profile with the same name and points found in the collection, maybe under a
                // numbered name, becomes AlreadyStored without a store.
                const QString found = ProfileStore::storedUnder(db, profile.name, profile.points);
                if (!found.isEmpty())
                    stored = ProfileStore::Stored{found, true};
            }
            // The listener is asked outside any transaction; a name it gives that another
            // program takes meanwhile is asked about again.
            for (int attempt = 0; !stored; ++attempt) {
                // The first attempt stores under the file's name without asking when that name is
                // free. The listener is asked on a clash, and on every retry after NameTaken.
                Decision d{Decision::Kind::Rename, fileProfileName};
                if (attempt > 0 || ProfileStore::exists(db, fileProfileName))
                    d = listener.existing(attempt > 0 ? profile.name : fileProfileName, r.fileName);
                // Skip, or a rename to a blank name, leaves stored empty, and the file ends as
                // Skipped.
                if (d.kind == Decision::Kind::Skip || (d.kind == Decision::Kind::Rename && d.name.trimmed().isEmpty()))
                    break;
                // A reserved name cannot be replaced, whatever its capitals; the DbError makes
                // this file Refused.
                if (d.kind == Decision::Kind::Replace &&
                    ProfileNames::isReserved(profile.name, ProfileNames::Match::IgnoringCapitals))
                    throw DbError(QStringLiteral("le profil réservé %1 ne peut pas être remplacé.").arg(profile.name));
                if (d.kind == Decision::Kind::Rename)
                    profile.name = d.name.trimmed();
                using ProfileStore::IfTaken;
                // Rename stores with Refuse, so a name taken meanwhile throws NameTaken and the
                // listener is asked again.
                const IfTaken ifTaken = d.kind == Decision::Kind::Replace    ? IfTaken::Replace
                                        : d.kind == Decision::Kind::FreeName ? IfTaken::FreeName
                                                                             : IfTaken::Refuse;
                try {
                    stored = ProfileStore::store(db, profile, ifTaken, skipStored);
                } catch (const ProfileStore::NameTaken&) {
                    // A name still taken on attempt 100, the 101st, rethrows NameTaken rather than
                    // asking forever.
                    if (attempt >= 100)
                        throw;
                }
            }
            r.name = stored ? stored->name : profile.name;
            if (stored && stored->already) {
                r.outcome = Outcome::AlreadyStored;
                r.line = QStringLiteral("Fichier ") + r.fileName + QStringLiteral(" : Profil ") + r.name +
                         QStringLiteral(" déjà dans la collection, non importé de nouveau.");
            } else if (!stored) {
                r.outcome = Outcome::Skipped;
                r.line = QStringLiteral("Fichier %1 : Profil %2 non importé, ce nom existe déjà.")
                             .arg(r.fileName, profile.name);
            } else {
                r.outcome = Outcome::Imported;
                r.line = importedLine(r.fileName, r.name);
                // A name other than the file's means a rename or a free numbered name such as
                // "name (2)".
                if (r.name != fileProfileName)
                    r.line += QStringLiteral(" (le nom %1 existait déjà)").arg(fileProfileName);
                // A refused name line means the profile took the file's name; its line number and
                // reason are appended.
                if (airfoil.refusedNameLine > 0)
                    r.line += QStringLiteral(" sous le nom du fichier : ligne %1, nom refusé. %2")
                                  .arg(airfoil.refusedNameLine)
                                  .arg(airfoil.refusedNameReason);
            }
        } catch (const AirfoilFile::Error& e) {
            r.outcome = Outcome::Refused;
            r.line = QStringLiteral("Refusé : ") + e.message();
        } catch (const CollectionBusy& e) {
            // A busy collection refuses only this file; the next files are still tried.
            r.outcome = Outcome::Refused;
            r.line = QStringLiteral("Refusé : Fichier %1 : non importé, la collection %2 était occupée par un autre "
                                    "programme.")
                         .arg(r.fileName, e.collection());
        } catch (const CollectionDamaged& e) {
            // Nothing more is written to a damaged collection: the files after it are not read.
            r.outcome = Outcome::Refused;
            r.line = QStringLiteral("Refusé : Fichier %1 : %2").arg(r.fileName, e.message());
            stopped = true;
        } catch (const DbError& e) {
            r.outcome = Outcome::Refused;
            r.line = QStringLiteral("Refusé : Fichier %1 : %2").arg(r.fileName, e.message());
        }
        results.append(r);
        listener.reported(r);
    }
    return results;
}

QString summary(const QList<Result>& results)
{
    QStringList lines;
    for (const Result& r : results)
        lines.append(r.line);
    return lines.join(QLatin1Char('\n'));
}

QString totals(const QList<Result>& results)
{
    // Only Imported files are counted; AlreadyStored and all other outcomes add to the number of
    // files only.
    int imported = 0;
    for (const Result& r : results)
        imported += r.outcome == Outcome::Imported ? 1 : 0;
    return QStringLiteral("%1 profil(s) importé(s) sur %2 fichier(s).").arg(imported).arg(results.size());
}

bool allImported(const QList<Result>& results)
{
    // An empty list gives true.
    for (const Result& r : results) {
        if (r.outcome != Outcome::Imported && r.outcome != Outcome::AlreadyStored)
            return false;
    }
    return true;
}

QString exportProfile(const QSqlDatabase& db, const QString& name, const QString& path)
{
    const QVector<QPointF> points = ProfileStore::points(db, name);
    // An empty point list is told apart as an existing profile without points or as an unknown
    // name, both with DbError.
    if (points.isEmpty())
        throw DbError(ProfileStore::exists(db, name)
                          ? QStringLiteral("Le profil « %1 » n'a aucun point à exporter.").arg(name)
                          : QStringLiteral("Le profil « %1 » n'existe pas dans la collection.").arg(name));
    // Errors in writing come from writeSelig as AirfoilFile::Error.
    AirfoilFile::writeSelig(path, name, points);
    return QStringLiteral("Fichier ") + QFileInfo(path).fileName() + QStringLiteral(" : ") + QStringLiteral("Profil ") +
           name + QStringLiteral(" Exporté");
}

} // namespace AirfoilExchange
