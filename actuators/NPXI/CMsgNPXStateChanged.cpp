#include "actuators/NPXI/CMsgNPXStateChanged.h"

#include <cmath>

namespace NPXI
{

namespace
{
bool fitsLong(double value)
{
    return value > static_cast<double>(INT32_MIN) - 1.0 &&
           value < static_cast<double>(INT32_MAX) + 1.0;
}
} // namespace

PARI::CNullableValue<int32_t> CMsgNPXStateChanged::toSteps(float mm) const
{
    const double spanMm = static_cast<double>(m_maxMm) - static_cast<double>(m_minMm);
    if (spanMm == 0.0 || !std::isfinite(spanMm))
        return {};
    const float d = mm - m_mappingMmOrg;
    const float p =
        static_cast<float>(static_cast<int64_t>(m_maxSteps) - static_cast<int64_t>(m_minSteps)) * d;
    const auto r = static_cast<float>(static_cast<double>(p) / spanMm);
    if (!std::isfinite(r))
        return {};
    const double rounded = r >= 0.0f ? static_cast<double>(r) + 0.5 : static_cast<double>(r) - 0.5;
    if (!fitsLong(rounded))
        return {};
    const int64_t steps = static_cast<int64_t>(static_cast<int32_t>(rounded)) + m_mappingStepOrg;
    if (steps < INT32_MIN || steps > INT32_MAX)
        return {};
    return PARI::CNullableValue<int32_t>(static_cast<int32_t>(steps));
}

PARI::CNullableValue<float> CMsgNPXStateChanged::toMm(int32_t steps) const
{
    const int64_t spanSteps = static_cast<int64_t>(m_maxSteps) - static_cast<int64_t>(m_minSteps);
    if (spanSteps == 0)
        return {};
    const auto f = static_cast<float>(static_cast<int64_t>(steps) - m_mappingStepOrg);
    const auto q = static_cast<float>(
        (static_cast<double>(m_maxMm) - static_cast<double>(m_minMm)) * static_cast<double>(f));
    const float r = q / static_cast<float>(spanSteps);
    const float mm = m_mappingMmOrg + r;
    if (!std::isfinite(mm))
        return {};
    return PARI::CNullableValue<float>(mm);
}

PARI::CNullableValue<int32_t> CMsgNPXStateChanged::convertMmToSteps(float mm)
{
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
