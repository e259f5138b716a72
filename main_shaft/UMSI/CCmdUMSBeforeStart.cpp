/*
 * Tracks the handshake with two flags: m_active while the receiver takes part, m_pending from the
 * start message until its acknowledgement. The child's result, a time-out, a stop and destruction
 * all go through leave, which settles both. Where a result is reported after that, the handshake
 * has already been left.
 */
#include "main_shaft/UMSI/CCmdUMSBeforeStart.h"

#include "serialisation/SERI/Declare.h"

namespace UMSI
{

CCmdUMSBeforeStart::~CCmdUMSBeforeStart()
{
    leave();
}

void CCmdUMSBeforeStart::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "CommandBeforeStart", m_commandBeforeStart,
                  CMDI::ICmdFactory::getInstance());
}

void CCmdUMSBeforeStart::getChildren(std::vector<ICmd*>& out)
{
    if (m_commandBeforeStart)
        out.push_back(m_commandBeforeStart.get());
}

void CCmdUMSBeforeStart::doExecute()
{
    if (m_timeoutMs == 0)
    {
        notifyFailed();
        return;
    }
    if (m_receiver == nullptr)
        m_receiver = std::make_unique<CReceiver>(*this);
    m_pending = false;
    m_receiver->activate();
    m_active = true;
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUMSBeforeStart::onMessage(const CMsgUMSImmediatelyBeforeStart&)
{
    if (!m_active)
        return;
    m_pending = true;
    // A message taken when the command is not executing is still acknowledged, but reports no
    // result.
    if (!isExecuting() || !m_commandBeforeStart)
    {
        const bool executing = isExecuting();
        leave();
        if (executing)
            notifySuccessful();
        return;
    }
    start(*m_commandBeforeStart);
}

void CCmdUMSBeforeStart::childSucceeded()
{
    leave();
    notifySuccessful();
}

void CCmdUMSBeforeStart::childFailed()
{
    leave();
    notifyFailed();
}

void CCmdUMSBeforeStart::onTimeout()
{
    if (!isExecuting())
        return;
    // The child is started only by the start message, so without m_pending there is none to stop.
    if (m_pending && m_commandBeforeStart)
        m_commandBeforeStart->stop();
    leave();
    notifyFailed();
}

void CCmdUMSBeforeStart::doStop()
{
    ACmdContainer::doStop();
    leave();
}

void CCmdUMSBeforeStart::leave()
{
    if (!m_active)
        return;
    // Cleared first, so a repeated leave, such as the destructor's after a normal end, does
    // nothing.
    m_active = false;
    if (m_pending)
    {
        m_pending = false;
        m_receiver->acknowledge();
    }
    m_receiver->deactivate();
}

} // namespace UMSI
