// A move of the stepper to a target position under a ramp strategy. A newer move with the
// same trigger and executor merges into a waiting one, which takes over its strategy and
// target. Its duration comes from the ramp profile when there is one (beyond the profile's
// last entry each further step takes as long as the last one), else from a dry run of the
// strategy against the trigger's window time. The distance saturates at 32 bits. From a pool
// of 32.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "io/UHD/IStepperCmd.h"

namespace IOPI
{
class CStepperRampProfile;
}

namespace UHD
{

class CStepperCmdMove : public IStepperCmd
{
    CMEMORYPOOL_DECLARE(CStepperCmdMove)

public:
    // currentPosition is the handler's position variable (read when the distance is asked).
    CStepperCmdMove(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                    IOPI::IStepperRampStrategyPtr strategy, int32_t target,
                    const int32_t* currentPosition, IOPI::CStepperRampProfile* profile);

    bool mergeWith(IStepperCmd* other) override;
    int32_t getTargetPosition() override { return m_target; }
    int32_t getMotionDuration() override;
    int32_t getDistance() override;
    IOPI::IStepperRampStrategyPtr getRampStrategy() override { return m_strategy; }

private:
    IOPI::IStepperRampStrategyPtr m_strategy;
    int32_t m_target;
    const int32_t* m_currentPosition;
    IOPI::CStepperRampProfile* m_profile;
};

} // namespace UHD
