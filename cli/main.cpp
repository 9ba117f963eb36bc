// profils-cli: the companion command line of Profils.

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
           "  new DIR   writes a starter collection DIR/Profils.mdb (refused when one exists)\n";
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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("new"))
        return newCollection(args[1], out, err);
    return usage(err);
}
