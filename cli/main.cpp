// profils-cli: the companion command line of Profils.

#include "AirfoilExchange.h"
#include "Database.h"
#include "DbError.h"
#include "Schema.h"
#include "StarterCollection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

int usage(QTextStream& err)
{
    err << "Usage: profils-cli new DIR\n"
           "       profils-cli import [--collection DIR] FILE...\n"
           "       profils-cli export [--collection DIR] NAME FILE\n"
           "  new DIR   writes a starter collection DIR/Profils.mdb (refused when one exists)\n"
           "  import    reads airfoil files (Selig or Lednicer .dat), one profile each; a name\n"
           "            already in the collection gets a number: \"NAME (2)\"\n"
           "  export    writes the profile NAME to FILE in the Selig format\n"
           "  DIR defaults to the working folder.\n";
    return 2;
}

int newCollection(const QString& dir, QTextStream& out, QTextStream& err)
{
    if (!QDir().mkpath(dir)) {
        err << "Impossible de créer le dossier " << dir << "\n";
        return 1;
    }
    const QString path = QDir(dir).filePath(QLatin1String(Schema::FileName));
    if (QFileInfo::exists(path)) {
        err << "Refusé : " << path << " existe déjà.\n";
        return 1;
    }
    try {
        StarterCollection::write(path);
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
    out << "Collection créée : " << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) << "\n";
    return 0;
}

// On the command line nobody is asked: a profile whose name is already in the collection is
// imported under the first free name "name (2)", "name (3)"..., and its summary line says so.
class ImportUnderFreeName : public AirfoilExchange::Listener
{
public:
    explicit ImportUnderFreeName(const QSqlDatabase& db) : m_db(db) {}
    bool progress(int, int, const QString&) override { return true; }
    AirfoilExchange::Decision existing(const QString& name, const QString&) override
    {
        return {AirfoilExchange::Decision::Kind::Rename, ProfileStore::freeName(m_db, name)};
    }

private:
    QSqlDatabase m_db;
};

// Takes "--collection DIR" off the front of args; the collection file of DIR, or of the working
// folder.
QString takeCollection(QStringList& args)
{
    QString dir = QDir::currentPath();
    if (args.size() >= 2 && args[0] == QLatin1String("--collection")) {
        dir = args[1];
        args = args.mid(2);
    }
    return QDir(dir).filePath(QLatin1String(Schema::FileName));
}

int importFiles(QStringList args, QTextStream& out, QTextStream& err)
{
    const QString collection = takeCollection(args);
    if (args.isEmpty())
        return usage(err);
    try {
        const QSqlDatabase db = Database::open(collection);
        ImportUnderFreeName listener(db);
        const QList<AirfoilExchange::Result> results = AirfoilExchange::importFiles(db, args, listener);
        for (const AirfoilExchange::Result& r : results)
            (r.outcome == AirfoilExchange::Outcome::Imported ? out : err) << r.line << "\n";
        return AirfoilExchange::allImported(results) ? 0 : 1;
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}

int exportProfile(QStringList args, QTextStream& out, QTextStream& err)
{
    const QString collection = takeCollection(args);
    if (args.size() != 2)
        return usage(err);
    try {
        out << AirfoilExchange::exportProfile(Database::open(collection), args[0], args[1]) << "\n";
        return 0;
    } catch (const DbError& e) {
        err << e.message() << "\n";
    } catch (const AirfoilFile::Error& e) {
        err << e.message() << "\n";
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("new"))
        return newCollection(args[1], out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("import"))
        return importFiles(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == QLatin1String("export"))
        return exportProfile(args.mid(1), out, err);
    return usage(err);
}
