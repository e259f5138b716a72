/*
 * Records each set message for the session's commands and passes it on to the current callback.
 */
#include "sensors_inputs/MSSI/CMSSCmdContext.h"

#include "scripts/CMDI/CCmdSession.h"

namespace MSSI
{

CMSSCmdContext& CMSSCmdContext::find(CMDI::CCmdSession& session)
{
    // The type serves as the key, so later calls find the same context instead of adding another.
    if (auto* found = dynamic_cast<CMSSCmdContext*>(session.findContext(typeid(CMSSCmdContext))))
        return *found;
    auto* made = new CMSSCmdContext();
    session.addContext(made);
    return *made;
}

void CMSSCmdContext::sendResult(int32_t state)
{
    CMsgMSSResult::CMsgMSSResultSender::send(m_lastId, state);
}

void CMSSCmdContext::clearCallback(IMSSCmdContextCB* callback)
{
    // A command that ends late must not unhook a newer one.
    if (m_callback == callback)
        m_callback = nullptr;
}

void CMSSCmdContext::receive(const CMsgMSSSet& message)
{
    // Stored before the callback runs, so the getters already show this message.
    m_lastId = static_cast<int32_t>(message.getSerialNumber());
    m_lastState = message.getState();
    m_lastValue = static_cast<int32_t>(message.getValue());
    if (m_callback != nullptr)
        m_callback->onStateChanged(m_lastState, m_lastValue);
}

} // namespace MSSI
