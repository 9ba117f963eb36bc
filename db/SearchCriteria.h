#pragma once

#include <QString>
#include <optional>

// The criteria that narrow a ranking of the search window.
struct SearchCriteria
{
    struct Range
    {
        double low = 0;
        double high = 0;
    };
    std::optional<Range> thickness;   // Epaisseur strictly between low and high
    std::optional<double> liftAbove;  // Czmax greater than this
    std::optional<double> dragBelow;  // Cxmin smaller than this, as stored (10000 Cx)
};

namespace Statements {

// The criteria clauses appended to a ranking statement (select and FROM texts), in the order
// thickness, lift, drag, each opening with WHERE or AND as the text before it requires.
QString criteriaClauses(const QString& statement, const SearchCriteria& criteria);

} // namespace Statements
