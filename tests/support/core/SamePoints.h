#pragma once

#include <QPointF>
#include <QVector>

// The same numbers, not merely close ones: QPointF and QCOMPARE on doubles allow a relative
// 1e-12, and a file written and read back must give the very same doubles.
inline bool samePoints(const QVector<QPointF>& a, const QVector<QPointF>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (a[k].x() != b[k].x() || a[k].y() != b[k].y())
            return false;
    }
    return true;
}
