/*
 * Checks the last known state, then follows new messages until a violation fails the command or
 * the timeout ends it.
 */
#include "sensors_inputs/MSSI/CCmdMSSWait.h"

#include "serialisation/SERI/Declare.h"

namespace MSSI
{

void CCmdMSSWait::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "State", m_state);
    SERI::declare(context, "Value", m_value);
    SERI::declare(context, "InRange", m_inRange);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

bool CCmdMSSWait::isViolation(int32_t state, int32_t value) const
{
    // With State 1 and Value 50, both 1/70 and 2/50 are still in range because one part agrees;
    // only a message such as 2/70 violates.
    if (m_inRange)
        return state != m_state && (m_value < 0 || value != m_value);
    return state == m_state && (m_value < 0 || value == m_value);
}

void CCmdMSSWait::doExecute()
{
    CMSSCmdContext& last = context();
    if (isViolation(last.getState(), last.getValue()))
    {
        notifyFailed();
        return;
    }
    if (m_timeoutMs == 0)
    {
        notifySuccessful();
        return;
    }
    follow();
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdMSSWait::onStateChanged(int32_t state, int32_t value)
{
    if (isExecuting() && isViolation(state, value))
        finish(false);
}

void CCmdMSSWait::onTimeout()
{
    // Here the timeout means success, because no violation ended the hold earlier.
    if (isExecuting())
        finish(true);
}

} // namespace MSSI
