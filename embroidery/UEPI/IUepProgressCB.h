// Progress and completion of a stitch-data recalculation.
#pragma once

namespace UEPI
{

class IUepProgressCB
{
public:
    virtual ~IUepProgressCB() = default;
    virtual void progress(int percent) { (void)percent; }
    virtual void finished(bool ok) { (void)ok; }
};

} // namespace UEPI
