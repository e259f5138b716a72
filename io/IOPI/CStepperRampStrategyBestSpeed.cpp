/*
 * Tries the children in dry runs on copies of steps and time, keeps the best by the time left, and
 * runs only that one with the caller's values and sink. If none makes the steps exactly, both
 * values stay as they were, so the caller still sees its steps open.
 */
#include "io/IOPI/CStepperRampStrategyBestSpeed.h"

#include "serialisation/SERI/Declare.h"

#include <algorithm>

namespace IOPI
{

void CStepperRampStrategyBestSpeed::serializeAttributes(SERI::ISerContext& context)
{
    CStepperRampStrategyWithChildren::serializeAttributes(context);
    SERI::declare(context, "Fastest", m_fastest);
}

int32_t CStepperRampStrategyBestSpeed::getStepCount()
{
    if (m_strategies.empty())
        return 0;
    int32_t smallest = m_strategies.front()->getStepCount();
    for (const IStepperRampStrategyPtr& child : m_strategies)
        smallest = std::min(smallest, child->getStepCount());
    return smallest;
}

void CStepperRampStrategyBestSpeed::calculate(int32_t& steps, int32_t& time,
                                              IStepperRampCB* callback)
{
    IStepperRampStrategy* chosen = nullptr;
    int32_t chosenTime = 0;
    for (const IStepperRampStrategyPtr& child : m_strategies)
    {
        if (child->getStepCount() > steps)
            continue;
        int32_t s = steps;
        int32_t t = time;
        child->calculate(s, t, nullptr);
        if (s != 0)
            continue;
        bool better = chosen == nullptr;
        // Times left of -200, -50, 300 and 100, in this order: with m_fastest 300 wins; otherwise
        // each replaces the one before and 100 wins.
        if (!better && m_fastest)
            better = t > chosenTime;
        else if (!better)
            better = (t >= 0 && (chosenTime <= 0 || t < chosenTime)) ||
                     (t < 0 && chosenTime < 0 && t > chosenTime);
        if (better)
        {
            chosen = child.get();
            chosenTime = t;
        }
    }
    if (chosen != nullptr)
        chosen->calculate(steps, time, callback);
}

} // namespace IOPI
