// Ties a session variable to an incremental input: every change of the input, taken the shorter
// way round the circle of its range, is added to an accumulator (InitialValue) clamped to
// RangeMin..RangeMax, which is written into the variable on every reading until the command is
// stopped. The machine position counts on the circle 0..143.
#pragma once

#include "io/IOPI/ACmdIOPPermanent.h"

namespace IOPI
{

class IAnalogInput;
class IDigitalInput;
class IMachinePosition;

class CCmdIOPInputTiesVariablePermanently : public ACmdIOPPermanent
{
    CMDI_COMMAND(CCmdIOPInputTiesVariablePermanently)

public:
    static constexpr int32_t MACHINE_POSITION_MAX = 143;

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    bool firstReading() override;
    void onTimer() override { updateTiedVariable(); }

private:
    bool readPointValue(int& value);
    void updateTiedVariable();

    double m_initialValue = 0.0;
    double m_rangeMin = 0.0;
    double m_rangeMax = 0.0;
    int32_t m_pointRangeMax = 0;
    int32_t m_pointRangeMin = 0;
    int m_lastValue = 0;
    IAnalogInput* m_analogInput = nullptr;
    IDigitalInput* m_digitalInput = nullptr;
    IMachinePosition* m_machinePosition = nullptr;
};

} // namespace IOPI
