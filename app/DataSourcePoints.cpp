#include "DataSourcePoints.h"

#include "DataSource.h"
#include "Statements.h"

bool DataSourcePoints::findProfile(const QString& name)
{
    const QString criterion = Statements::drawCriterion(name);
    const bool found = m_points.findFirst(criterion);
    m_characteristics.findFirst(criterion);
    return found;
}

bool DataSourcePoints::atEnd() const
{
    return m_points.eof();
}

QString DataSourcePoints::name() const
{
    return m_points.field(0).toString();
}

double DataSourcePoints::x() const
{
    return m_points.field(1).toDouble();
}

double DataSourcePoints::y() const
{
    return m_points.field(2).toDouble();
}

void DataSourcePoints::next()
{
    m_points.moveNext();
}
