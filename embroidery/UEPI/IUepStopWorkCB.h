// The stop handle of a running stitch-data recalculation.
#pragma once

namespace UEPI
{

class IUepStopWorkCB
{
public:
    virtual ~IUepStopWorkCB() = default;
    virtual void stopWork() {}
};

} // namespace UEPI
