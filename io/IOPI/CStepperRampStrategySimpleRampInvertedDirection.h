// The fixed list of step durations played in the opposite direction: a real run raises the
// steps still to go by the entries; a dry run counts them as a simple ramp does.
#pragma once

#include "io/IOPI/CStepperRampStrategySimpleRamp.h"

namespace IOPI
{

class CStepperRampStrategySimpleRampInvertedDirection : public CStepperRampStrategySimpleRamp
{
public:
    static constexpr const char* className = "CStepperRampStrategySimpleRampInvertedDirection";

    const char* getName() const override { return className; }
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
};

} // namespace IOPI
