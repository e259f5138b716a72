// Repeats one pass of its children as often as it fits into the steps asked for; a sink gets
// one recorded pass per block of at most 255 repetitions.
#pragma once

#include "io/IOPI/CStepperRampStrategyWithChildren.h"

namespace IOPI
{

class CStepperRampStrategyRepeatableRamp : public CStepperRampStrategyWithChildren
{
public:
    static constexpr const char* className = "CStepperRampStrategyRepeatableRamp";
    static constexpr int32_t MAX_BLOCK_REPEATS = 255;

    const char* getName() const override { return className; }
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override { return 0; }
};

} // namespace IOPI
