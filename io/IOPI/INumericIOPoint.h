// A point with a configured range of 32-bit values (inputs, outputs, steppers, UARTs).
#pragma once

#include "io/IOPI/IIOPoint.h"

#include <cstdint>

namespace IOPI
{

class INumericIOPoint : public IIOPoint
{
public:
    virtual uint32_t getRangeMax() = 0;
    virtual uint32_t getRangeMin() = 0;
};

} // namespace IOPI
