// Hammering by the motor controller's own pulse generator: the interval and weight are written
// once, in controller ticks, to four byte outputs; "doPWMHammerMode5" switches the pulses on
// and off.
#pragma once

#include "main_shaft/UMS/CHammerObserver.h"

namespace UMS
{

class CDrive::CHammerObserver::CPulseByFpga : public CDrive::CHammerObserver::IPulser
{
public:
    static constexpr const char* CLASS_NAME = "UMS_CPulseByFpga";

    // Controller ticks of a time: (ms * 66000) >> 12, unsigned 32 bits.
    static uint32_t toTicks(uint32_t ms) { return (ms * 66000U) >> 12; }

    const char* getName() const override { return CLASS_NAME; }
    // False when one of the five outputs is missing (the others are still written).
    bool initialize() override;
    void startPulse() override;
    void stopPulse() override;

private:
    void writeMode(uint32_t value);

    IOPI::IDigitalOutput* m_mode = nullptr;
};

} // namespace UMS
