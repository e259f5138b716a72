#include "io/UHD/CStepperCmdMove.h"

#include "io/IOPI/CStepperRampProfile.h"

#include <algorithm>
#include <cstdlib>

namespace UHD
{

CMEMORYPOOL_DEFINE(CStepperCmdMove, 32)

CStepperCmdMove::CStepperCmdMove(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                                 IOPI::IStepperRampStrategyPtr strategy, int32_t target,
                                 const int32_t* currentPosition, IOPI::CStepperRampProfile* profile)
    : IStepperCmd(trigger, executor), m_strategy(strategy), m_target(target),
      m_currentPosition(currentPosition), m_profile(profile)
{
}

bool CStepperCmdMove::mergeWith(IStepperCmd* other)
{
    auto* move = dynamic_cast<CStepperCmdMove*>(other);
    if (move == nullptr || move->getTrigger() != getTrigger() ||
        move->getExecutor() != getExecutor())
        return false;
    m_strategy = move->m_strategy;
    m_target = move->m_target;
    return true;
}

int32_t CStepperCmdMove::getDistance()
{
    // A handler passes targets on unlimited: a distance beyond 32 bits saturates.
    const int64_t distance =
        static_cast<int64_t>(m_target) - (m_currentPosition != nullptr ? *m_currentPosition : 0);
    return static_cast<int32_t>(std::clamp<int64_t>(distance, -INT32_MAX, INT32_MAX));
}

int32_t CStepperCmdMove::getMotionDuration()
{
    const int32_t steps = std::abs(getDistance());
    if (m_profile != nullptr && m_profile->getSize() > 0)
    {
        const auto last = static_cast<int32_t>(m_profile->getSize() - 1);
        if (steps <= last)
            return m_profile->getStepValue(steps);
        // A move longer than the profile covers (a target beyond the travel range) takes the
        // time of its last step for every further step.
        const int64_t end = m_profile->getStepValue(last);
        const int64_t perStep = last > 0 ? end - m_profile->getStepValue(last - 1) : 0;
        return static_cast<int32_t>(
            std::clamp<int64_t>(end + (steps - last) * perStep, INT32_MIN, INT32_MAX));
    }
    if (m_strategy.isNull() || getTrigger() == nullptr)
        return 0;
    const int32_t windowTime = getTrigger()->getWindowValue();
    int32_t remainingSteps = steps;
    int32_t time = windowTime;
    m_strategy->calculate(remainingSteps, time, nullptr);
    // A dry run of a saturated distance may leave a time far below the window's.
    return static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(windowTime) - time, INT32_MIN, INT32_MAX));
}

} // namespace UHD
