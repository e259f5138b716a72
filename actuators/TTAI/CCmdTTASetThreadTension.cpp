/*
 * Requests a thread tension and succeeds once a stepper report shows that tension state. A report
 * and the timeout can each end the command; whichever comes first stops the listener, and the
 * isExecuting check turns the other away.
 */
#include "actuators/TTAI/CCmdTTASetThreadTension.h"

#include "serialisation/SERI/Declare.h"

namespace TTAI
{

void CCmdTTASetThreadTension::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ThreadTension", m_threadTension);
    SERI::declare(context, "TimeOut", m_timeOut);
}

void CCmdTTASetThreadTension::doExecute()
{
    if (m_timeOut == 0)
    {
        notifyFailed();
        return;
    }
    // Listening before the request goes out, so that no report is missed.
    m_listener.listen(*this);
    static_cast<void>(m_sender.send(m_threadTension));
    // Without a positive time the command waits for the report alone.
    if (m_timeOut > 0)
        startTimeout(m_timeOut);
}

void CCmdTTASetThreadTension::onMessage(const CMsgTTAStepperStateChanged& report)
{
    // Reports of another tension state are passed over, and listening goes on.
    if (!isExecuting() || report.getTensionState() != m_threadTension)
        return;
    m_listener.stop();
    notifySuccessful();
}

void CCmdTTASetThreadTension::onTimeout()
{
    if (!isExecuting())
        return;
    m_listener.stop();
    notifyFailed();
}

} // namespace TTAI
