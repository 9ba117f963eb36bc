#include "AirfoilExchange.h"

#include "AirfoilGeometry.h"
#include "Database.h"
#include "DbError.h"
#include "ProfileNames.h"

#include <QFileInfo>
#include <cmath>

namespace AirfoilExchange {

namespace {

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
    const AirfoilGeometry::Measures m = AirfoilGeometry::measure(points);
    profile.epaisseur = percent(m.thickness);
    profile.courbure = percent(m.camber);
    profile.commentaire = comment;
    return profile;
}

ProfileStore::NewProfile fromAirfoil(const AirfoilFile::Airfoil& airfoil, const QString& fileName)
{
    ProfileStore::NewProfile profile = measured(airfoil.name, airfoil.points, {});
    const bool normalised = AirfoilGeometry::normalised(airfoil.points) != airfoil.points;

    QString comment = QStringLiteral("Importé du fichier %1 (format %2, %3 points).")
                          .arg(fileName,
                               airfoil.format == AirfoilFile::Format::Selig ? QStringLiteral("Selig")
                                                                             : QStringLiteral("Lednicer"),
                               QString::number(airfoil.points.size()));
    if (airfoil.duplicatesDropped > 0)
        comment += QStringLiteral(" %1 point(s) répété(s) laissé(s) de côté.").arg(airfoil.duplicatesDropped);
    for (const QString& line : airfoil.otherHeader)
        comment += QLatin1Char('\n') + line;
    comment += QStringLiteral("\nEpaisseur et Courbure calculées à la verticale (extrados moins intrados, et leur "
                              "moyenne, aux mêmes abscisses)");
    comment += normalised ? QStringLiteral(", sur le contour ramené à une corde de 0 à 1.") : QStringLiteral(".");
    profile.commentaire = comment;
    return profile;
}

QList<Result> importFiles(QSqlDatabase db, const QStringList& paths, Listener& listener)
{
    QList<Result> results;
    const int total = int(paths.size());
    bool stopped = false;
    for (int i = 0; i < total; ++i) {
        Result r;
        r.fileName = QFileInfo(paths[i]).fileName();
        if (!stopped && !listener.progress(i, total, r.fileName))
            stopped = true;
        if (stopped) {
            r.outcome = Outcome::NotRead;
            r.line = QStringLiteral("Fichier %1 : non lu, import interrompu.").arg(r.fileName);
            results.append(r);
            continue;
        }
        try {
            ProfileStore::NewProfile profile = fromAirfoil(AirfoilFile::read(paths[i]), r.fileName);
            const QString fileProfileName = profile.name;
            bool replace = false;
            bool skip = false;
            while (!skip && ProfileStore::exists(db, profile.name)) {
                const Decision d = listener.existing(profile.name, r.fileName);
                if (d.kind == Decision::Kind::Replace) {
                    if (ProfileNames::isReserved(profile.name, ProfileNames::Match::IgnoringCapitals))
                        throw DbError(QStringLiteral("le profil réservé %1 ne peut pas être remplacé.").arg(profile.name));
                    replace = true;
                    break;
                }
                if (d.kind == Decision::Kind::Rename && !d.name.trimmed().isEmpty())
                    profile.name = d.name.trimmed();
                else
                    skip = true;
            }
            r.name = profile.name;
            if (skip) {
                r.outcome = Outcome::Skipped;
                r.line = QStringLiteral("Fichier %1 : Profil %2 non importé, ce nom existe déjà.")
                             .arg(r.fileName, profile.name);
            } else {
                ProfileStore::store(db, profile, replace);
                r.outcome = Outcome::Imported;
                r.line = importedLine(r.fileName, profile.name);
                if (profile.name != fileProfileName)
                    r.line += QStringLiteral(" (le nom %1 existait déjà)").arg(fileProfileName);
            }
        } catch (const AirfoilFile::Error& e) {
            r.outcome = Outcome::Refused;
            r.line = QStringLiteral("Refusé : ") + e.message();
        } catch (const DbError& e) {
            r.outcome = Outcome::Refused;
            r.line = QStringLiteral("Refusé : Fichier %1 : %2").arg(r.fileName, e.message());
        }
        results.append(r);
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
    int imported = 0;
    for (const Result& r : results)
        imported += r.outcome == Outcome::Imported ? 1 : 0;
    return QStringLiteral("%1 profil(s) importé(s) sur %2 fichier(s).").arg(imported).arg(results.size());
}

bool allImported(const QList<Result>& results)
{
    for (const Result& r : results) {
        if (r.outcome != Outcome::Imported)
            return false;
    }
    return true;
}

QString exportProfile(const QSqlDatabase& db, const QString& name, const QString& path)
{
    const QVector<QPointF> points = ProfileStore::points(db, name);
    if (points.isEmpty())
        throw DbError(ProfileStore::exists(db, name)
                          ? QStringLiteral("Le profil « %1 » n'a aucun point à exporter.").arg(name)
                          : QStringLiteral("Le profil « %1 » n'existe pas dans la collection.").arg(name));
    AirfoilFile::writeSelig(path, name, points);
    return QStringLiteral("Fichier ") + QFileInfo(path).fileName() + QStringLiteral(" : ") + QStringLiteral("Profil ") +
           name + QStringLiteral(" Exporté");
}

} // namespace AirfoilExchange
