// Calibrates the thread tension stepper by its calibration script, dropping the queued moves. No
// component sends it; a script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace TTAI
{

class CMsgTTAStepperCalibrate : public MSGI::TMessage<CMsgTTAStepperCalibrate>
{
    MSGI_MESSAGE(CMsgTTAStepperCalibrate, 8)

public:
    void serializeAttributes(SERI::ISerContext&) override {}
};

} // namespace TTAI
