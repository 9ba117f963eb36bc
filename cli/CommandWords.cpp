/*
 * Reads the words shared by the commands that work on the collection and on files, and gives those
 * commands the collection file, a file's bytes and a panel's sections. CommandWords::read walks
 * args once. It offers each word first to the page options, then checks it against --collection,
 * then offers it to the command's own reader. Any word left over that begins with "--" is refused,
 * and every other word is kept as a file.
 */
#include "CommandWords.h"

#include "CommandHelp.h"
#include "PageOptions.h"
#include "ProfileStore.h"
#include "Schema.h"

#include <QFile>

int CommandWords::read(const QStringList& args, QTextStream& err, PageOptions* page, const OwnOptions& own)
{
    // Each reader that takes a value moves i onto it, so the loop's ++i steps past both. For
    // example, {"--collection", "d", "a.json"} sets dir to d and files to {a.json}.
    for (int i = 0; i < args.size(); ++i) {
        if (page) {
            switch (page->read(args, i, err)) {
            case PageOptions::Read::Taken:
                continue;
            case PageOptions::Read::Refused:
                return 1;
            case PageOptions::Read::MissingValue:
                return 2;
            case PageOptions::Read::NotOurs:
                break;
            }
        }
        const QString& a = args[i];
        if (a == QLatin1String("--collection")) {
            // A --collection with no word after it ends with 2 and nothing is said on err, so the
            // caller prints the usage.
            if (i + 1 >= args.size())
                return 2;
            dir = args[++i];
            continue;
        }
        switch (own ? own(args, i) : Own::NotOurs) {
        case Own::Taken:
            continue;
        case Own::MissingValue:
            return 2;
        case Own::NotOurs:
            break;
        }
        // Only words begun with "--" are refused here, so "-" or "-x" is kept as a file.
        if (a.startsWith(QLatin1String("--")))
            return CommandHelp::unknownOption(err, a);
        files.append(a);
    }
    return 0;
}

QString CommandWords::collection() const
{
    return QDir(dir).filePath(QLatin1String(Schema::FileName));
}

std::optional<QString> collectionOnly(const QStringList& args, QTextStream& err)
{
    CommandWords words;
    // Only the exact pair is taken. A lone --collection, or one followed by more words, goes to
    // wrongArguments.
    if (args.size() == 2 && args[0] == QLatin1String("--collection")) {
        words.dir = args[1];
    } else if (!args.isEmpty()) {
        CommandHelp::wrongArguments(err, args, {QStringLiteral("--collection")});
        return std::nullopt;
    }
    return words.collection();
}

std::optional<QByteArray> readCommandFile(const QString& path, QTextStream& err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "Impossible de lire le fichier " << QDir::toNativeSeparators(path) << " : "
            << file.errorString() << "\n";
        return std::nullopt;
    }
    return file.readAll();
}

Ribs::PanelSections panelSections(const QSqlDatabase& db, const Ribs::WingPanel& panel)
{
    // A name the collection does not hold gives an empty vector, so no points are read for a
    // missing profile.
    const auto pointsOf = [&](const QString& name) {
        return ProfileStore::exists(db, name) ? ProfileStore::points(db, name) : QVector<QPointF>();
    };
    return Ribs::PanelSections{pointsOf(panel.rootProfile), pointsOf(panel.tipProfile)};
}
