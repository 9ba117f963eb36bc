#pragma once

#include "Polar.h"
#include "XfoilConditions.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

class QTemporaryDir;

// What the program writes for XFoil and how it reads XFoil's answers: the profile file, the
// commands of a new XFoil, the prompt and the words that end an angle, the polar files.
namespace XfoilExchange {

// The profile's file in the run's own folder: XFoil's commands name files without a path, short
// and free of the blanks a temporary folder's path could hold.
inline constexpr char ProfileFile[] = "profil.dat";

// How XFoil says what became of an angle.
inline constexpr char AddedText[] = "Point added to stored polar";
inline constexpr char FailedText[] = "VISCAL:  Convergence failed";

// A number as XFoil's commands take it.
QString number(double v);
// Coordinates already running from 0 to 1 as they are; others with their leading edge moved to
// the origin and their chord scaled to 1.
QVector<QPointF> unitChord(const QVector<QPointF>& loop);
// The Selig file XFoil loads: a name line it takes for a name, then the points.
QByteArray seligText(const QString& name, const QVector<QPointF>& points);
// What a new XFoil is told before its first angle, ending with its polar file.
QByteArray setupCommands(const XfoilConditions& c, const QString& polarFile);
// Whether XFoil's prompt in OPER stands in output past from.
bool hasPrompt(const QByteArray& output, qsizetype from = 0);
// The two directions of the sequence: up from the angle nearest 0, then down from the one below.
QList<QList<double>> sweep(const XfoilConditions& c);

struct PolarFiles
{
    QList<PolarPoint> points; // every file's rows, in the files' order
    QList<double> overflows;  // angles of rows with a value printed as asterisks, left out
    QString version;
    bool anyFile = false;
    QString error; // French, when a file is not XFoil's or not for the conditions
};
// The polar files of the runs, in the order given, from dir.
PolarFiles readPolarFiles(const QTemporaryDir& dir, const QStringList& files, const XfoilConditions& c);

} // namespace XfoilExchange
