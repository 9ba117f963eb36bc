#pragma once

#include <QString>

// The collection a new user starts with: NACA sections computed from their published
// equations, and the reserved profile.
namespace StarterCollection {

// Writes a new Profils.mdb at path. Throws DbError when the file exists or cannot be written;
// leaves no file behind on failure.
void write(const QString& path);

} // namespace StarterCollection
