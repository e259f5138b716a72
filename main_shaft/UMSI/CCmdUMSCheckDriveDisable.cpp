#include "main_shaft/UMSI/CCmdUMSCheckDriveDisable.h"

#include "serialisation/SERI/Declare.h"

namespace UMSI
{

void CCmdUMSCheckDriveDisable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "Set", m_set);
}

void CCmdUMSCheckDriveDisable::doExecute()
{
    if (CMsgUMSDisableStart::getLastSet() == m_set)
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
    // A lock message delivered before the listener stood is in the cache by now.
    if (CMsgUMSDisableStart::getLastSet() == m_set)
    {
        m_listener.stop();
        notifySuccessful();
        return;
    }
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUMSCheckDriveDisable::onMessage(const CMsgUMSDisableStart& message)
{
    if (!isExecuting() || message.getSet() != m_set)
        return;
    m_listener.stop();
    notifySuccessful();
}

void CCmdUMSCheckDriveDisable::onTimeout()
{
    m_listener.stop();
    if (isExecuting())
        notifyFailed();
}

} // namespace UMSI
