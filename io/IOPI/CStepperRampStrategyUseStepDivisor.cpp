/*
 * Passes the configured divisor to the callback when the strategy runs; a dry run does nothing,
 * and steps and time are never changed.
 */
#include "io/IOPI/CStepperRampStrategyUseStepDivisor.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CStepperRampStrategyUseStepDivisor::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    SERI::declare(context, "StepDivisor", m_stepDivisor);
}

void CStepperRampStrategyUseStepDivisor::calculate(int32_t&, int32_t&, IStepperRampCB* callback)
{
    if (callback != nullptr)
        callback->setStepDivisor(m_stepDivisor);
}

std::string CStepperRampStrategyUseStepDivisor::checkAttributes()
{
    // Each value is listed because 0 and numbers between the powers of two, such as 3, must be
    // refused too.
    if (m_stepDivisor != 1 && m_stepDivisor != 2 && m_stepDivisor != 4 && m_stepDivisor != 8)
        return "StepDivisor " + std::to_string(m_stepDivisor) + " not 1, 2, 4 or 8";
    return {};
}

} // namespace IOPI
