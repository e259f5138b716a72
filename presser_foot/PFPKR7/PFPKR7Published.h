// The last published values of parameters as the presser foot's objects read them: the
// effective value (TEMP layer down) of the parameter cache, as an integer or a float (a bool
// reads 0 or 1); none when the parameter was never published, has no value or no number.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"

#include <cstdint>
#include <optional>

namespace PFPKR7
{

// The parameter's effective number, or null.
inline const PARI::CVariant* numberOf(const PARI::CParameterPtr& parameter)
{
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return nullptr;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    return value != nullptr && (value->isBool() || value->isLong() || value->isFloat()) ? value
                                                                                        : nullptr;
}

inline std::optional<int32_t> valueOf(const PARI::CParameterPtr& parameter)
{
    const PARI::CVariant* value = numberOf(parameter);
    return value != nullptr ? std::optional<int32_t>(value->getLong()) : std::nullopt;
}

inline std::optional<int32_t> publishedLong(int id)
{
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    const PARI::CVariant* value = numberOf(parameter);
    return value != nullptr ? std::optional<int32_t>(value->getLong()) : std::nullopt;
}

inline std::optional<float> publishedFloat(int id)
{
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    const PARI::CVariant* value = numberOf(parameter);
    return value != nullptr ? std::optional<float>(value->getFloat()) : std::nullopt;
}

} // namespace PFPKR7
