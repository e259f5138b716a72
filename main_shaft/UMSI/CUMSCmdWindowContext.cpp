/*
 * Turns a command's request into a subscription or its end, and passes the window events on to the
 * callback; an event that finds no callback is dropped, not kept.
 */
#include "main_shaft/UMSI/CUMSCmdWindowContext.h"

#include "scripts/CMDI/CCmdSession.h"

namespace UMSI
{

CUMSCmdWindowContext& CUMSCmdWindowContext::get(CMDI::CCmdSession& session)
{
    if (auto* found =
            dynamic_cast<CUMSCmdWindowContext*>(session.findContext(typeid(CUMSCmdWindowContext))))
        return *found;
    auto* made = new CUMSCmdWindowContext();
    session.addContext(made);
    return *made;
}

void CUMSCmdWindowContext::setWindow(const std::string& windowName, bool subscribe)
{
    if (subscribe)
        registerWindow(windowName, 0);
    else
        unregisterWindow(windowName);
}

void CUMSCmdWindowContext::clearCallback(IUMSCmdWindowContextCB* callback)
{
    // A command that goes late must not take off the one that registered after it.
    if (m_callback == callback)
        m_callback = nullptr;
}

void CUMSCmdWindowContext::receive(const CMsgUMSPositionWindowReached& message)
{
    if (m_callback != nullptr)
        m_callback->onWindow(message.getInWindow());
}

} // namespace UMSI
