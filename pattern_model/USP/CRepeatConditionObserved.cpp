/*
 * Answers from the operand's present value; 0, a negative value or an operand without a value
 * means not done.
 */
#include "pattern_model/USP/CRepeatConditionObserved.h"

namespace USP
{

CRepeatConditionObserved::CRepeatConditionObserved(const IOperandPtr& observed, const char* label)
    : IRepeatCondition(label)
{
    setObserved(observed);
}

bool CRepeatConditionObserved::isDone()
{
    double value = 0.0;
    return operandValue(m_observed, value) && value > 0.0;
}

} // namespace USP
