/*
 * Requests a move and stays active until a result with the same serial reports success or failure.
 * The result listener is dropped on each ending, including stop and time-out.
 */
#include "main_shaft/UMSI/CCmdUMSMoveToWindow.h"

#include "serialisation/SERI/Declare.h"

namespace UMSI
{

namespace
{
constexpr int32_t SHORTEST_TIMEOUT_MS = 10;
}

void CCmdUMSMoveToWindow::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "WindowName", m_windowName);
    SERI::declare(context, "SoftStop", m_softStop);
    SERI::declare(context, "Direction", m_direction);
    SERI::declare(context, "Rotations", m_rotations);
    SERI::declare(context, "Speed", m_speed);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdUMSMoveToWindow::doExecute()
{
    // The listener stands before the request is sent, so an early result is not lost.
    m_results.listen(*this);
    m_serial = send(m_windowName, m_softStop, m_direction, m_rotations, m_speed);
    // Without this, 0 would start no timer below and would wait without limit like a negative
    // value.
    if (m_timeoutMs == 0)
        m_timeoutMs = SHORTEST_TIMEOUT_MS;
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUMSMoveToWindow::onMessage(const CMsgUMSResult& message)
{
    if (!isExecuting() || static_cast<uint32_t>(message.getId()) != m_serial)
        return;
    // Other states, such as 1 for a move under way, match neither branch and leave the listener in
    // place.
    if (message.getState() == 0)
    {
        m_results.stop();
        notifySuccessful();
    }
    else if (message.getState() == -1)
    {
        m_results.stop();
        notifyFailed();
    }
}

void CCmdUMSMoveToWindow::onTimeout()
{
    m_results.stop();
    if (isExecuting())
        notifyFailed();
}

} // namespace UMSI
