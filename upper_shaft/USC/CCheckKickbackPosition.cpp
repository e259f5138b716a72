#include "upper_shaft/USC/CCheckKickbackPosition.h"

#include "upper_shaft/USC/CUpperShaftControl.h"

namespace USC
{

CCheckKickbackPosition::~CCheckKickbackPosition()
{
    unregisterWindow(WINDOW_NAME);
}

void CCheckKickbackPosition::start(CUpperShaftControl* control)
{
    m_windowName = WINDOW_NAME;
    m_control = control;
    registerWindow(m_windowName, 0);
}

void CCheckKickbackPosition::stop()
{
    if (!m_windowName.empty())
        unregisterWindow(m_windowName);
    m_windowName.clear();
}

void CCheckKickbackPosition::receive(const UMSI::CMsgUMSPositionWindowReached& message)
{
    // A report queued before stop may still arrive: it belongs to no check any more.
    if (m_windowName.empty() || message.getWindowName() != m_windowName)
        return;
    m_inWindow = message.getInWindow();
    if (m_control != nullptr)
        m_control->reportKickbackPosition(m_inWindow);
}

} // namespace USC
