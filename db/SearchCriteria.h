#pragma once

#include <optional>

// The criteria that narrow a ranking of the search window (Statements::ranking).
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
    // A ranking by an aerodynamic characteristic leaves out the doubtful values of the ranked
    // field (those a polar gave beside an angle that did not converge or at its end).
    bool leaveOutDoubtful = false;
};
