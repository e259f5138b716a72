/*
 * Converts between millimetres and steps by linear scaling around the two origins, working in
 * float where the results depend on it and in double or 64 bits for differences and range checks.
 * Both directions answer null instead of dividing by zero or overflowing.
 */
#include "io/UHD/SStepMapping.h"

#include <cmath>

namespace UHD
{

namespace
{
bool fitsLong(double value)
{
    return value > static_cast<double>(INT32_MIN) - 1.0 &&
           value < static_cast<double>(INT32_MAX) + 1.0;
}
} // namespace

PARI::CNullableValue<int32_t> SStepMapping::toSteps(float mm) const
{
    const double spanMm = static_cast<double>(maxMm) - static_cast<double>(minMm);
    if (spanMm == 0.0 || !std::isfinite(spanMm))
        return {};
    const float d = mm - mmOrg;
    const float p =
        static_cast<float>(static_cast<int64_t>(maxSteps) - static_cast<int64_t>(minSteps)) * d;
    const auto r = static_cast<float>(static_cast<double>(p) / spanMm);
    if (!std::isfinite(r))
        return {};
    const double rounded = r >= 0.0f ? static_cast<double>(r) + 0.5 : static_cast<double>(r) - 0.5;
    if (!fitsLong(rounded))
        return {};
    // Added in 64 bits, so a large origin cannot overflow before the check.
    const int64_t steps = static_cast<int64_t>(static_cast<int32_t>(rounded)) + stepOrg;
    if (steps < INT32_MIN || steps > INT32_MAX)
        return {};
    return PARI::CNullableValue<int32_t>(static_cast<int32_t>(steps));
}

PARI::CNullableValue<float> SStepMapping::toMm(int32_t steps) const
{
    const int64_t spanSteps = static_cast<int64_t>(maxSteps) - static_cast<int64_t>(minSteps);
    if (spanSteps == 0)
        return {};
    const auto f = static_cast<float>(static_cast<int64_t>(steps) - stepOrg);
    const auto q = static_cast<float>((static_cast<double>(maxMm) - static_cast<double>(minMm)) *
                                      static_cast<double>(f));
    const float r = q / static_cast<float>(spanSteps);
    const float mm = mmOrg + r;
    if (!std::isfinite(mm))
        return {};
    return PARI::CNullableValue<float>(mm);
}

} // namespace UHD
