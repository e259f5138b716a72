/*
 * Finds and opens the digital input at preparation, then on execution copies its value as a double
 * into the session variable, which keeps its old value when the read fails.
 */
#include "io/IOPI/CCmdIOPDigitalInputToVariable.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPDigitalInputToVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Variable", m_variable);
}

void CCmdIOPDigitalInputToVariable::doPrepare()
{
    if (m_point == nullptr)
        m_point = lookUpAndOpen<IDigitalInput>(m_name);
}

void CCmdIOPDigitalInputToVariable::doExecute()
{
    if (m_point == nullptr)
    {
        fail("Invalid DigitalInput " + m_name, TCSI::eError);
        return;
    }
    int value = 0;
    if (!m_point->read(value))
    {
        // Traced as a warning, while a missing point is an error; both fail the command.
        fail("Cant read from DigitalInput " + m_name, TCSI::eWarning);
        return;
    }
    setVariable(m_variable, static_cast<double>(static_cast<int32_t>(value)));
    notifySuccessful();
}

} // namespace IOPI
