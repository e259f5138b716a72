// The answer to one value request (ILengthMeasurementSystem::getValue): the raw counter value
// with the counter's range. Called once, on the length measurement's thread.
#pragma once

#include <cstdint>

namespace LMSI
{

class ILengthMeasurementSystemValueCB
{
public:
    virtual ~ILengthMeasurementSystemValueCB() = default;
    virtual void onMeasuredValue(int32_t value, int32_t rangeMin, int32_t rangeMax) = 0;
};

} // namespace LMSI
