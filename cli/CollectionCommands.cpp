#include "CollectionCommands.h"

#include "Database.h"
#include "DbError.h"
#include "Remeasure.h"
#include "Schema.h"

#include <QDir>

void reportNewCollection(const StarterCollection::Written& written, const QString& dataFolder, QTextStream& out,
                         QTextStream& err)
{
    out << written.generated + written.shipped << " profils : " << written.generated
        << " calculés (sections NACA et profil réservé)";
    if (dataFolder.isEmpty()) {
        out << ".\n";
        err << "Les sections livrées avec le programme sont introuvables : seules les sections calculées sont "
               "écrites.\n";
        return;
    }
    out << ", " << written.shipped << " sections de "
        << QDir::toNativeSeparators(QDir(dataFolder).filePath(QLatin1String(ShippedSections::SectionsFolder)))
        << ", " << written.leftOut.size() << " laissée(s) de côté.\n";
    for (const ShippedSections::LeftOut& l : written.leftOut)
        out << "Laissé de côté : " << l.file << " : " << l.reason << "\n";
    if (!written.figuresFile.isEmpty() && !written.figuresLoaded)
        err << "Les caractéristiques de " << QDir::toNativeSeparators(written.figuresFile)
            << " ne sont pas chargées : ce programme ne sait pas encore les lire.\n";
}

QString remeasureUsage()
{
    return QStringLiteral("  remeasure recomputes Epaisseur and Courbure of every profile from its points, as an\n"
                          "            import measures them (relative to the chord line, as XFoil does)\n");
}

int remeasureProfiles(QStringList args, QTextStream& out, QTextStream& err)
{
    QString dir = QDir::currentPath();
    if (args.size() == 2 && args[0] == QLatin1String("--collection"))
        dir = args[1];
    else if (!args.isEmpty())
        return 2;
    try {
        const Remeasure::Result r = Remeasure::all(Database::open(QDir(dir).filePath(QLatin1String(Schema::FileName))));
        for (const QString& line : r.unmeasured)
            err << "Non mesuré : " << line << "\n";
        out << r.measured << " profil(s) mesuré(s), " << r.changed << " changé(s).\n";
        return 0;
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}
