// The mapping between millimetres and steps that a stepper handler's state report carries: the
// two range ends and the mapping origins, logical and device. Any component converts with it
// without knowing the handler's configuration.
//
// The conversions compute in single precision as the machine always did, so their results
// stay step for step what earlier releases produced:
//   mm to steps: d = mm - mmOrg, p = (maxSteps - minSteps) x d and r = p / (maxMm - minMm) are
//   floats (the range difference is a double); n is r rounded half away from zero; the result
//   n + stepOrg is not limited to the range.
//   steps to mm: f = steps - stepOrg, q = (maxMm - minMm) x f, r = q / (maxSteps - minSteps)
//   and mmOrg + r are floats.
// A mapping whose range ends are equal, or a value whose result is not finite or leaves 32 bits
// (a script may send either), converts to null.
#pragma once

#include "parameters/PARI/CNullableValue.h"

#include <cstdint>

namespace UHD
{

struct SStepMapping
{
    int32_t minSteps = 0;
    int32_t maxSteps = 0;
    float minMm = 0.0f;
    float maxMm = 0.0f;
    int32_t stepOrg = 0;
    float mmOrg = 0.0f;

    PARI::CNullableValue<int32_t> toSteps(float mm) const;
    PARI::CNullableValue<float> toMm(int32_t steps) const;
};

} // namespace UHD
