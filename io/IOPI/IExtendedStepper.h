// A stepper that can also play a table of steps directly.
#pragma once

#include "io/IOPI/IStepper.h"

namespace IOPI
{

class IExtendedStepper : public IStepper
{
public:
    static IExtendedStepper* castFrom(IIOPoint* point);

    // One step of the size and direction per table entry, the table repeated; with setFlag the
    // value is first stored as a stepper setting; then onInterrupt.
    virtual bool moveWithCB(IInterruptCB* done, const uint16_t* stepTable, uint16_t stepSize,
                            int reserved, bool forward, uint32_t repetitions, bool setFlag,
                            int32_t value, int32_t reserved2, int32_t reserved3) = 0;
};

} // namespace IOPI
