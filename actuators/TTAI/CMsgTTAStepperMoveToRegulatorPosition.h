// Moves the thread tension stepper to the regulator position (the published lower device range
// end when there is one, else the position the calibration script reported). No component sends
// it; a script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace TTAI
{

class CMsgTTAStepperMoveToRegulatorPosition
    : public MSGI::TMessage<CMsgTTAStepperMoveToRegulatorPosition>
{
    MSGI_MESSAGE(CMsgTTAStepperMoveToRegulatorPosition, 8)

public:
    void serializeAttributes(SERI::ISerContext&) override {}
};

} // namespace TTAI
