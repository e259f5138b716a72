// The answer to one resolution request (ILengthMeasurementSystem::getResolution): micrometres
// per counter step. Called once, on the length measurement's thread.
#pragma once

#include <cstdint>

namespace LMSI
{

class ILengthMeasurementSystemResolutionCB
{
public:
    virtual ~ILengthMeasurementSystemResolutionCB() = default;
    virtual void onResolution(int32_t resolution) = 0;
};

} // namespace LMSI
