#include "Schema.h"

#include "Database.h"
#include "DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace Schema {

QStringList characteristicFields()
{
    return typeProfilFields().mid(1, 10);
}

QStringList typeProfilFields()
{
    return {"Nom",       "Epaisseur", "Courbure", "alpha",      "Cm0",  "Czmax",
            "Cz_a_fmax", "Cx_a_fmax", "Cxmin",    "Cz_a_Cxmin", "Fmax", "Commentaire"};
}

void create(QSqlDatabase& db)
{
    // Names compare with NOCASE: the stock shell knows it (ASCII only), and our connections
    // replace it with a comparison that folds every letter. cpteur is the rowid, so the plain
    // read of PROFILES comes in cpteur order and a profile's points are found through the index.
    const QStringList statements = {
        "CREATE TABLE PROFILES (Nom TEXT COLLATE NOCASE NOT NULL, X REAL, Y REAL, "
        "cpteur INTEGER PRIMARY KEY AUTOINCREMENT)",
        "CREATE INDEX PROFILES_Nom ON PROFILES (Nom)",
        "CREATE TABLE TYPE_PROFILS (Nom TEXT COLLATE NOCASE NOT NULL, Epaisseur REAL, Courbure REAL, "
        "alpha REAL, Cm0 REAL, Czmax REAL, Cz_a_fmax REAL, Cx_a_fmax REAL, Cxmin REAL, Cz_a_Cxmin REAL, "
        "Fmax REAL, Commentaire TEXT)",
        "CREATE INDEX TYPE_PROFILS_Nom ON TYPE_PROFILS (Nom)",
    };
    if (!db.transaction())
        throw DbError(db.lastError().text());
    QSqlQuery q(db);
    for (const QString& s : statements) {
        if (!q.exec(s)) {
            const QString message = q.lastError().text();
            db.rollback();
            throw DbError(message);
        }
    }
    if (!db.commit())
        throw DbError(db.lastError().text());
}

QSqlDatabase createFile(const QString& path)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Le fichier %1 existe déjà.").arg(path));
    try {
        QSqlDatabase db = Database::create(path);
        create(db);
        return db;
    } catch (const DbError&) {
        Database::close(path);
        QFile::remove(path);
        throw;
    }
}

} // namespace Schema
