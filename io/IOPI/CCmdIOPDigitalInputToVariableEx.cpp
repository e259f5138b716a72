/*
 * Reads a digital input into a session variable while the script's flags decide how far the
 * command manages the point: preparation looks it up and may open and activate it, execution reads
 * it, and stopping may deactivate it.
 */
#include "io/IOPI/CCmdIOPDigitalInputToVariableEx.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPDigitalInputToVariableEx::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Variable", m_variable);
    SERI::declare(context, "Enable", m_enable);
    SERI::declare(context, "Startup", m_startup);
    SERI::declare(context, "Disable", m_disable);
}

void CCmdIOPDigitalInputToVariableEx::doPrepare()
{
    if (m_point != nullptr)
        return;
    m_point = lookUp<IDigitalInput>(m_name);
    if (m_point == nullptr)
        return;
    // With both flags false the point is read in the state others left it in.
    if (m_startup)
        m_point->open();
    if (m_enable)
        m_point->activate();
}

void CCmdIOPDigitalInputToVariableEx::doExecute()
{
    if (m_point == nullptr)
    {
        fail("Invalid DigitalInput " + m_name, TCSI::eWarning);
        return;
    }
    int value = 0;
    if (!m_point->read(value))
    {
        fail("Cant read from DigitalInput " + m_name, TCSI::eWarning);
        return;
    }
    setVariable(m_variable, static_cast<double>(static_cast<int32_t>(value)));
    notifySuccessful();
}

void CCmdIOPDigitalInputToVariableEx::doStop()
{
    // The point is null here when preparation did not find it.
    if (m_point != nullptr && m_disable)
        m_point->deactivate();
}

} // namespace IOPI
