#pragma once

#include "AirfoilFile.h"

#include <QPointF>
#include <QString>
#include <QVector>

// The points of a file of tests/data/selig as the program reads them: "rg15" for rg15.dat.
inline QVector<QPointF> seligData(const QString& name)
{
    return AirfoilFile::read(QStringLiteral(PROFILS_TEST_DATA "/selig/") + name + ".dat").points;
}
