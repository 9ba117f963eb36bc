#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The hot-wire machines the builder described, kept with the collection as the wing panels are:
//   MACHINES (Nom, NomPlie, Description), one row per machine, Description the machine's JSON text
//   (foam/MachineJson.h reads and writes it; this layer keeps it as it is given).
// The table is made with the first machine saved; names follow the rules of profile names and
// compare through their folded copy.
namespace HotWireMachines {

inline constexpr auto Table = "MACHINES";

// The machines' names, in the order of their folded names; none without the table.
QStringList names(const QSqlDatabase& db);

// The machine's description as it was saved; nullopt when no machine bears the name.
std::optional<QByteArray> description(const QSqlDatabase& db, const QString& name);

// Saves the description under the name (trimmed), in place of the machine that bore it, whatever
// its capitals; the table is made first. Throws ProfileStore::Refusal for a name the rules
// refuse, CollectionReadOnly, CollectionBusy or DbError otherwise; nothing is changed then.
void save(QSqlDatabase db, const QString& name, const QByteArray& description);

// Deletes the machine; false when there was none of that name. Throws as save does.
bool remove(QSqlDatabase db, const QString& name);

} // namespace HotWireMachines
