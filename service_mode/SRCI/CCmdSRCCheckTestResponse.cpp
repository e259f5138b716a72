/*
 * Compares the last delivered response with the expected one and, if they differ, listens until a
 * matching message, the timeout or a stop ends the wait.
 */
#include "service_mode/SRCI/CCmdSRCCheckTestResponse.h"

#include "serialisation/SERI/Declare.h"

namespace SRCI
{

void CCmdSRCCheckTestResponse::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "Response", m_response);
}

void CCmdSRCCheckTestResponse::doExecute()
{
    if (CMsgSRCTestResponse::getLastResponse() == m_response)
    {
        notifySuccessful();
        return;
    }
    // Zero is settled before the listener starts, so this path has nothing to stop.
    if (m_timeoutMs == 0)
    {
        notifyFailed();
        return;
    }
    m_listener.listen(*this);
    // A response delivered before the receiver stood is the last response by now.
    if (CMsgSRCTestResponse::getLastResponse() == m_response)
    {
        m_listener.stop();
        notifySuccessful();
        return;
    }
    // With -1 no timer is started and the listener alone keeps the command waiting.
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdSRCCheckTestResponse::onMessage(const CMsgSRCTestResponse& message)
{
    // A message handed over after the command has ended must not notify again. While 3 (Passed) is
    // expected, 1 (Running) leaves the listener in place.
    if (!isExecuting() || message.getResponse() != m_response)
        return;
    m_listener.stop();
    notifySuccessful();
}

void CCmdSRCCheckTestResponse::onTimeout()
{
    m_listener.stop();
    if (isExecuting())
        notifyFailed();
}

} // namespace SRCI
