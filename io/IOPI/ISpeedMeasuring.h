// A speed sensor. A point may hand out another object in its place: castFrom returns the
// point's getDelegate when that is not null.
#pragma once

#include "io/IOPI/IIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IInterruptCB;

class ISpeedMeasuring : public IIOPoint
{
public:
    static ISpeedMeasuring* castFrom(IIOPoint* point);

    // The speed and a validity flag.
    virtual bool readSpeed(uint32_t& value, bool& flag) = 0;
    virtual bool setMeasuringPeriod(uint32_t periodUs) = 0;
    virtual bool setInterruptCB(IInterruptCB* callback) = 0;
    virtual bool resetMeasurement() = 0;
    virtual ISpeedMeasuring* getDelegate() { return nullptr; }
};

} // namespace IOPI
