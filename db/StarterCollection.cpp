#include "StarterCollection.h"

#include "AirfoilExchange.h"
#include "AirfoilGeometry.h"
#include "Database.h"
#include "DbError.h"
#include "ProfileNames.h"
#include "ProfileStore.h"
#include "Schema.h"

#include <QFile>

namespace {

struct Section
{
    QString name;
    QString digits;
    QString comment;
};

} // namespace

namespace StarterCollection {

void write(const QString& path)
{
    QSqlDatabase db = Schema::createFile(path);
    try {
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
            sections.append({name, d, made.arg(name, QStringLiteral("%1"))});
        }
        sections.append({ProfileNames::reservedName(), QStringLiteral("3309"),
                         QStringLiteral("Profil réservé, qui ne peut être ni modifié, ni renommé, ni supprimé. "
                                        "Son tracé d'exemple est une section NACA 3309 de %1 points.")});

        for (const Section& s : std::as_const(sections)) {
            const QVector<QPointF> loop = AirfoilGeometry::naca(s.digits);
            ProfileStore::store(db, AirfoilExchange::measured(s.name, loop, s.comment.arg(loop.size())), false);
        }
    } catch (const DbError&) {
        db = QSqlDatabase();
        Database::close(path);
        QFile::remove(path);
        throw;
    }
    db = QSqlDatabase();
    Database::close(path);
}

} // namespace StarterCollection
