#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// What profils-cli says of itself: the usage of every command (--help, and on the error output
// after a wrong command), the usage of one (help COMMAND, COMMAND --help) and its version.
namespace CommandHelp {

struct Command
{
    QString name;
    QString syntax;      // its usage lines, each begun with "       profils-cli"
    QString description; // its paragraph of the help, begun with "  NAME"
};

// Every command, in the order the help lists them.
const QList<Command>& commands();

// The whole help: every command's usage lines, then their paragraphs and the exit statuses.
QString usage();
// The help of one command; nullopt when there is no such command.
std::optional<QString> usageOf(const QString& command);

// "profils-cli (Profils) 1.0".
QString version();

// A wrong command line whose wrong word is known: "Option inconnue : --x" (or "Commande
// inconnue : x") on err. Returns 2, the status of a wrong command.
int unknownOption(QTextStream& err, const QString& option);
int unknownCommand(QTextStream& err, const QString& command);
// For a command that takes only the options known: names the first other option of args, if
// any. Returns 2.
int wrongArguments(QTextStream& err, const QStringList& args, const QStringList& known);

} // namespace CommandHelp
