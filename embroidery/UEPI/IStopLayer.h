// A colour block of a design: its stitch nodes and the thread they are sewn with.
#pragma once

#include "embroidery/UEPI/IDesignElement.h"

namespace UEPI
{

class IThreadData;

class IStopLayer : public IDesignElement
{
public:
    // Never null.
    virtual IThreadData* getThreadData() = 0;
};

} // namespace UEPI
