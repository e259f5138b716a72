/*
 * Reads a request flag through its link and clears it on restart; a flag that cannot be read
 * counts as not set.
 */
#include "pattern_model/USP/CRepeatConditionTriggered.h"

namespace USP
{

CRepeatConditionTriggered::CRepeatConditionTriggered(const IOperandPtr& trigger, const char* label)
    : IRepeatCondition(label)
{
    setTrigger(trigger);
}

bool CRepeatConditionTriggered::isDone()
{
    bool triggered = false;
    return linkBool(m_trigger, triggered) && triggered;
}

void CRepeatConditionTriggered::restart()
{
    setLinkBool(m_trigger, false);
}

} // namespace USP
