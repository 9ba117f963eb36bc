#include "StarterCollection.h"

#include "AirfoilGeometry.h"
#include "Database.h"
#include "DbError.h"
#include "Schema.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace {

struct Section
{
    QString name;
    QString digits;
    QString comment;
};

void insert(QSqlQuery& points, QSqlQuery& type, const Section& s)
{
    const QVector<QPointF> loop = AirfoilGeometry::naca(s.digits);
    for (const QPointF& p : loop) {
        points.addBindValue(s.name);
        points.addBindValue(p.x());
        points.addBindValue(p.y());
        if (!points.exec())
            throw DbError(points.lastError().text());
    }
    const AirfoilGeometry::Measures m = AirfoilGeometry::measure(loop);
    type.addBindValue(s.name);
    type.addBindValue(std::round(m.thickness * 1000) / 10);
    type.addBindValue(std::round(m.camber * 1000) / 10);
    type.addBindValue(s.comment.arg(loop.size()));
    if (!type.exec())
        throw DbError(type.lastError().text());
}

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
        sections.append({QStringLiteral("Non Documenté"), QStringLiteral("3309"),
                         QStringLiteral("Profil réservé, qui ne peut être ni modifié, ni renommé, ni supprimé. "
                                        "Son tracé d'exemple est une section NACA 3309 de %1 points.")});

        if (!db.transaction())
            throw DbError(db.lastError().text());
        QSqlQuery points(db), type(db);
        points.prepare(QStringLiteral("INSERT INTO PROFILES (Nom, X, Y) VALUES (?, ?, ?)"));
        type.prepare(QStringLiteral("INSERT INTO TYPE_PROFILS (Nom, Epaisseur, Courbure, Commentaire) "
                                    "VALUES (?, ?, ?, ?)"));
        for (const Section& s : std::as_const(sections))
            insert(points, type, s);
        if (!db.commit())
            throw DbError(db.lastError().text());
    } catch (const DbError&) {
        db.rollback();
        db = QSqlDatabase();
        Database::close(path);
        QFile::remove(path);
        throw;
    }
    db = QSqlDatabase();
    Database::close(path);
}

} // namespace StarterCollection
