#pragma once

#include <QString>

#include <stdexcept>

namespace Ribs {

// A panel description the rib set refuses. The message is meant for the user: a French sentence
// that names the field and what it should be. field() is the field's key in the panel's JSON file
// ("rootChord", "notches"...), so that a window can point at its control; empty when the file
// itself cannot be read.
class RibError : public std::invalid_argument
{
public:
    RibError(const QString& field, const QString& message)
        : std::invalid_argument(message.toStdString()), m_field(field), m_message(message)
    {
    }
    QString field() const { return m_field; }
    QString message() const { return m_message; }

private:
    QString m_field;
    QString m_message;
};

} // namespace Ribs
