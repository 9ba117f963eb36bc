#pragma once

#include <QString>
#include <stdexcept>

// A failed database operation. The message is meant for the user.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message, bool alreadyReported = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_alreadyReported(alreadyReported)
    {
    }
    QString message() const { return m_message; }
    // True when the user has already been told (a refused value in a bound box).
    bool alreadyReported() const { return m_alreadyReported; }

private:
    QString m_message;
    bool m_alreadyReported = false;
};

// Runs a step that its procedure goes on past when it fails, as the procedure says where it
// calls this (a caption keeps its text, a list its rows, a source stays closed until its rows
// are asked for and the failure is told there). Returns whether the step succeeded.
template <typename Step>
bool passOver(Step&& step)
{
    try {
        step();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// A change that could not be made because another program still held the collection's write
// lock after the wait; nothing was changed.
class CollectionBusy : public DbError
{
public:
    explicit CollectionBusy(const QString& collection);
    // The collection's file, as the user knows it.
    QString collection() const { return m_collection; }

private:
    QString m_collection;
};

// A change asked of a collection opened for reading only; nothing was changed.
class CollectionReadOnly : public DbError
{
public:
    explicit CollectionReadOnly(const QString& collection);
    QString collection() const { return m_collection; }

private:
    QString m_collection;
};
