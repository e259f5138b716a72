// Counts a counter down from a start value to 1, then starts over (a repeat remainder).
#pragma once

#include "pattern_model/USP/IRepeatCondition.h"

namespace USP
{

class CRepeatConditionCountedDescending : public IRepeatCondition
{
public:
    CRepeatConditionCountedDescending(const IOperandPtr& counter, const IOperandPtr& start,
                                      const char* label);

    // Done when the counter is 1 and the start value is positive.
    bool isDone() override;
    // The counter becomes the start value.
    void restart() override;
    void trace() override {}
    // Counts down; at 1 starts over. With a start of 0 or less the counter runs down to 0 and
    // stays there, and update answers false.
    bool update() override;

    void setCounter(const IOperandPtr& counter) { setControlLinkField(m_counter, counter); }
    void setStart(const IOperandPtr& start) { setControlLinkField(m_start, start); }

private:
    IOperandPtr m_counter;
    IOperandPtr m_start;
};

} // namespace USP
