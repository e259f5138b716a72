/*
 * Tests a variable at once and, with a timeout set, again on each reported change. doExecute makes
 * the first test and registers the command; onVariableChanged or onTimeout then ends the wait.
 */
#include "scripts/CMDI/CCmdCheckVariable.h"

#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdCheckVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Value", m_value);
}

void CCmdCheckVariable::doExecute()
{
    // Asked with false, the session may return null, which fails the command even when a timeout
    // is set.
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables == nullptr)
    {
        trace("No Variable-Context available. Missing CCmdSetVariable", TCSI::eError);
        notifyFailed();
        return;
    }
    if (variables->hasVariableValue(m_name, m_value))
        notifySuccessful();
    else if (m_timeoutMs == 0)
        notifyFailed();
    if (m_timeoutMs != 0)
    {
        observe(variables);
        if (m_timeoutMs > 0)
            startTimeout(m_timeoutMs);
    }
}

void CCmdCheckVariable::onVariableChanged(const std::string& name, double value)
{
    // Changes can still arrive while the registration lasts, so those after the command's end are
    // ignored.
    if (isExecuting() && name == m_name && value == m_value)
        notifySuccessful();
}

void CCmdCheckVariable::onTimeout()
{
    stopObserving();
    notifyFailed();
}

} // namespace CMDI
