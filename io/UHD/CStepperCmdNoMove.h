// Loads a ramp strategy into the stepper without moving it (a motion of 0 steps): sets the
// current table or step divisor the strategy selects. Never merges.
#pragma once

#include "io/UHD/IStepperCmd.h"

namespace UHD
{

class CStepperCmdNoMove : public IStepperCmd
{
public:
    CStepperCmdNoMove(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                      IOPI::IStepperRampStrategyPtr strategy, const int32_t* currentPosition)
        : IStepperCmd(trigger, executor), m_strategy(strategy), m_currentPosition(currentPosition)
    {
    }

    bool mergeWith(IStepperCmd*) override { return false; }
    int32_t getTargetPosition() override
    {
        return m_currentPosition != nullptr ? *m_currentPosition : 0;
    }
    int32_t getMotionDuration() override { return 0; }
    int32_t getDistance() override { return 0; }
    IOPI::IStepperRampStrategyPtr getRampStrategy() override { return m_strategy; }

private:
    IOPI::IStepperRampStrategyPtr m_strategy;
    const int32_t* m_currentPosition;
};

} // namespace UHD
