/*
 * Converts between millimetres and steps, using this report's mapping or, in the static methods,
 * that of the last delivered report.
 */
#include "actuators/NPXI/CMsgNPXStateChanged.h"

namespace NPXI
{

PARI::CNullableValue<int32_t> CMsgNPXStateChanged::toSteps(float mm) const
{
    return getMapping().toSteps(mm);
}

PARI::CNullableValue<float> CMsgNPXStateChanged::toMm(int32_t steps) const
{
    return getMapping().toMm(steps);
}

PARI::CNullableValue<int32_t> CMsgNPXStateChanged::convertMmToSteps(float mm)
{
    // Holds its own reference, so the report outlives the conversion even if a newer one replaces
    // it.
    MSGI::CMsgPtr<CMsgNPXStateChanged> last;
    getLastMessage(last);
    if (last.isNull())
        return {};
    return last->toSteps(mm);
}

PARI::CNullableValue<float> CMsgNPXStateChanged::convertStepsToMm(int32_t steps)
{
    MSGI::CMsgPtr<CMsgNPXStateChanged> last;
    getLastMessage(last);
    if (last.isNull())
        return {};
    return last->toMm(steps);
}

} // namespace NPXI
