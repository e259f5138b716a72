#include "emulator/PFE/CMonoflop.h"

namespace PFE
{

CMonoflop::CMonoflop() : TOperandExpression(s_roles)
{
    setSynchronous(true);
}

void CMonoflop::resolveOperands()
{
    m_time = getAttribute("Time").getUnsigned();
    TOperandExpression::resolveOperands();
}

double CMonoflop::calculate()
{
    double result = getCachedValue();
    if (m_running)
    {
        const uint64_t elapsed = m_ticks - m_start;
        if (static_cast<uint64_t>(m_time) * kTicksPerSecond < elapsed)
        {
            result = 0.0;
            m_running = false;
        }
    }
    const double b = operandValue(0);
    const double notA = operandValue(1);
    const double notReset = operandValue(2);
    if (notReset == 0.0)
    {
        result = 0.0;
    }
    else if (notA > 0.0 || b == 0.0)
    {
        if (!m_running)
        {
            result = 0.0;
        }
    }
    else
    {
        const bool fallingNotA = notReset > 0.0 && notA == 0.0 && m_previousNotA > 0.0;
        const bool risingB = notReset > 0.0 && b > 0.0 && m_previousB == 0.0;
        const bool risingNotReset =
            notA == 0.0 && b > 0.0 && m_previousNotReset == 0.0 && notReset > 0.0;
        if (fallingNotA || risingB || risingNotReset)
        {
            result = 1.0;
            m_running = true;
            m_start = m_ticks;
        }
    }
    m_previousNotA = notA;
    m_previousB = b;
    m_previousNotReset = notReset;
    return result;
}

void CMonoflop::receive(const CMsgPFETick&)
{
    CMutexGuard guard(getPropagationMutex());
    ++m_ticks;
    propagateChange();
}

} // namespace PFE
