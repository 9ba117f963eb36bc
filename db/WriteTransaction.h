#pragma once

#include <QSqlDatabase>

// Every change to a collection runs in one of these. It begins with BEGIN IMMEDIATE, which takes
// the write lock at once: a transaction that read first and wrote later could not wait for
// another writer and would fail at once, while this one waits up to Database::BusyTimeoutMs.
// Rolled back unless committed, so that a failure anywhere leaves the collection as it was.
//
// Throws CollectionReadOnly on a collection opened for reading, CollectionBusy when another
// program still holds the lock after the wait, DbError otherwise.
class WriteTransaction
{
public:
    explicit WriteTransaction(const QSqlDatabase& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
    qint64 m_counter = -1; // the file change counter at the beginning (FoldedNames::mark)
};
