/*
 * Decides from the signed distance target minus source whether a measured value has arrived.
 * isDone takes the values as they are, while isPending asks the same question as if the amount had
 * already been added to the source. If one of the three operands gives no value, both answer
 * false.
 */
#include "pattern_model/USP/CRepeatConditionCompared.h"

namespace USP
{

CRepeatConditionCompared::CRepeatConditionCompared(const IOperandPtr& source,
                                                   const IOperandPtr& target,
                                                   const IOperandPtr& direction, const char* label)
    : IRepeatCondition(label)
{
    setSource(source);
    setTarget(target);
    setDirection(direction);
}

// All three are evaluated, source first, even when one already failed.
bool CRepeatConditionCompared::values(double& source, double& direction, double& target) const
{
    const bool haveSource = operandValue(m_source, source);
    const bool haveDirection = operandValue(m_direction, direction);
    const bool haveTarget = operandValue(m_target, target);
    return haveSource && haveDirection && haveTarget;
}

bool CRepeatConditionCompared::reached(double distance, double direction)
{
    // Overshooting counts as reached. Upwards to 10, a source of 9.995 (distance 0.005) or 12
    // (distance -2) is done, 9.5 is not.
    return direction >= 0.0 ? distance <= TOLERANCE : distance >= -TOLERANCE;
}

bool CRepeatConditionCompared::isDone()
{
    double source = 0.0;
    double direction = 0.0;
    double target = 0.0;
    return values(source, direction, target) && reached(target - source, direction);
}

bool CRepeatConditionCompared::isPending(const double& amount)
{
    double source = 0.0;
    double direction = 0.0;
    double target = 0.0;
    return values(source, direction, target) && reached(target - (source + amount), amount);
}

} // namespace USP
