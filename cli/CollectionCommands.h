#pragma once

#include "StarterCollection.h"

#include <QStringList>
#include <QTextStream>

// What profils-cli new says of the collection it wrote: its counts, the sections left out and
// why, one line each ("Laissé de côté : FILE : reason"), and the figures file.
void reportNewCollection(const StarterCollection::Written& written, const QString& dataFolder, QTextStream& out,
                         QTextStream& err);

// The loader of the shipped sections' polars that new collections get (ShippedFigures::load).
ShippedSections::FiguresLoader shippedFiguresLoader();

// profils-cli figures [--collection DIR] [--re N] [--ncrit N] FILE: the collection's polars of
// those conditions (Re 200000, Ncrit 9 unless told), for every profile with points, written as
// the shipped figures file; profiles without such a polar are listed in it as without one.
// Returns the exit status: 0 when written, 1 when not, 2 for a wrong command.
int writeFigures(QStringList args, QTextStream& out, QTextStream& err);
QString figuresUsage();

// profils-cli remeasure [--collection DIR]: Epaisseur and Courbure of every profile recomputed
// from its points, in one transaction. Returns the exit status: 0 when done, 1 when the
// collection could not be changed, 2 for a wrong command.
int remeasureProfiles(QStringList args, QTextStream& out, QTextStream& err);

// The usage lines of the command.
QString remeasureUsage();
