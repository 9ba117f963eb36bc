#pragma once

#include <QString>
#include <QStringList>

// Recovery of a damaged collection into a new one: every profile whose points and
// characteristics can still be read whole is written to a new collection; the others are listed
// as lost, with the reason. The damaged file is never opened, let alone written: everything is
// read from a copy of it in a temporary folder.
//
// The rows come from SQLite's own recovery when the system has it (the stock shell's .recover,
// which reads every page it can parse), otherwise from reading each table by ranges of rowids,
// passing over the ranges that fail. A profile is whole when its rows can be read through the
// name index of the damaged file (a destroyed page on the way fails the read), or when the whole
// table reads without error; only then are its points passed on.
namespace Recovery {

struct Report
{
    QString collection;  // the new collection's file
    QStringList kept;    // the profiles written, by name
    QStringList lost;    // "NAME : reason", one per profile left out
    bool sqliteRecover = false; // the rows came from the stock shell's .recover
    // Some rows could not be read at all: profiles of which nothing readable is left, not even
    // their name, may be gone without being listed.
    bool rowsUnread = false;
};

// Writes NEWDIR/Profils.mdb from what DAMAGED still holds. Throws DbError when no new collection
// can be written (one is already there, the folder cannot be made, DAMAGED cannot be read at
// all).
Report recover(const QString& damaged, const QString& newDir);

// The lines profils-cli and the window say once the new collection is written: the count kept
// and lost, and the rows that could not be read at all, if any.
QString summary(const Report& report);

} // namespace Recovery
