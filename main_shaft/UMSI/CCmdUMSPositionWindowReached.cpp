/*
 * Subscribes to one window for as long as the command waits and judges each edge by side and
 * direction. Edges arrive through a small receiver object that forwards them to onWindow().
 * Success, failure, time-out and stop all unsubscribe through leave().
 */
#include "main_shaft/UMSI/CCmdUMSPositionWindowReached.h"

#include "serialisation/SERI/Declare.h"

namespace UMSI
{

void CCmdUMSPositionWindowReached::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "WindowName", m_windowName);
    SERI::declare(context, "InWindow", m_inWindow);
    SERI::declare(context, "Direction", m_direction);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdUMSPositionWindowReached::doExecute()
{
    if (m_receiver == nullptr)
        m_receiver = std::make_unique<CPositionWindowReachedReceiver>(*this);
    // This copy serves both as the filter in onWindow() and as the name to unregister.
    m_subscribedWindow = m_windowName;
    m_receiver->registerWindow(m_subscribedWindow, 0);
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUMSPositionWindowReached::onWindow(const CMsgUMSPositionWindowReached& message)
{
    if (!isExecuting() || message.getWindowName() != m_subscribedWindow)
        return;
    // With InWindow true and Direction 1, entering backward (-1) does not match: it fails the
    // command at TimeoutMs 0 and is otherwise passed over.
    if (message.getInWindow() == m_inWindow &&
        (m_direction == 0 || message.getDirection() == m_direction))
        finish(true);
    else if (m_timeoutMs == 0)
        finish(false);
}

void CCmdUMSPositionWindowReached::onTimeout()
{
    if (isExecuting())
        finish(false);
}

void CCmdUMSPositionWindowReached::leave()
{
    // A stop before the first execution has neither a receiver nor a subscribed name.
    if (m_receiver != nullptr && !m_subscribedWindow.empty())
        m_receiver->unregisterWindow(m_subscribedWindow);
}

void CCmdUMSPositionWindowReached::finish(bool successful)
{
    // Unsubscribing comes before the notification, so the command no longer holds the window when
    // it reports its end.
    leave();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace UMSI
