#pragma once

#include "ProfileDrawing.h"

class DataSource;

// The drawing's view of the main window's sources: the points come from Data_Profils, and
// finding a profile also moves Data_TypeProfil to its characteristics.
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
};
