// Counts a counter up from 0 to a limit, then starts over (a stitch counter). A limit of 0 or
// less is never reached.
#pragma once

#include "pattern_model/USP/IRepeatCondition.h"

namespace USP
{

class CRepeatConditionCountedAscending : public IRepeatCondition
{
public:
    CRepeatConditionCountedAscending(const IOperandPtr& counter, const IOperandPtr& limit,
                                     const char* label);

    bool isDone() override;
    // The counter becomes 0.
    void restart() override;
    void trace() override {}
    // Done: starts over; otherwise counts up.
    bool update() override;

    void setCounter(const IOperandPtr& counter) { setControlLinkField(m_counter, counter); }
    void setLimit(const IOperandPtr& limit) { setControlLinkField(m_limit, limit); }

private:
    IOperandPtr m_counter;
    IOperandPtr m_limit;
};

} // namespace USP
