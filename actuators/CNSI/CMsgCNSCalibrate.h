// Calibrates the console stepper by its calibration script, dropping the queued moves. No
// component sends it; a script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace CNSI
{

class CMsgCNSCalibrate : public MSGI::TMessage<CMsgCNSCalibrate>
{
    MSGI_MESSAGE(CMsgCNSCalibrate, 8)

public:
    void serializeAttributes(SERI::ISerContext&) override {}
};

} // namespace CNSI
