// A client of the length measurement: told the counter movement since the previous report at
// every stitch while it is registered (ILengthMeasurementSystem::registerCB). Called on the
// length measurement's thread; implementations hand the value on to their own thread.
#pragma once

#include <cstdint>

namespace LMSI
{

class ILengthMeasurementSystemCB
{
public:
    virtual ~ILengthMeasurementSystemCB() = default;
    // Counts moved since the previous report (negative: backwards); 0 is reported too.
    virtual void onValueChanged(int32_t value) = 0;
};

} // namespace LMSI
