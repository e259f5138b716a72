/*
 * Execution turns on the listener, sends the request and arms the optional timeout; the first
 * report or the timeout then ends the wait, and either one stops the listener.
 */
#include "actuators/HSCI/CCmdHSCHookPositionToVariable.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

#include <algorithm>

namespace HSCI
{

void CCmdHSCHookPositionToVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Variable", m_variable);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdHSCHookPositionToVariable::doExecute()
{
    // Listening before asking: the report cannot pass by.
    m_reports.listen(*this);
    send(CMsgHSCGetHookPosition::REPORT);
    // TimeoutMs 0 or 20 waits 100 ms, 250 waits 250 ms, and -1 starts no timeout.
    if (m_timeoutMs >= 0)
        startTimeout(std::max(m_timeoutMs, MIN_TIMEOUT_MS));
}

void CCmdHSCHookPositionToVariable::onMessage(const CMsgHSCHookPosition& message)
{
    if (!isExecuting())
        return;
    m_reports.stop();
    getSession()->getVariableContext(true)->setVariable(m_variable, message.getPosition());
    notifySuccessful();
}

void CCmdHSCHookPositionToVariable::onTimeout()
{
    m_reports.stop();
    if (isExecuting())
        notifyFailed();
}

} // namespace HSCI
