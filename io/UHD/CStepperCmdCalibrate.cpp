/*
 * Carries the parameters of a calibration until the executor has run it, then sets the position
 * variable to the target. The end follows a fixed order of settling, writing and reporting, so
 * whoever hears of the end already finds the new position.
 */
#include "io/UHD/CStepperCmdCalibrate.h"

#include "platform/oxf/OXF.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdlib>

namespace UHD
{

CMEMORYPOOL_DEFINE(CStepperCmdCalibrate, 32)

CStepperCmdCalibrate::CStepperCmdCalibrate(IStepperCmdTrigger* trigger,
                                           IStepperCmdExecutor* executor,
                                           IOPI::IStepperRampStrategyPtr strategy, int32_t target,
                                           int32_t distance, int32_t* position)
    : IStepperCmd(trigger, executor), m_strategy(strategy), m_target(target), m_distance(distance),
      m_position(position)
{
    TCSI_ASSERT_TEXT(executor != nullptr, "calibrate command without executor");
}

// Takes over strategy, target and distance, but keeps its own position pointer. The other command
// is left unchanged and still belongs to the caller.
bool CStepperCmdCalibrate::mergeWith(IStepperCmd* other)
{
    auto* calibrate = dynamic_cast<CStepperCmdCalibrate*>(other);
    if (calibrate == nullptr || calibrate->getTrigger() != getTrigger() ||
        calibrate->getExecutor() != getExecutor())
        return false;
    m_strategy = calibrate->m_strategy;
    m_target = calibrate->m_target;
    m_distance = calibrate->m_distance;
    return true;
}

int32_t CStepperCmdCalibrate::getMotionDuration()
{
    if (m_strategy.isNull())
        return 0;
    int32_t steps = std::abs(m_distance);
    int32_t time = 0;
    m_strategy->calculate(steps, time, nullptr);
    return 10000 - time;
}

void CStepperCmdCalibrate::executorDone()
{
    OXF::delay(SETTLE_MS);
    // Without a position variable the write is skipped, yet the end is still reported.
    if (m_position != nullptr)
        *m_position = m_target;
    // Must stay last: a runner that receives the done report deletes its command.
    IStepperCmd::executorDone();
}

} // namespace UHD
