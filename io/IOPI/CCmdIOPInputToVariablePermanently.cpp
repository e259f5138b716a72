#include "io/IOPI/CCmdIOPInputToVariablePermanently.h"

#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IMachinePosition.h"
#include "io/IOPI/ISpeedMeasuring.h"
#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPInputToVariablePermanently::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Variable", m_variable);
    SERI::declare(context, "PollingTimeMs", m_pollingTimeMs);
}

void CCmdIOPInputToVariablePermanently::doPrepare()
{
    if (m_digitalInput != nullptr || m_analogInput != nullptr || m_machinePosition != nullptr ||
        m_speedMeasuring != nullptr)
        return;
    if ((m_digitalInput = lookUpAndOpen<IDigitalInput>(m_name)) != nullptr)
        return;
    if ((m_analogInput = lookUpAndOpen<IAnalogInput>(m_name)) != nullptr)
        return;
    if ((m_machinePosition = lookUpAndOpen<IMachinePosition>(m_name)) != nullptr)
        return;
    m_speedMeasuring = lookUpAndOpen<ISpeedMeasuring>(m_name);
}

bool CCmdIOPInputToVariablePermanently::sampleToVariable()
{
    int value = 0;
    bool read = false;
    if (m_digitalInput != nullptr)
        read = m_digitalInput->read(value);
    else if (m_analogInput != nullptr)
        read = m_analogInput->read(value, 1);
    else if (m_machinePosition != nullptr)
        read = m_machinePosition->getPosition(value);
    else if (m_speedMeasuring != nullptr)
    {
        uint32_t speed = 0;
        bool flag = false;
        m_speedMeasuring->readSpeed(speed, flag);
        value = static_cast<int>(speed);
        read = true;
    }
    if (read)
        setVariable(m_variable, static_cast<double>(static_cast<uint32_t>(value)));
    return read;
}

} // namespace IOPI
