// Calibrates the presser foot stepper (without a boot step token). No component sends it; a
// script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace PFPI
{

class CMsgPFPStepperCalibrate : public MSGI::TMessage<CMsgPFPStepperCalibrate>
{
    MSGI_MESSAGE(CMsgPFPStepperCalibrate, 8)

public:
    CMsgPFPStepperCalibrate() = default;
};

} // namespace PFPI
