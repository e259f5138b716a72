/*
 * Compares the last delivered value with the wanted state and, only if they differ, listens until
 * a matching message, the timeout or a stop ends the wait.
 */
#include "io/UTOI/CCmdUTOCheckSensorValueChanged.h"

#include "serialisation/SERI/Declare.h"

namespace UTOI
{

void CCmdUTOCheckSensorValueChanged::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "UTOSensorValueSet", m_expectedState);
}

void CCmdUTOCheckSensorValueChanged::doExecute()
{
    if ((CMsgUTOSensorValueChanged::getLastNewValue() != 0) == m_expectedState)
    {
        notifySuccessful();
        return;
    }
    // Listening starts before the second look, so no value can fall between the two.
    m_listener.listen(*this);
    // A value delivered before the receiver stood is in the cache by now.
    if ((CMsgUTOSensorValueChanged::getLastNewValue() != 0) == m_expectedState)
    {
        m_listener.stop();
        notifySuccessful();
        return;
    }
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUTOCheckSensorValueChanged::onMessage(const CMsgUTOSensorValueChanged& message)
{
    // A value that does not match leaves the command waiting.
    if (!isExecuting() || (message.getNewValue() != 0) != m_expectedState)
        return;
    m_listener.stop();
    notifySuccessful();
}

void CCmdUTOCheckSensorValueChanged::onTimeout()
{
    // The receiver is stopped before the result is reported.
    m_listener.stop();
    if (isExecuting())
        notifyFailed();
}

} // namespace UTOI
