/*
 * Sends lock and release requests through one sender kept in the session, and for a lock waits for
 * the answer that carries its serial.
 */
#include "main_shaft/UMSI/CCmdUMSDisableStart.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

namespace UMSI
{

CCmdUMSDisableStart::CUMSDisableStartContext&
CCmdUMSDisableStart::CUMSDisableStartContext::get(CMDI::CCmdSession& session)
{
    // Looked up by type, so the first command of a session creates the sender and later ones reuse
    // it. A second sender would be a separate party and could not undo the first one's lock.
    if (auto* found = dynamic_cast<CUMSDisableStartContext*>(
            session.findContext(typeid(CUMSDisableStartContext))))
        return *found;
    auto* made = new CUMSDisableStartContext();
    session.addContext(made);
    return *made;
}

void CCmdUMSDisableStart::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Disable", m_disable);
}

void CCmdUMSDisableStart::doExecute()
{
    CUMSDisableStartContext& context = CUMSDisableStartContext::get(*getSession());
    if (!m_disable)
    {
        m_serial = context.disableStart(false);
        notifySuccessful();
        return;
    }
    // Listening starts before the request goes out, so a quick answer is not missed.
    m_answer.listen(*this);
    m_serial = context.disableStart(true);
}

void CCmdUMSDisableStart::onMessage(const CMsgUMSDisableStartResult& message)
{
    if (!isExecuting() || static_cast<uint32_t>(message.getId()) != m_serial)
        return;
    m_answer.stop();
    // Any state but 0 fails the command, but no release is sent here.
    if (message.getState() == 0)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace UMSI
