#include "io/UHD/CStepperCmdMove.h"

#include "io/IOPI/CStepperRampProfile.h"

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
    return m_target - (m_currentPosition != nullptr ? *m_currentPosition : 0);
}

int32_t CStepperCmdMove::getMotionDuration()
{
    const int32_t steps = std::abs(getDistance());
    if (m_profile != nullptr)
        return m_profile->getStepValue(steps);
    if (m_strategy.isNull() || getTrigger() == nullptr)
        return 0;
    const int32_t windowTime = getTrigger()->getWindowValue();
    int32_t remainingSteps = steps;
    int32_t time = windowTime;
    m_strategy->calculate(remainingSteps, time, nullptr);
    return windowTime - time;
}

} // namespace UHD
