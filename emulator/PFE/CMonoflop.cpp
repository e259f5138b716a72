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
        OSSI::TimeStamp now = 0;
        OSSI::getTimeStamp(now);
        const double elapsed = OSSI::getTimeStampDifference(m_start, now) / 1000000.0;
        if (m_time < elapsed)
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
            OSSI::getTimeStamp(m_start);
        }
    }
    m_previousNotA = notA;
    m_previousB = b;
    m_previousNotReset = notReset;
    return result;
}

} // namespace PFE
