// Runs its children so that the steps end at the end of the time budget: when they all fit
// with time to spare, the spare time is paused first.
#pragma once

#include "io/IOPI/CStepperRampStrategyWithChildren.h"

namespace IOPI
{

class CStepperRampStrategyAsLateAsPossible : public CStepperRampStrategyWithChildren
{
public:
    static constexpr const char* className = "CStepperRampStrategyAsLateAsPossible";

    const char* getName() const override { return className; }
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
};

} // namespace IOPI
