// One stitch node seen through a stitch iterator. The view belongs to the iterator and shows
// another node after every call of it.
#pragma once

#include "embroidery/UEPI/EStitchFunction.h"

namespace UEPI
{

class IStitchCoord
{
public:
    virtual ~IStitchCoord() = default;
    virtual bool isStitch() = 0;
    virtual EStitchFunction getFunction() = 0;
    virtual void getPosition(float& x, float& y) = 0;
    virtual bool isThreadCut() = 0;
};

} // namespace UEPI
