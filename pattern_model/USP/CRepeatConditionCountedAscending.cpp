/*
 * Advances a counter through its control link, one step per update, and wraps it to 0 on the
 * update after the limit was reached. isDone only reads, so it stays true between those two
 * updates.
 */
#include "pattern_model/USP/CRepeatConditionCountedAscending.h"

#include "pattern_model/USP/IOperand.h"

namespace USP
{

CRepeatConditionCountedAscending::CRepeatConditionCountedAscending(const IOperandPtr& counter,
                                                                   const IOperandPtr& limit,
                                                                   const char* label)
    : IRepeatCondition(label)
{
    setCounter(counter);
    setLimit(limit);
}

bool CRepeatConditionCountedAscending::isDone()
{
    int32_t limit = 0;
    int32_t count = 0;
    if (m_counter.isNull() || !linkLong(m_limit, limit) || limit <= 0)
    {
        return false;
    }
    return linkLong(m_counter, count) && count >= limit;
}

void CRepeatConditionCountedAscending::restart()
{
    if (!m_counter.isNull())
    {
        setLinkLong(m_counter, 0);
    }
}

bool CRepeatConditionCountedAscending::update()
{
    int32_t count = 0;
    if (m_counter.isNull() || m_limit.isNull() || parameterOf(m_limit).isNull())
    {
        return false;
    }
    // Tested before counting: with a limit of 3 the counter runs 1, 2, 3, and the next update sets
    // 0 instead of 4. With a limit of 0 it counts on without wrapping.
    if (isDone())
    {
        restart();
        return true;
    }
    return linkLong(m_counter, count) && setLinkLong(m_counter, count + 1);
}

} // namespace USP
