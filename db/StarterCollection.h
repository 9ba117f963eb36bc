#pragma once

#include "ProfileStore.h"
#include "ShippedSections.h"

#include <QList>
#include <QString>

// The collection a new user starts with: NACA sections computed from their published
// equations, the reserved profile, and the sections that ship with the program.
namespace StarterCollection {

// The NACA sections and the reserved profile, measured; the first is the profile shown at start.
QList<ProfileStore::NewProfile> generated();

struct Written
{
    int generated = 0; // NACA sections and the reserved profile
    int shipped = 0;   // sections of the data folder
    QList<ShippedSections::LeftOut> leftOut;
    QString figuresFile;        // the figures file of the data folder, when there is one...
    bool figuresLoaded = false; // ...and whether a loader stored its figures
};

// Writes a new Profils.mdb at path, whole or not at all (Schema::buildFile), in one transaction:
// the generated profiles, then the sections of dataFolder (ShippedSections::read; none when
// dataFolder is empty), then the figures of its figures file when there is one and loadFigures
// is given. Throws DbError when the file exists or cannot be written.
Written write(const QString& path, const QString& dataFolder = {},
              const ShippedSections::FiguresLoader& loadFigures = {});

} // namespace StarterCollection
