#include "io/IOPI/CCmdIOPVariableToAnalogOutput.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPVariableToAnalogOutput::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Variable", m_variable);
}

void CCmdIOPVariableToAnalogOutput::doPrepare()
{
    if (m_point == nullptr)
        m_point = lookUpAndOpen<IAnalogOutput>(m_name);
}

void CCmdIOPVariableToAnalogOutput::doExecute()
{
    if (m_point == nullptr)
    {
        fail("Invalid AnalogOutput " + m_name, TCSI::eError);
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
        fail("Value could not be set on AnalogOutput " + m_name, TCSI::eError);
        return;
    }
    notifySuccessful();
}

} // namespace IOPI
