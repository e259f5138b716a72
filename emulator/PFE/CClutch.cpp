#include "emulator/PFE/CClutch.h"

namespace PFE
{

void CClutch::resolveOperands()
{
    m_initialValue = getAttribute("InitialValue").getDouble();
    loadValue(m_initialValue);
    m_minimum = getAttribute("MinValue").getDouble();
    m_maximum = getAttribute("MaxValue").getDouble();
    TOperandExpression::resolveOperands();
}

double CClutch::calculate()
{
    if (m_first)
    {
        m_output = m_initialValue;
        m_first = false;
    }
    else if (operandValue(0) == 0.0)
    {
        double step = operandValue(1) - m_lastInput;
        if (step > 0.5)
        {
            step -= 1.0;
        }
        else if (step <= -0.5)
        {
            step += 1.0;
        }
        m_output += step;
        if (m_minimum != m_maximum)
        {
            if (m_output < m_minimum)
            {
                m_output = m_minimum;
            }
            else if (m_output > m_maximum)
            {
                m_output = m_maximum;
            }
        }
        if (m_output >= 1.0)
        {
            m_output -= 1.0;
        }
        else if (m_output < 0.0)
        {
            m_output += 1.0;
        }
    }
    m_lastInput = operandValue(1);
    return m_output;
}

} // namespace PFE
