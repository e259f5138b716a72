// A digital output.
#pragma once

#include "io/IOPI/INumericIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IDigitalOutput : public INumericIOPoint
{
public:
    // The point itself when it is a digital output; null for another kind or a null point.
    static IDigitalOutput* castFrom(IIOPoint* point);

    virtual bool write(uint32_t value) = 0;
};

} // namespace IOPI
