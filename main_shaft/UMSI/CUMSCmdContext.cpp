/*
 * Ties a session's moves to their results through the serial number that send() returns:
 * moveToWindow keeps it, and receive accepts just the messages whose Id equals it.
 */
#include "main_shaft/UMSI/CUMSCmdContext.h"

#include "scripts/CMDI/CCmdSession.h"

namespace UMSI
{

CUMSCmdContext& CUMSCmdContext::get(CMDI::CCmdSession& session)
{
    // The session is searched by type, so later commands of a session find the context the first
    // one made.
    if (auto* found = dynamic_cast<CUMSCmdContext*>(session.findContext(typeid(CUMSCmdContext))))
        return *found;
    auto* made = new CUMSCmdContext();
    session.addContext(made);
    return *made;
}

void CUMSCmdContext::moveToWindow(const std::string& windowName, bool softStop, int32_t direction,
                                  uint32_t rotations, uint32_t speed)
{
    // A new move: the results of the one before no longer tell anything.
    m_hasResult = false;
    m_requestSerial = send(windowName, softStop, direction, rotations, speed);
}

void CUMSCmdContext::clearCallback(IUMSCmdContextCB* callback)
{
    if (m_callback == callback)
        m_callback = nullptr;
}

void CUMSCmdContext::receive(const CMsgUMSResult& message)
{
    // Serial 0 stands for no move sent yet, so even a result with Id 0 is dropped then.
    if (m_requestSerial == 0 || static_cast<uint32_t>(message.getId()) != m_requestSerial)
        return;
    m_left = message.getLeft();
    m_reason = message.getReason();
    m_state = message.getState();
    m_hasResult = true;
    // The fields are stored first, so a callback that reads the getters sees this result.
    if (m_callback != nullptr)
        m_callback->onResult(m_state, m_reason);
}

} // namespace UMSI
