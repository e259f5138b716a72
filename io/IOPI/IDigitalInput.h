// A digital input: a value of 0 or non-zero, and a callback for changes where the point can
// report them itself (the others are polled).
#pragma once

#include "io/IOPI/INumericIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IInterruptCB;

class IDigitalInput : public INumericIOPoint
{
public:
    // The point itself when it is a digital input, else null.
    static IDigitalInput* castFrom(IIOPoint* point);

    // False when the value cannot be read.
    virtual bool read(int& value) = 0;
    // The callback called on every change; false when the point cannot report changes.
    virtual bool setInterruptCB(IInterruptCB* callback) = 0;
    // No point supports it: a broken invariant.
    virtual bool unsupportedOperation(int32_t argument);
};

} // namespace IOPI
