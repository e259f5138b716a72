// A pause of DelayUs microseconds (sent as waits of at most 10000 us in a block of its own);
// makes no steps.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

namespace IOPI
{

class CStepperRampStrategyDelay : public IStepperRampStrategy
{
public:
    static constexpr const char* className = "CStepperRampStrategyDelay";

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override { return 0; }

    void setDelayUs(int32_t us) { m_delayUs = us; }
    int32_t getDelayUs() const { return m_delayUs; }

private:
    int32_t m_delayUs = 0;
};

} // namespace IOPI
