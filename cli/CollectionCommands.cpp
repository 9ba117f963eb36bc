/*
 * Reports what the new command wrote, supplies the loader that new collections use for the shipped
 * polars, and implements the figures and remeasure commands. writeFigures builds the figures text
 * from every profile name under a fixed header, writes it through QSaveFile and parses it back to
 * count its polars. remeasureProfiles hands the collection to Remeasure::all and prints its
 * counts. Database and format errors are caught and become exit status 1.
 */
#include "CollectionCommands.h"

#include "CommandHelp.h"
#include "CommandWords.h"

#include "Analysis.h"
#include "Database.h"
#include "DbError.h"
#include "Remeasure.h"
#include "Schema.h"
#include "ShippedFigures.h"

#include <QDir>
#include <QSaveFile>

void reportNewCollection(const StarterCollection::Written& written, const QString& dataFolder, QTextStream& out,
                         QTextStream& err)
{
    // The total is the generated count plus the shipped count.
    out << written.generated + written.shipped << " profils : " << written.generated
        << " calculés (sections NACA et profil réservé)";
    // An empty data folder means the shipped sections were not found. Only the generated count is
    // reported, with a warning on err.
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
    if (written.figuresLoaded)
        out << "Polaires XFoil et caractéristiques chargées de " << QDir::toNativeSeparators(written.figuresFile)
            << ".\n";
}

ShippedSections::FiguresLoader shippedFiguresLoader()
{
    // Adapts loadWithPolars to the FiguresLoader type. Nothing is caught here, so whatever it
    // throws reaches the caller.
    return [](const QSqlDatabase& db, const QString& file) { ShippedFigures::loadWithPolars(db, file); };
}

QString figuresUsage()
{
    return QStringLiteral("  figures   writes the collection's polars of one Reynolds number and Ncrit (200000 and 9\n"
                          "            unless told) as the shipped figures file (scripts/shipped-figures.sh)\n");
}

int writeFigures(QStringList args, QTextStream& out, QTextStream& err)
{
    QString dir = QDir::currentPath();
    double reynolds = 200000, ncrit = 9;
    // Options are taken in pairs from the front while at least two arguments remain and the first
    // starts with "--". "--re 1e6 out.txt" sets reynolds to 1e6 and leaves ["out.txt"].
    while (args.size() >= 2 && args[0].startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        bool ok = true;
        if (option == QLatin1String("--collection"))
            dir = value;
        else if (option == QLatin1String("--re"))
            reynolds = value.toDouble(&ok);
        else if (option == QLatin1String("--ncrit"))
            ncrit = value.toDouble(&ok);
        else
            return CommandHelp::unknownOption(err, option);
        if (!ok) {
            err << "Option " << option << " : « " << value << " » n'est pas un nombre.\n";
            return 2;
        }
    }
    // Exactly one file name must remain; otherwise status 2 is returned without a message.
    if (args.size() != 1)
        return 2;
    try {
        const QSqlDatabase db = Database::open(QDir(dir).filePath(QLatin1String(Schema::FileName)));
        const QStringList names = Analysis::profileNames(db);
        // The numbers in the header use 'g' with 10 significant digits, so 200000 prints as
        // "200000", not in exponent form.
        const QByteArray text = ShippedFigures::text(
            db, names, reynolds, ncrit,
            {QStringLiteral("Polaires XFoil des sections livrées avec Profils, une par section, à Re %1 et Ncrit %2.")
                 .arg(reynolds, 0, 'g', 10)
                 .arg(ncrit, 0, 'g', 10),
             QStringLiteral("Recalculées par scripts/shipped-figures.sh ; les caractéristiques sont tirées des "
                            "points au chargement."),
             QStringLiteral("« polaire NOM », ses conditions, puis alpha CL CD CDp CM Top_Xtr Bot_Xtr par "
                            "incidence convergée ;"),
             QStringLiteral("« rejetees N » sur la ligne des conditions : incidences convergées écartées par les "
                            "contrôles physiques (frottement laminaire, saut de portance, transition hors corde) ;"),
             QStringLiteral("« sans-polaire NOM » : XFoil n'a pas convergé sur la section.")});
        QSaveFile file(args[0]);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // or short write leaves any existing file untouched.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            err << "Impossible d'écrire " << QDir::toNativeSeparators(args[0]) << " : " << file.errorString() << "\n";
            return 1;
        }
        // The written text is parsed back to count its polars and its profiles without one. A
        // FormatError here reaches the catch below and gives status 1, even though the file was
        // already written.
        const ShippedFigures::Figures written = ShippedFigures::parse(text, args[0]);
        out << written.polars.size() << " polaire(s), " << written.without.size() << " profil(s) sans polaire, écrits dans "
            << QDir::toNativeSeparators(args[0]) << ".\n";
        return 0;
    } catch (const DbError& e) {
        err << e.message() << "\n";
    } catch (const ShippedFigures::FormatError& e) {
        err << e.message() << "\n";
    }
    return 1;
}

QString remeasureUsage()
{
    return QStringLiteral("  remeasure recomputes Epaisseur and Courbure of every profile from its points, as an\n"
                          "            import measures them (relative to the chord line, as XFoil does)\n");
}

int remeasureProfiles(QStringList args, QTextStream& out, QTextStream& err)
{
    // A nullopt here means a wrong command line, hence status 2.
    const std::optional<QString> collection = collectionOnly(args, err);
    if (!collection)
        return 2;
    try {
        const Remeasure::Result r = Remeasure::all(Database::open(*collection));
        // Profiles that could not be measured are listed on err, but the status is still 0.
        for (const QString& line : r.unmeasured)
            err << "Non mesuré : " << line << "\n";
        out << r.measured << " profil(s) mesuré(s), " << r.changed << " changé(s).\n";
        return 0;
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}
