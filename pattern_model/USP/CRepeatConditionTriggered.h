// Waits for a boolean parameter (the segment change request): done while it is true; restart
// sets it back to false.
#pragma once

#include "pattern_model/USP/IRepeatCondition.h"

namespace USP
{

class CRepeatConditionTriggered : public IRepeatCondition
{
public:
    CRepeatConditionTriggered(const IOperandPtr& trigger, const char* label);

    bool isDone() override;
    void restart() override;
    void trace() override {}
    bool update() override { return false; }

    void setTrigger(const IOperandPtr& trigger) { setControlLinkField(m_trigger, trigger); }

private:
    IOperandPtr m_trigger;
};

} // namespace USP
