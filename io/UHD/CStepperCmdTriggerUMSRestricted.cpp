/*
 * Follows one named window through its messages and fires a command either at once in arm, when
 * the window can be used already, or later in receive, when it opens. m_armedNotify marks a
 * command still waiting and m_fired one that has been triggered; while either is set, messages of
 * a newly chosen window are only stored. commandFinished ends in reset, which clears both and then
 * lets the stored window take over.
 */
#include "io/UHD/CStepperCmdTriggerUMSRestricted.h"

#include "io/IOPI/IDigitalOutput.h"
#include "io/UHD/IStepperCmd.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "platform/oxf/OXF.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace UHD
{

CStepperCmdTriggerUMSRestricted::CStepperCmdTriggerUMSRestricted(const std::string& windowName)
    : m_windowName(windowName)
{
    if (!m_windowName.empty())
        registerWindow(m_windowName, 0);
}

int32_t CStepperCmdTriggerUMSRestricted::limited(int32_t timeUs)
{
    return std::min(timeUs, MAX_WINDOW_TIME_US);
}

bool CStepperCmdTriggerUMSRestricted::isInWindow()
{
    // State 1: the drive is still positioning towards a window.
    return m_inWindow && UMSI::CMsgUMSDriveState::getLastState() != 1;
}

bool CStepperCmdTriggerUMSRestricted::openedInThisTick() const
{
    return m_inWindow && m_openedAtTick == OXF::getTicks();
}

void CStepperCmdTriggerUMSRestricted::sendMinWindowTime(uint32_t timeUs)
{
    UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeSender::send(
        timeUs, m_windowName);
}

void CStepperCmdTriggerUMSRestricted::arm(IStepperCmd* command, IStepperCmdTriggerCB* notify)
{
    TCSI_ASSERT_TEXT(notify != nullptr, "trigger armed without notify");
    const int32_t duration = command != nullptr ? command->getMotionDuration() : 0;
    // A duration of zero or less asks for no window time. With a base of 50000, a move of 80000
    // sends 80000 here and reset sends 50000 again; a move of 30000 sends nothing in either place.
    m_requiredTime = duration > 0 ? static_cast<uint32_t>(duration) : 0;
    if (m_requiredTime > 0 && m_requiredTime > m_baseMinWindowTime)
        sendMinWindowTime(m_requiredTime);
    // The second test matters while the last drive state is 1: isInWindow is then false even for a
    // window that has just opened.
    if (isInWindow() || openedInThisTick())
    {
        m_fired = true;
        notify->triggered();
        return;
    }
    m_armedNotify = notify;
}

void CStepperCmdTriggerUMSRestricted::reset()
{
    m_fired = false;
    m_armedNotify = nullptr;
    if (m_requiredTime != 0)
    {
        if (m_requiredTime > m_baseMinWindowTime)
            sendMinWindowTime(m_baseMinWindowTime);
        m_requiredTime = 0;
    }
    if (!m_pendingWindowName.empty())
    {
        changeWindow();
        m_inWindow = m_pendingInWindow;
        m_windowTime = m_pendingWindowTime;
    }
}

void CStepperCmdTriggerUMSRestricted::commandFinished(IStepperCmd* command)
{
    (void)command;
    // Has to come before reset, which clears m_fired.
    if (m_signalOutput != nullptr && m_fired)
        (void)m_signalOutput->write(0);
    reset();
}

void CStepperCmdTriggerUMSRestricted::changeWindow()
{
    // Nothing is registered here, because setWindowName subscribed the pending window when it was
    // chosen.
    if (!m_windowName.empty())
        unregisterWindow(m_windowName);
    m_windowName = m_pendingWindowName;
    m_pendingWindowName.clear();
}

void CStepperCmdTriggerUMSRestricted::receive(const UMSI::CMsgUMSPositionWindowReached& message)
{
    const std::string& name = message.getWindowName();
    const int32_t timeUs = message.getWindowTimeUs();
    if (!m_pendingWindowName.empty() && name == m_pendingWindowName)
    {
        if (m_armedNotify != nullptr || m_fired)
        {
            m_pendingInWindow = message.getInWindow();
            if (timeUs >= 0)
                m_pendingWindowTime = limited(timeUs);
            return;
        }
        // With nothing armed or fired, the new window becomes current on its first message, which
        // is then handled below like any other.
        changeWindow();
    }
    if (name != m_windowName)
        return;
    if (timeUs >= 0)
        m_windowTime = limited(timeUs);
    // Stamps the change from closed to open; a repeated open message must not renew the tick, or
    // an old opening would pass for a new one.
    if (message.getInWindow() && !m_inWindow)
        m_openedAtTick = OXF::getTicks();
    m_inWindow = message.getInWindow();
    if (m_inWindow && m_armedNotify != nullptr)
    {
        m_fired = true;
        if (m_signalOutput != nullptr)
            (void)m_signalOutput->write(1);
        // Cleared before the call, so that a command armed from within triggered() is not wiped
        // afterwards.
        IStepperCmdTriggerCB* notify = m_armedNotify;
        m_armedNotify = nullptr;
        notify->triggered();
    }
}

void CStepperCmdTriggerUMSRestricted::setWindowName(const std::string& name)
{
    if (name == m_windowName)
    {
        // Back to the current window before a change took effect: the change is dropped.
        if (!m_pendingWindowName.empty())
        {
            unregisterWindow(m_pendingWindowName);
            m_pendingWindowName.clear();
        }
        return;
    }
    if (!m_pendingWindowName.empty() && m_pendingWindowName != name)
        unregisterWindow(m_pendingWindowName);
    if (name != m_pendingWindowName)
    {
        m_pendingWindowName = name;
        if (!name.empty())
        {
            // State stored for an earlier pending window must not be taken for this one's.
            m_pendingInWindow = false;
            m_pendingWindowTime = 0;
            registerWindow(name, m_baseMinWindowTime);
        }
    }
}

void CStepperCmdTriggerUMSRestricted::setMinWindowTime(uint32_t timeUs)
{
    if (timeUs == m_baseMinWindowTime)
        return;
    m_baseMinWindowTime = timeUs;
    // A larger need of the armed command stays in force: a new base of 50000 with 80000 required
    // sends 80000.
    sendMinWindowTime(std::max(timeUs, m_requiredTime));
}

} // namespace UHD
