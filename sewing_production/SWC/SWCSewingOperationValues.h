// Reading the values of parameters and control links for the sewing-function and
// length-control operations: a missing value or one of another type reads as nothing, so that
// the caller decides what nothing means.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <cstdint>

namespace SWC::sewingops
{

// The effective value; null without one.
inline const PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
{
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return nullptr;
    return parameter->getValue(PARI::TEMP, true);
}

inline int32_t asLong(const PARI::CVariant* value)
{
    if (value->isLong())
        return value->getLong();
    return static_cast<int32_t>(value->getDouble());
}

inline bool readBool(const PARI::CParameterPtr& parameter, bool& out)
{
    const PARI::CVariant* value = valueOf(parameter);
    if (value == nullptr || !value->isBool())
        return false;
    out = value->getBool();
    return true;
}

inline bool readLong(const PARI::CParameterPtr& parameter, int32_t& out)
{
    const PARI::CVariant* value = valueOf(parameter);
    if (value == nullptr || !value->isNumeric())
        return false;
    out = asLong(value);
    return true;
}

inline bool readFloat(const PARI::CParameterPtr& parameter, float& out)
{
    const PARI::CVariant* value = valueOf(parameter);
    if (value == nullptr || !value->isNumeric())
        return false;
    out = static_cast<float>(value->getDouble());
    return true;
}

// The processor's control link of the id; an answer of another id is a broken invariant.
inline PARI::CParameterPtr controlLink(int id)
{
    PARI::CParameterPtr link = getUspProcessor()->getControlLinkParameter(id);
    if (!link.isNull())
        TCSI_ASSERT(link->getId() == id);
    return link;
}

} // namespace SWC::sewingops
