#include "stitch_regulator/ASL/CPositionNotification.h"

#include "stitch_regulator/ASL/IPositionNotificationCB.h"

namespace ASL
{

void CPositionNotification::receive(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (message.getInWindow() && m_callback != nullptr)
        m_callback->onPositionReached(m_id);
}

void CPositionNotification::registerWindow()
{
    CMsgUMSPositionWindowReachedReceiver::registerWindow(m_windowName, 0);
}

void CPositionNotification::unregisterWindow()
{
    CMsgUMSPositionWindowReachedReceiver::unregisterWindow(m_windowName);
}

} // namespace ASL
