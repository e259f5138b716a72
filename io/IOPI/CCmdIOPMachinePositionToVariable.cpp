#include "io/IOPI/CCmdIOPMachinePositionToVariable.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPMachinePositionToVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Variable", m_variable);
}

void CCmdIOPMachinePositionToVariable::doPrepare()
{
    if (m_point == nullptr)
        m_point = lookUpAndOpen<IMachinePosition>(m_name);
}

void CCmdIOPMachinePositionToVariable::doExecute()
{
    if (m_point == nullptr)
    {
        fail("Invalid MachinePosition " + m_name, TCSI::eError);
        return;
    }
    int value = 0;
    if (!m_point->getPosition(value))
    {
        fail("Cant read from MachinePosition " + m_name, TCSI::eError);
        return;
    }
    setVariable(m_variable, static_cast<double>(static_cast<int32_t>(value)));
    notifySuccessful();
}

} // namespace IOPI
