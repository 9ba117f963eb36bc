#pragma once

#include "StarterCollection.h"

#include <QStringList>
#include <QTextStream>

// What profils-cli new says of the collection it wrote: its counts, the sections left out and
// why, one line each ("Laissé de côté : FILE : reason"), and the figures file.
void reportNewCollection(const StarterCollection::Written& written, const QString& dataFolder, QTextStream& out,
                         QTextStream& err);

// profils-cli remeasure [--collection DIR]: Epaisseur and Courbure of every profile recomputed
// from its points, in one transaction. Returns the exit status: 0 when done, 1 when the
// collection could not be changed, 2 for a wrong command.
int remeasureProfiles(QStringList args, QTextStream& out, QTextStream& err);

// The usage lines of the command.
QString remeasureUsage();
