/*
 * Delegates to one of two conditions, picked by asking the selector anew on each call; the choice
 * itself is not stored. If one of the three is not set, isDone and update answer false and nothing
 * is advanced, whereas restart still resets those that are there.
 */
#include "pattern_model/USP/CRepeatConditionSwitched.h"

namespace USP
{

CRepeatConditionSwitched::CRepeatConditionSwitched(const IRepeatConditionPtr& selector,
                                                   const IRepeatConditionPtr& afterSwitch,
                                                   const IRepeatConditionPtr& beforeSwitch,
                                                   const IOperandPtr&, const IOperandPtr&,
                                                   const char* label)
    : IRepeatCondition(label)
{
    setSelector(selector);
    setAfterSwitch(afterSwitch);
    setBeforeSwitch(beforeSwitch);
}

bool CRepeatConditionSwitched::isComplete() const
{
    return !m_selector.isNull() && !m_afterSwitch.isNull() && !m_beforeSwitch.isNull();
}

bool CRepeatConditionSwitched::isDone()
{
    if (!isComplete())
    {
        return false;
    }
    return m_selector->isDone() ? m_afterSwitch->isDone() : m_beforeSwitch->isDone();
}

void CRepeatConditionSwitched::restart()
{
    for (IRepeatConditionPtr* condition : {&m_afterSwitch, &m_beforeSwitch, &m_selector})
    {
        if (!condition->isNull())
        {
            (*condition)->restart();
        }
    }
}

bool CRepeatConditionSwitched::update()
{
    if (!isComplete())
    {
        return false;
    }
    // The selector moves first, so the update that makes it done already advances afterSwitch. The
    // condition not chosen stands still.
    m_selector->update();
    if (m_selector->isDone())
    {
        m_afterSwitch->update();
    }
    else
    {
        m_beforeSwitch->update();
    }
    return true;
}

} // namespace USP
