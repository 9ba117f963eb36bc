#pragma once

#include "RibSet.h"

#include <QByteArray>
#include <QDir>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

struct PageOptions;

// The words of a command that reads the collection and files: "--collection DIR", the page
// options when it takes them, its own options, and the other words, its files in their order.
struct CommandWords
{
    QString dir = QDir::currentPath(); // the collection's folder
    QStringList files;

    // What a command's own option reader made of args[i].
    enum class Own { NotOurs, Taken, MissingValue };
    // Takes args[i] when it is one of the command's own options, with its value (i then stands
    // on the value).
    using OwnOptions = std::function<Own(const QStringList& args, int& i)>;

    // Reads args. Returns 0 when every word was read; 1 after a page option's value refused, 2
    // for a wrong command line (an option without its value, or one the command does not know),
    // what was wrong said on err.
    int read(const QStringList& args, QTextStream& err, PageOptions* page = nullptr,
             const OwnOptions& own = {});

    // The collection file of dir.
    QString collection() const;
};

// For a command that takes "--collection DIR" or nothing: the collection file of DIR, or of the
// working folder; nullopt for other words, which are said on err (the command then ends with
// status 2).
std::optional<QString> collectionOnly(const QStringList& args, QTextStream& err);

// The file's bytes; nullopt when it cannot be read, which is said on err.
std::optional<QByteArray> readCommandFile(const QString& path, QTextStream& err);

// The panel's root and tip sections as the collection holds them. A profile the collection does
// not hold is an empty loop, which the rib set and the cut refuse naming the field.
Ribs::PanelSections panelSections(const QSqlDatabase& db, const Ribs::WingPanel& panel);
