#pragma once

#include "DbError.h"

#include <QString>
#include <QStringList>

struct sqlite3;

// What opening a collection checks, and what the program says about a collection: one French
// message per case, naming the file.
namespace CollectionCheck {

enum class Problem {
    NotFound,      // no file at that path
    Folder,        // a folder bears the collection's name
    EmptyFile,     // a file of no bytes
    NotADatabase,  // not an SQLite file
    Damaged,       // an SQLite file that cannot be read
    Unreadable,    // the system refuses to let the program read it
    MissingTable,  // PROFILES or TYPE_PROFILS is not there
    NotATable,     // ...or is a view
    MissingColumn, // a column of the two tables is not there
    ColumnOrder,   // the columns are there, not in their order
    Locked,        // another program held it through the whole wait
};

// A collection that cannot be opened; nothing was created or changed.
class CollectionError : public DbError
{
public:
    CollectionError(Problem problem, const QString& message) : DbError(message), m_problem(problem) {}
    Problem problem() const { return m_problem; }

private:
    Problem m_problem;
};

// Before any connection: the path names a file with something in it. Throws CollectionError.
void checkFile(const QString& path);
// On a fresh connection: the file is an SQLite file, it can be read, and it has the two tables
// with their columns in order. Throws CollectionError.
void checkSchema(sqlite3* handle, const QString& path);
// The problem an SQLite result code stands for, when a connection to the file fails.
CollectionError failure(int sqliteCode, const QString& path);

// What the program says of a collection it opened.
QString readOnlyNotice(const QString& path);
// Why the commands that change the collection are disabled.
QString readOnlyReason();
QString ignoredNotice(const QString& path, const QStringList& objects);
// Printing, searching and editing with no profile in the collection.
QString noProfile();

} // namespace CollectionCheck
