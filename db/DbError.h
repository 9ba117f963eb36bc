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
