/*
 * Brackets the nested command with a lock and an unlock message, and passes its result on.
 * Success, failure and stop all go through unlock, where m_locked ensures that one lock is matched
 * by one release.
 */
#include "machine_control/MACI/CCmdMACLockSystemMode.h"

#include "serialisation/SERI/Declare.h"

namespace MACI
{

CCmdMACLockSystemMode::CCmdMACLockSystemMode() = default;

CCmdMACLockSystemMode::~CCmdMACLockSystemMode() = default;

void CCmdMACLockSystemMode::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "NestedCommands", m_nested, CMDI::ICmdFactory::getInstance());
}

void CCmdMACLockSystemMode::getChildren(std::vector<ICmd*>& out)
{
    if (m_nested)
        out.push_back(m_nested.get());
}

void CCmdMACLockSystemMode::doExecute()
{
    if (!m_nested)
    {
        notifyFailed();
        return;
    }
    if (m_sender == nullptr)
        m_sender = std::make_unique<CMsgMACLockSystemMode::CMsgMACLockSystemModeSender>();
    m_sender->send(true);
    // Set before the start, so that a nested command ending within that call still finds the lock
    // to release.
    m_locked = true;
    start(*m_nested);
}

void CCmdMACLockSystemMode::unlock()
{
    if (m_locked)
    {
        m_locked = false;
        m_sender->send(false);
    }
}

void CCmdMACLockSystemMode::childFailed()
{
    unlock();
    notifyFailed();
}

void CCmdMACLockSystemMode::childSucceeded()
{
    unlock();
    notifySuccessful();
}

void CCmdMACLockSystemMode::doStop()
{
    unlock();
    ACmdContainer::doStop();
}

} // namespace MACI
