// Small readings of parameter variants that the parameter adapter's rules and texts share.
// Window thread (they read the last published parameters, which any thread may).
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace UICI::ParamRules
{

inline bool isDefined(const PARI::CVariant* value)
{
    return value != nullptr && !value->isEmpty();
}

// Bool, long or float.
inline bool isNumeric(const PARI::CVariant* value)
{
    return value != nullptr && (value->isBool() || value->isLong() || value->isFloat());
}

// Toward zero, saturated to the 32-bit range; NaN gives 0.
inline int32_t truncate(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The last published parameter of the id has a numeric value; it goes to result.
inline bool publishedBool(int id, bool& result)
{
    const PARI::CParameterPtr last = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (last.isNull())
        return false;
    const PARI::CVariant* value = last->getValue(PARI::TEMP, true);
    if (!isDefined(value) || !isNumeric(value))
        return false;
    result = value->getBool();
    return true;
}

// The last published parameter of the id has a value and it reads false.
inline bool publishedFalse(int id)
{
    bool value = true;
    return publishedBool(id, value) && !value;
}

// A thread tension on the grid of 0.025: ((trunc(v * 1000) + 12) div 25) * 25.
inline int64_t tensionStep(float value)
{
    return ((static_cast<int64_t>(truncate(value * 1000.0f)) + 12) / 25) * 25;
}

} // namespace UICI::ParamRules
