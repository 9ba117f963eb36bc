#pragma once

#include <QFile>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// A Selig file's points, read plainly for the tests that do without the collection's reader;
// name, when given, receives its first line.
inline QVector<QPointF> readSelig(const QString& path, QString* name = nullptr)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (name)
        *name = lines.first().trimmed();
    QVector<QPointF> points;
    for (const QString& line : lines.mid(1)) {
        const QStringList v = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (v.size() == 2)
            points.append({v[0].toDouble(), v[1].toDouble()});
    }
    return points;
}
