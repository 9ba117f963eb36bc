#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// A table of descriptions kept with the collection under a name, as the wing panels
// (WingPanels.h) and the hot-wire machines (HotWireMachines.h) are:
//   TABLE (Nom, NomPlie, Description), one row per name, Description the JSON text as it is given.
// The table is made with the first description saved, so a collection made before it opens as it
// did and simply holds none. Names follow the rules of profile names (NameRules.h) and compare
// through their folded copy: "Aile", "AILE" and "aile" are one row.
struct DescriptionTable
{
    // What a step of a read that fails means: thrown as Database::next throws it, or the end of
    // the rows, as QSqlQuery::next has it.
    enum class FailedStep { Thrown, EndOfRows };

    const char* table;         // the table's name, also that of its index with "_NomPlie"
    const char* refusalPrefix; // what introduces a refused name: "Nom du panneau : "
    FailedStep failedStep;

    // True once a description was ever saved in the collection.
    bool exists(const QSqlDatabase& db) const;

    // The names, in the order of their folded names; none without the table.
    QStringList names(const QSqlDatabase& db) const;

    // The description as it was saved; nullopt when none bears the name.
    std::optional<QByteArray> description(const QSqlDatabase& db, const QString& name) const;

    // Saves the description under the name (trimmed), in place of the one that bore it, whatever
    // its capitals; the table is made first when the collection has none. Throws
    // ProfileStore::Refusal for a name the rules refuse, CollectionReadOnly on a collection opened
    // for reading, CollectionBusy or DbError otherwise; nothing is changed then.
    void save(QSqlDatabase db, const QString& name, const QByteArray& description) const;

    // Deletes the description; false when there was none of that name. Throws as save does.
    bool remove(QSqlDatabase db, const QString& name) const;
};
