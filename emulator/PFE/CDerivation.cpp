#include "emulator/PFE/CDerivation.h"

namespace PFE
{

void CDerivation::resolveOperands()
{
    TOperandExpression::resolveOperands();
    m_timeOut = getAttribute("TimeOut").getDouble();
}

double CDerivation::calculate()
{
    m_tickCount = 0;
    const double input = operandValue(0);
    double change = 0.0;
    if (m_first)
    {
        m_lastInput = input;
        m_first = false;
    }
    else
    {
        change = input - m_lastInput;
        if (change != 0.0)
        {
            if (change > 0.5)
            {
                change -= 1.0;
            }
            else if (change < -0.5)
            {
                change += 1.0;
            }
            m_lastInput = input;
        }
    }
    m_output = change;
    return change;
}

void CDerivation::receive(const CMsgPFETick&)
{
    CMutexGuard guard(getPropagationMutex());
    ++m_tickCount;
    if (m_tickCount >= static_cast<int32_t>(m_timeOut * 100.0))
    {
        propagateChange();
    }
}

} // namespace PFE
