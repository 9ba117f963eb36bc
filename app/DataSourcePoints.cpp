#include "DataSourcePoints.h"

#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "Statements.h"

#include <cmath>
#include <stdexcept>

bool DataSourcePoints::findProfile(const QString& name)
{
    // The drawing finds its profile again to mark the first point: the same profile is not
    // looked up twice.
    const QString folded = Database::foldName(name.trimmed());
    if (m_looked && folded == m_name) {
        m_at = 0;
        return !m_rows.isEmpty();
    }
    const Criterion criterion = Statements::drawCriterion(name);
    m_name = folded;
    m_looked = true;
    m_at = 0;
    m_rows.clear();
    // The profile's own rows through the name index, read in the statement that moves
    // Data_Profils to the first of them, not the table's rows from its first one on: a point
    // added to a profile whose rows are not the last lies after other profiles' rows.
    const bool found = m_points.findEvery(criterion, {QStringLiteral("X"), QStringLiteral("Y")},
                                          [this](const QVector<double>& xy) {
                                              // A point whose value is not a number is left
                                              // out: the rest of the outline is drawn.
                                              if (std::isfinite(xy[0]) && std::isfinite(xy[1]))
                                                  m_rows.append({xy[0], xy[1]});
                                          });
    m_characteristics.findFirst(criterion);
    return found && !m_rows.isEmpty();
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
