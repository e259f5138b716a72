#include "io/IOPI/CCmdIOPVariableToDigitalOutput.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPVariableToDigitalOutput::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Variable", m_variable);
}

void CCmdIOPVariableToDigitalOutput::doPrepare()
{
    if (m_point == nullptr)
        m_point = lookUpAndOpen<IDigitalOutput>(m_name);
}

void CCmdIOPVariableToDigitalOutput::doExecute()
{
    if (m_point == nullptr)
    {
        fail("Invalid DigitalOutput " + m_name, TCSI::eError);
        return;
    }
    int32_t value = 0;
    if (!getVariableAsLong(m_variable, value))
    {
        fail("Context contains no variable: " + m_variable, TCSI::eError);
        return;
    }
    if (!m_point->write(static_cast<uint32_t>(value)))
    {
        fail("Value could not be set on DigitalOutput " + m_name, TCSI::eError);
        return;
    }
    notifySuccessful();
}

} // namespace IOPI
