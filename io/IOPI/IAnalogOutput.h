// An analog output.
#pragma once

#include "io/IOPI/INumericIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IAnalogOutput : public INumericIOPoint
{
public:
    // The result points into the same object, so the cast transfers no ownership.
    static IAnalogOutput* castFrom(IIOPoint* point);

    virtual bool write(uint32_t value) = 0;
};

} // namespace IOPI
