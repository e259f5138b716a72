/*
 * Finds and opens the analog input at preparation, then on execution reads it and stores the value
 * as a double in the session variable; a missing or unreadable point fails the command before the
 * variable is touched.
 */
#include "io/IOPI/CCmdIOPAnalogInputToVariable.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPAnalogInputToVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Variable", m_variable);
}

void CCmdIOPAnalogInputToVariable::doPrepare()
{
    // A point already found is not opened again.
    if (m_point == nullptr)
        m_point = lookUpAndOpen<IAnalogInput>(m_name);
}

void CCmdIOPAnalogInputToVariable::doExecute()
{
    if (m_point == nullptr)
    {
        fail("Invalid AnalogInput " + m_name, TCSI::eError);
        return;
    }
    int value = 0;
    if (!m_point->read(value, 1))
    {
        fail("Cant read from AnalogInput " + m_name, TCSI::eError);
        return;
    }
    setVariable(m_variable, static_cast<double>(static_cast<int32_t>(value)));
    notifySuccessful();
}

} // namespace IOPI
