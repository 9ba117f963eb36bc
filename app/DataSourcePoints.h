#pragma once

#include "ProfileDrawing.h"

#include <QPointF>
#include <QVector>

class DataSource;

// The drawing's view of the main window's sources: finding a profile moves Data_Profils to its
// first point and Data_TypeProfil to its characteristics; the points walked are the profile's
// own rows in cpteur order.
class DataSourcePoints : public ProfilePoints
{
public:
    DataSourcePoints(DataSource& points, DataSource& characteristics)
        : m_points(points), m_characteristics(characteristics)
    {
    }

    bool findProfile(const QString& name) override;
    bool atEnd() const override;
    QString name() const override;
    double x() const override;
    double y() const override;
    void next() override;

private:
    DataSource& m_points;
    DataSource& m_characteristics;
    QString m_name;
    QVector<QPointF> m_rows;
    int m_at = 0;
};
