#pragma once

#include "ProfileDrawing.h"

#include <QPointF>
#include <QVector>

class DataSource;

// The drawing's view of the main window's sources: finding a profile moves Data_Profils to its
// first point and Data_TypeProfil to its characteristics; the points walked are the profile's
// own rows in cpteur order, read in the same indexed range, by a statement the source keeps.
class DataSourcePoints : public ProfilePoints
{
public:
    DataSourcePoints(DataSource& points, DataSource& characteristics)
        : m_points(points), m_characteristics(characteristics)
    {
    }

    bool findProfile(const QString& name) override;
    bool atEnd() const override;
    // The name of the points walked, folded (Database::foldName): the drawing compares names
    // folded, and a folded name folds to itself without a copy.
    QString name() const override;
    double x() const override;
    double y() const override;
    void next() override;

private:
    DataSource& m_points;
    DataSource& m_characteristics;
    QString m_name; // the profile's name folded: what the drawing compares each point's name with
    bool m_looked = false;
    QVector<QPointF> m_rows;
    int m_at = 0;
};
