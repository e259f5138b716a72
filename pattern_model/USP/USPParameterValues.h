// Reading numbers from links' parameters and setting their limits, for the package's own sources
// only. An empty link, a missing parameter and an empty value all read as "no value", so callers
// end quietly.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/IOperand.h"
#include "serialisation/BTI/TextUtilities.h"

namespace USP
{

namespace values
{

// The link's parameter, empty for an empty link.
inline PARI::CParameterHandle linkParameter(const IOperandPtr& link)
{
    return link.isNull() ? PARI::CParameterHandle() : link->getParameter();
}

// The value held in the layer (or below it when inherit); null when there is none or it is
// empty.
inline const PARI::CVariant* heldValue(const PARI::CParameterHandle& parameter, int layer,
                                       bool inherit)
{
    const PARI::CVariant* value =
        parameter.isNull() ? nullptr : parameter->getValue(layer, inherit);
    return value != nullptr && !value->isEmpty() ? value : nullptr;
}

// The value held in the layer (or below it when inherit) as a number; false without one.
inline bool layerNumber(const PARI::CParameterHandle& parameter, int layer, bool inherit,
                        double& value)
{
    const PARI::CVariant* held = heldValue(parameter, layer, inherit);
    if (held == nullptr)
    {
        return false;
    }
    value = held->getDouble();
    return true;
}

// The effective value (TEMP, else USER, else DEFAULT) as a number; false without one.
inline bool effectiveNumber(const PARI::CParameterHandle& parameter, double& value)
{
    return layerNumber(parameter, PARI::TEMP, true, value);
}

// The value as a number, the fallback when there is none or it is empty.
inline double numberOr(const PARI::CVariant* value, double fallback)
{
    return value != nullptr && !value->isEmpty() ? value->getDouble() : fallback;
}

// Both dynamic limits, as values of the parameter's own type.
inline void setDynamicLimits(PARI::CParameter& parameter, double min, double max)
{
    parameter.setDynamicMin(new PARI::CVariant(static_cast<float>(min), parameter.getType()));
    parameter.setDynamicMax(new PARI::CVariant(static_cast<float>(max), parameter.getType()));
}

// Scale factors and their limits are kept to thousandths.
constexpr double kScaleStep = 0.001;

inline double roundedScale(double value)
{
    BTI::roundToStep(value, kScaleStep);
    return value;
}

} // namespace values

} // namespace USP
