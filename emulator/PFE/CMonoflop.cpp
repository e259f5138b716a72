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
    // A pulse that does not run, at 0, with inputs as they were at the last calculation, stays
    // at 0: the tick's calculation would find no edge and change nothing.
    if (!m_running && !isDirty() && getCachedValue() == 0.0 && operandValue(0) == m_previousB &&
        operandValue(1) == m_previousNotA && operandValue(2) == m_previousNotReset)
        return;
    propagateChange();
}

} // namespace PFE
