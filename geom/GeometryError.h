#pragma once

#include <QString>

#include <stdexcept>

namespace Geom {

// A value a section operation refuses. The message is meant for the user: a French sentence that
// names the value and what it should be.
class GeometryError : public std::invalid_argument
{
public:
    explicit GeometryError(const QString& message)
        : std::invalid_argument(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace Geom
