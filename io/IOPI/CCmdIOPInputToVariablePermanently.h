// Keeps a session variable equal to an input (a digital or analog input, the machine position
// or a speed sensor, the first kind the point is) from its execution until it is stopped.
#pragma once

#include "io/IOPI/ACmdIOPPermanent.h"

namespace IOPI
{

class IAnalogInput;
class IDigitalInput;
class IMachinePosition;
class ISpeedMeasuring;

class CCmdIOPInputToVariablePermanently : public ACmdIOPPermanent
{
    CMDI_COMMAND(CCmdIOPInputToVariablePermanently)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    bool firstReading() override { return sampleToVariable(); }
    void onTimer() override { sampleToVariable(); }

private:
    bool sampleToVariable();

    IAnalogInput* m_analogInput = nullptr;
    IDigitalInput* m_digitalInput = nullptr;
    IMachinePosition* m_machinePosition = nullptr;
    ISpeedMeasuring* m_speedMeasuring = nullptr;
};

} // namespace IOPI
