#include "main_shaft/UMSI/CCmdUMSCheckDriveState.h"

#include "serialisation/SERI/Declare.h"

namespace UMSI
{

void CCmdUMSCheckDriveState::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "State", m_state);
}

void CCmdUMSCheckDriveState::doExecute()
{
    if (CMsgUMSDriveState::getLastState() == m_state)
    {
        notifySuccessful();
        return;
    }
    if (m_timeoutMs == 0)
    {
        notifyFailed();
        return;
    }
    m_listener.listen(*this);
    // A drive state delivered before the listener stood is in the cache by now.
    if (CMsgUMSDriveState::getLastState() == m_state)
    {
        m_listener.stop();
        notifySuccessful();
        return;
    }
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUMSCheckDriveState::onMessage(const CMsgUMSDriveState& message)
{
    if (!isExecuting() || message.getState() != m_state)
        return;
    m_listener.stop();
    notifySuccessful();
}

void CCmdUMSCheckDriveState::onTimeout()
{
    m_listener.stop();
    if (isExecuting())
        notifyFailed();
}

} // namespace UMSI
