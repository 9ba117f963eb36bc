#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The wing panels the builder described, kept with the collection in a table of their own:
//   PANNEAUX (Nom, NomPlie, Description), one row per panel, Description the panel's JSON text
//   (ribs/WingPanelJson.h reads and writes it; this layer keeps it as it is given).
// The table is made with the first panel saved, so a collection made before it opens as it did
// and simply holds no panel. Names follow the rules of profile names (NameRules.h) and compare
// the same way, through their folded copy: "Aile", "AILE" and "aile" are one panel.
namespace WingPanels {

inline constexpr auto Table = "PANNEAUX";

// True once a panel was ever saved in the collection.
bool hasTable(const QSqlDatabase& db);

// The panels' names, in the order of their folded names; none without the table.
QStringList names(const QSqlDatabase& db);

// The panel's description as it was saved; nullopt when no panel bears the name.
std::optional<QByteArray> description(const QSqlDatabase& db, const QString& name);

// Saves the description under the name (trimmed), in place of the panel that bore it, whatever
// its capitals; the table is made first when the collection has none. Throws
// ProfileStore::Refusal for a name the rules refuse, CollectionReadOnly on a collection opened
// for reading, CollectionBusy or DbError otherwise; nothing is changed then.
void save(QSqlDatabase db, const QString& name, const QByteArray& description);

// Deletes the panel; false when there was none of that name. Throws as save does.
bool remove(QSqlDatabase db, const QString& name);

} // namespace WingPanels
