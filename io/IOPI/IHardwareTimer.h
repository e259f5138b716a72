// A hardware timer of the controller boards. No point of this system implements it.
#pragma once

#include "io/IOPI/INumericIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IInterruptCB;

class IHardwareTimer : public INumericIOPoint
{
public:
    static IHardwareTimer* castFrom(IIOPoint* point);

    virtual bool start(uint32_t periodUs) = 0;
    virtual bool stop() = 0;
    virtual bool setInterruptCB(IInterruptCB* callback) = 0;
    virtual bool getCount(uint32_t& count) = 0;
    virtual bool setCount(uint32_t count) = 0;
};

} // namespace IOPI
