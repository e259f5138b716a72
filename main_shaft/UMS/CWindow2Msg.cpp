/*
 * Requests from messages pass through known before they reach the window table, and window changes
 * travel back through the receiver list stored at registration. The base class supplies the
 * manager pointer and the calls that change a window.
 */
#include "main_shaft/UMS/CWindow2Msg.h"

#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/UMSTraceZone.h"

namespace UMS
{

// The CWindowCB calls treat an unknown name as a broken invariant, so a message must be stopped
// here first. A missing manager is refused and counted in the same way.
bool CWindow2Msg::known(const std::string& name)
{
    if (m_manager != nullptr && m_manager->hasWindow(name))
    {
        return true;
    }
    ++m_refused;
    trace(TCSI::eError, "window \"" + name + "\" is not in the window table: request refused");
    return false;
}

void CWindow2Msg::receive(const UMSI::CMsgUMSPositionRegisterWindow& message)
{
    if (!known(message.getWindowName()))
    {
        return;
    }
    // The minimum time goes back to 0 before the client is removed, so the request does not
    // outlive its registration.
    if (!message.getAdd())
    {
        setWindowMinTime(message.getWindowName(), 0, true);
    }
    registerWindow(message.getWindowName(), message.getAdd(), true, message.getReceiverList());
}

void CWindow2Msg::receive(const UMSI::CMsgUMSPositionSetMaxSpeed& message)
{
    if (known(message.getWindowName()))
    {
        setWindowMaxSpeed(message.getWindowName(), message.getSpeedRpm(), message.getUseBrake());
    }
}

void CWindow2Msg::receive(const UMSI::CMsgUMSPositionSetMinWindowTime& message)
{
    if (known(message.getWindowName()))
    {
        setWindowMinTime(message.getWindowName(), message.getMinTimeUs(), message.getUseBrake());
    }
}

void CWindow2Msg::onWindow(const std::string& name, bool inWindow, long direction,
                           unsigned long windowTimeUs, void* receiverList)
{
    // The pointer comes back as the void* that registerWindow stored, so the cast must name the
    // type the registration message supplied.
    auto* list = static_cast<UMSI::CWindow2ReceiverList*>(receiverList);
    // The list's own copy of the name outlives the queued message.
    const std::string* windowName = list != nullptr ? &list->getWindowName() : nullptr;
    if (windowName == nullptr)
    {
        return; // nobody registered through the registry
    }
    (void)name;
    CMsgUMSPositionWindowReachedSender::send(windowName, inWindow, static_cast<int32_t>(direction),
                                             static_cast<int32_t>(windowTimeUs), nullptr, list);
}

} // namespace UMS
