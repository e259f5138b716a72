// Lets a selector condition choose which of two conditions decides: beforeSwitch until the
// selector is done, afterSwitch from then on.
#pragma once

#include "pattern_model/USP/IRepeatCondition.h"

namespace USP
{

class CRepeatConditionSwitched : public IRepeatCondition
{
public:
    // The two operands are not used by this kind.
    CRepeatConditionSwitched(const IRepeatConditionPtr& selector,
                             const IRepeatConditionPtr& afterSwitch,
                             const IRepeatConditionPtr& beforeSwitch, const IOperandPtr& first,
                             const IOperandPtr& second, const char* label);

    bool isDone() override;
    // afterSwitch, beforeSwitch and selector start over, in this order.
    void restart() override;
    void trace() override {}
    // Advances the selector, then the condition it now chooses; true whatever they answered.
    bool update() override;

    const IRepeatConditionPtr& getSelector() const { return m_selector; }
    const IRepeatConditionPtr& getAfterSwitch() const { return m_afterSwitch; }
    const IRepeatConditionPtr& getBeforeSwitch() const { return m_beforeSwitch; }

    void setSelector(const IRepeatConditionPtr& selector)
    {
        setConditionField(m_selector, selector);
    }
    void setAfterSwitch(const IRepeatConditionPtr& after)
    {
        setConditionField(m_afterSwitch, after);
    }
    void setBeforeSwitch(const IRepeatConditionPtr& before)
    {
        setConditionField(m_beforeSwitch, before);
    }

private:
    bool isComplete() const;

    IRepeatConditionPtr m_beforeSwitch;
    IRepeatConditionPtr m_selector;
    IRepeatConditionPtr m_afterSwitch;
};

} // namespace USP
