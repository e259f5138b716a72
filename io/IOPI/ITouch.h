// A touch panel. No point of this system implements it.
#pragma once

#include "io/IOPI/INumericIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IInterruptCB;

class ITouch : public INumericIOPoint
{
public:
    static ITouch* castFrom(IIOPoint* point);

    virtual bool readPosition(int32_t& x, int32_t& y) = 0;
    virtual bool isPressed(bool& pressed) = 0;
    virtual bool setInterruptCB(IInterruptCB* callback) = 0;
};

} // namespace IOPI
