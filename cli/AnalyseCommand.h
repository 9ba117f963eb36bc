#pragma once

#include <QStringList>
#include <QTextStream>

// profils-cli analyse [--collection DIR] [--re N] [--ncrit N] [--alpha FROM TO STEP] [--jobs N]
//                     [--time-limit S] [--replace] (--all | --missing | NAME...)
// Computes the profiles' polars with XFoil and stores them with their characteristics (--missing:
// those of all whose computed characteristics are empty, so that a run cut short is resumed). Returns
// the exit status: 0 when every profile was computed, 1 when one failed, 2 for a wrong command.
int analyseProfiles(const QStringList& args, QTextStream& out, QTextStream& err);

// The usage lines of the command.
QString analyseUsage();
