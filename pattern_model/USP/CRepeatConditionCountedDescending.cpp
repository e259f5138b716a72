/*
 * Counts the repeats that are left, the current one included, so the last one shows as 1 and not
 * as 0. update, isDone and restart share the counter and start links.
 */
#include "pattern_model/USP/CRepeatConditionCountedDescending.h"

#include "pattern_model/USP/IOperand.h"

namespace USP
{

CRepeatConditionCountedDescending::CRepeatConditionCountedDescending(const IOperandPtr& counter,
                                                                     const IOperandPtr& start,
                                                                     const char* label)
    : IRepeatCondition(label)
{
    setCounter(counter);
    setStart(start);
}

bool CRepeatConditionCountedDescending::isDone()
{
    int32_t start = 0;
    int32_t count = 0;
    if (m_counter.isNull() || !linkLong(m_start, start) || start <= 0)
    {
        return false;
    }
    return linkLong(m_counter, count) && count == 1;
}

void CRepeatConditionCountedDescending::restart()
{
    int32_t start = 0;
    // If the start value cannot be read, the counter keeps its value.
    if (!m_counter.isNull() && linkLong(m_start, start))
    {
        setLinkLong(m_counter, start);
    }
}

bool CRepeatConditionCountedDescending::update()
{
    int32_t count = 0;
    int32_t start = 0;
    if (!linkLong(m_counter, count) || !linkLong(m_start, start))
    {
        return false;
    }
    if (count > 1)
    {
        return setLinkLong(m_counter, count - 1);
    }
    // With a start of 3 the counter runs 3, 2, 1, 3. A counter already at 0 or below also begins
    // again at the start value.
    if (start > 0)
    {
        restart();
        return true;
    }
    if (count != 0)
    {
        setLinkLong(m_counter, 0);
    }
    return false;
}

} // namespace USP
