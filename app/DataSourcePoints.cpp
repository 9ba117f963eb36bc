#include "DataSourcePoints.h"

#include "DataSource.h"
#include "ProfileStore.h"
#include "Statements.h"

#include <stdexcept>

bool DataSourcePoints::findProfile(const QString& name)
{
    const QString criterion = Statements::drawCriterion(name);
    const bool found = m_points.findFirst(criterion);
    m_characteristics.findFirst(criterion);
    m_name = name;
    m_at = 0;
    m_rows.clear();
    if (!found)
        return false;
    // The profile's rows through the name index, not the table's rows from its first one on: a
    // point added to a profile whose rows are not the last lies after other profiles' rows.
    m_rows = ProfileStore::points(m_points.database(), name);
    return !m_rows.isEmpty();
}

bool DataSourcePoints::atEnd() const
{
    return m_at >= m_rows.size();
}

QString DataSourcePoints::name() const
{
    return m_name;
}

double DataSourcePoints::x() const
{
    if (atEnd())
        throw std::out_of_range("no current point");
    return m_rows[m_at].x();
}

double DataSourcePoints::y() const
{
    if (atEnd())
        throw std::out_of_range("no current point");
    return m_rows[m_at].y();
}

void DataSourcePoints::next()
{
    ++m_at;
}
