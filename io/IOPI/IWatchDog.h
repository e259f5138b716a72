// A hardware watchdog. No point of this system implements it.
#pragma once

#include "io/IOPI/IIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IWatchDog : public IIOPoint
{
public:
    static IWatchDog* castFrom(IIOPoint* point);

    virtual bool enable(uint32_t timeoutMs) = 0;
    virtual bool disable() = 0;
    virtual bool trigger() = 0;
};

} // namespace IOPI
