// A calibration move: the stepper runs the given distance under a strategy, and when the
// executor reports the end the command waits 10 ms for the stepper to settle, then writes its
// target into the handler's position variable and only then reports done. A newer calibration
// with the same trigger and executor merges into a waiting one. From a pool of 32.
//
// The end is reported on the executor's thread (the stepper's), where the wait and the write
// happen too.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "io/UHD/IStepperCmd.h"

namespace UHD
{

class CStepperCmdCalibrate : public IStepperCmd
{
    CMEMORYPOOL_DECLARE(CStepperCmdCalibrate)

public:
    static constexpr uint32_t SETTLE_MS = 10;

    // A null executor is a broken invariant.
    CStepperCmdCalibrate(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                         IOPI::IStepperRampStrategyPtr strategy, int32_t target, int32_t distance,
                         int32_t* position);

    bool mergeWith(IStepperCmd* other) override;
    int32_t getTargetPosition() override { return m_target; }
    int32_t getMotionDuration() override;
    int32_t getDistance() override { return m_distance; }
    IOPI::IStepperRampStrategyPtr getRampStrategy() override { return m_strategy; }

    void executorDone() override;

private:
    IOPI::IStepperRampStrategyPtr m_strategy;
    int32_t m_target;
    int32_t m_distance;
    int32_t* m_position;
};

} // namespace UHD
