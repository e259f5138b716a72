// An analog input. The filter count tells how many raw readings the point may combine into one
// value (the input pollers pass 1 to 10, the script commands 1 or 3).
#pragma once

#include "io/IOPI/INumericIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IAnalogInput : public INumericIOPoint
{
public:
    static IAnalogInput* castFrom(IIOPoint* point);

    virtual bool read(int& value, uint16_t filterCount) = 0;
};

} // namespace IOPI
