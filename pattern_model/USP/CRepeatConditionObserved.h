// Done while an operand's value is above 0.
#pragma once

#include "pattern_model/USP/IRepeatCondition.h"

namespace USP
{

// Keeps no progress of its own, so restart and update have nothing to change; the answer turns
// back to false once the value drops to 0.
class CRepeatConditionObserved : public IRepeatCondition
{
public:
    CRepeatConditionObserved(const IOperandPtr& observed, const char* label);

    bool isDone() override;
    void restart() override {}
    void trace() override {}
    bool update() override { return false; }

    void setObserved(const IOperandPtr& observed) { setOperandField(m_observed, observed); }

private:
    IOperandPtr m_observed;
};

} // namespace USP
