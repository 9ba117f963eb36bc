#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A copy of the collection kept beside it once a day: before the first change the program makes
// to a collection on a day, SQLite's own online copy (VACUUM INTO) writes a consistent
// "Profils.mdb.copie-AAAA-MM-JJ" next to it, and only the last Kept copies stay. A collection
// opened for reading is never copied, nor one being built by profils-cli new. The setting
// "collection/copieDuJour" (QSettings of Corvane/Profils, ~/.config/Corvane/Profils.conf) set to
// false turns the copies off.
namespace DailyCopy {

inline constexpr int Kept = 7;

// The copy of a collection for a day, beside it.
QString pathFor(const QString& collection, const QDate& day);
// The copies of a collection beside it, oldest first.
QStringList copiesOf(const QString& collection);

// Called by every change before it takes the write lock: writes the day's copy when there is
// none yet and the copies are on. A copy that cannot be written does not stop the change (the
// reason goes to the program's log).
void beforeChange(const QSqlDatabase& db, const QDate& day = QDate::currentDate());
// Writes the day's copy now (replacing none), then removes the copies beyond the last Kept.
// Throws DbError when the copy cannot be written. Returns the copy's path.
QString write(const QSqlDatabase& db, const QDate& day);

// The setting.
bool enabled();
void setEnabled(bool on);

// A collection being built under a temporary name is never copied.
void exempt(const QString& path);

} // namespace DailyCopy
