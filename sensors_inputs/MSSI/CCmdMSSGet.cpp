/*
 * Compares with the session's last set message first and follows later ones only if that does not
 * match. A match in onStateChanged or the timeout then ends the command.
 */
#include "sensors_inputs/MSSI/CCmdMSSGet.h"

#include "serialisation/SERI/Declare.h"

namespace MSSI
{

void CCmdMSSGet::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "State", m_state);
    SERI::declare(context, "Value", m_value);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdMSSGet::doExecute()
{
    CMSSCmdContext& last = context();
    if (matches(last.getState(), last.getValue()))
    {
        notifySuccessful();
        return;
    }
    // Deciding here keeps a zero timeout from ever registering the callback.
    if (m_timeoutMs == 0)
    {
        notifyFailed();
        return;
    }
    follow();
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdMSSGet::onStateChanged(int32_t state, int32_t value)
{
    if (isExecuting() && matches(state, value))
        finish(true);
}

} // namespace MSSI
