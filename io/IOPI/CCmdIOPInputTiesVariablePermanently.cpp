/*
 * Turns the readings of a circular input into a running total in a session variable. Preparation
 * settles which kind of point the name is and the range its values circle in; the first reading
 * sets the reference, and each later one adds its distance from the previous value. m_initialValue
 * is both the configured start and the total, and nothing here resets it between executions.
 */
#include "io/IOPI/CCmdIOPInputTiesVariablePermanently.h"

#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IMachinePosition.h"
#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPInputTiesVariablePermanently::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Variable", m_variable);
    SERI::declare(context, "PollingTimeMs", m_pollingTimeMs);
    SERI::declare(context, "InitialValue", m_initialValue);
    SERI::declare(context, "RangeMin", m_rangeMin);
    SERI::declare(context, "RangeMax", m_rangeMax);
}

void CCmdIOPInputTiesVariablePermanently::doPrepare()
{
    if (m_digitalInput != nullptr || m_analogInput != nullptr || m_machinePosition != nullptr)
        return;
    // The kinds are tried in this order and the first match wins, so at most one of the three
    // pointers is set.
    if ((m_digitalInput = lookUpAndOpen<IDigitalInput>(m_name)) != nullptr)
    {
        m_pointRangeMin = static_cast<int32_t>(m_digitalInput->getRangeMin());
        m_pointRangeMax = static_cast<int32_t>(m_digitalInput->getRangeMax());
    }
    else if ((m_analogInput = lookUpAndOpen<IAnalogInput>(m_name)) != nullptr)
    {
        m_pointRangeMin = static_cast<int32_t>(m_analogInput->getRangeMin());
        m_pointRangeMax = static_cast<int32_t>(m_analogInput->getRangeMax());
    }
    else if ((m_machinePosition = lookUpAndOpen<IMachinePosition>(m_name)) != nullptr)
    {
        m_pointRangeMin = 0;
        m_pointRangeMax = MACHINE_POSITION_MAX;
    }
}

bool CCmdIOPInputTiesVariablePermanently::readPointValue(int& value)
{
    if (m_digitalInput != nullptr)
        return m_digitalInput->read(value);
    if (m_analogInput != nullptr)
        return m_analogInput->read(value, 3);
    if (m_machinePosition != nullptr)
        return m_machinePosition->getPosition(value);
    return false;
}

bool CCmdIOPInputTiesVariablePermanently::firstReading()
{
    // Taking the reference first makes the update below find little or no change, so the variable
    // receives the start value during the execution itself.
    if (!readPointValue(m_lastValue))
        return false;
    updateTiedVariable();
    return true;
}

void CCmdIOPInputTiesVariablePermanently::updateTiedVariable()
{
    int current = 0;
    // A failed tick keeps m_lastValue, so the next good reading still covers the movement in
    // between.
    if (!readPointValue(current))
        return;
    if (current != m_lastValue)
    {
        // In 64 bits: a range of the whole 32-bit scale does not overflow.
        const int64_t span = static_cast<int64_t>(m_pointRangeMax) + 1 - m_pointRangeMin;
        const int64_t half = span / 2;
        int64_t delta = static_cast<int64_t>(current) - m_lastValue;
        // On the circle 0..143 the span is 144 and half is 72. From 140 to 3 the delta is -137,
        // plus 144 gives 7, so 7 is added. From 3 to 140 it is 137, above 72, so it becomes -7.
        // Exactly half a circle counts as forward.
        if (delta < 0)
            delta += span;
        if (delta > half)
            delta -= span;
        m_initialValue += static_cast<double>(delta);
        // Movement beyond a limit is dropped: with RangeMax 10, a total of 10 stays 10 after +5,
        // and a following -2 gives 8.
        if (m_initialValue > m_rangeMax)
            m_initialValue = m_rangeMax;
        else if (m_initialValue < m_rangeMin)
            m_initialValue = m_rangeMin;
    }
    setVariable(m_variable, m_initialValue);
    m_lastValue = current;
}

} // namespace IOPI
