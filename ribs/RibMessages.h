// How the rib set words what it refuses: lengths, shares and measures as the messages write them,
// and the throw. Inside the library only, shared by RibSet.cpp and RibMaker.cpp.
#pragma once

#include "Decimal.h"
#include "RibError.h"

#include <QString>

#include <cmath>

namespace Ribs::detail {

inline QString mm(double value)
{
    return Decimal::brief(value) + " mm";
}

inline QString percent(double fraction)
{
    return Decimal::brief(fraction * 100) + " %";
}

// What the program measured or worked out, to a tenth: more would be noise to the builder.
inline QString tenth(double value)
{
    return Decimal::brief(std::round(value * 10) / 10);
}

[[noreturn]] inline void refuse(const QString& field, const QString& message)
{
    throw RibError(field, message);
}

} // namespace Ribs::detail
