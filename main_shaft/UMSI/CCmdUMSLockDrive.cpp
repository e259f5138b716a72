/*
 * Wraps nested commands in a start lock. The lock request is answered first; a moving drive then
 * adds a wait for state 0, and runNested() starts the children. Every ending goes through
 * release(), which drops both listeners and the lock.
 */
#include "main_shaft/UMSI/CCmdUMSLockDrive.h"

#include "serialisation/SERI/Declare.h"

namespace UMSI
{

CCmdUMSLockDrive::~CCmdUMSLockDrive()
{
    release();
}

void CCmdUMSLockDrive::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "NestedCommands", m_nestedCommands, CMDI::ICmdFactory::getInstance());
}

void CCmdUMSLockDrive::getChildren(std::vector<ICmd*>& out)
{
    if (m_nestedCommands)
        out.push_back(m_nestedCommands.get());
}

void CCmdUMSLockDrive::doExecute()
{
    m_nestedRunning = false;
    m_answer.listen(*this);
    m_serial = m_sender.send(true);
    m_locked = true;
}

void CCmdUMSLockDrive::onMessage(const CMsgUMSDisableStartResult& message)
{
    // Answers to other parties' requests carry other serials and are skipped.
    if (!isExecuting() || m_nestedRunning || static_cast<uint32_t>(message.getId()) != m_serial)
        return;
    m_answer.stop();
    if (message.getState() == 0)
    {
        runNested();
        return;
    }
    if (m_timeoutMs == 0)
    {
        release();
        notifyFailed();
        return;
    }
    // The timer starts before the nested run and is not restarted, so it covers both phases. When
    // the first answer is already state 0, this point is not reached and no timer runs.
    m_driveState.listen(*this);
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
    // The move may have ended before the listener stood.
    if (CMsgUMSDriveState::getLastState() == 0)
        runNested();
}

void CCmdUMSLockDrive::onMessage(const CMsgUMSDriveState& message)
{
    if (isExecuting() && !m_nestedRunning && message.getState() == 0)
        runNested();
}

void CCmdUMSLockDrive::runNested()
{
    // Set before the children start, so another stand-still message cannot start them a second
    // time.
    m_nestedRunning = true;
    m_driveState.stop();
    if (!m_nestedCommands)
    {
        release();
        notifySuccessful();
        return;
    }
    start(*m_nestedCommands);
}

void CCmdUMSLockDrive::childSucceeded()
{
    release();
    notifySuccessful();
}

void CCmdUMSLockDrive::childFailed()
{
    release();
    notifyFailed();
}

void CCmdUMSLockDrive::onTimeout()
{
    if (!isExecuting())
        return;
    // The children are stopped before the lock goes, so that they do not go on working with a
    // drive that may start.
    if (m_nestedRunning && m_nestedCommands)
        m_nestedCommands->stop();
    release();
    notifyFailed();
}

void CCmdUMSLockDrive::doStop()
{
    ACmdContainer::doStop();
    release();
}

// May be called repeatedly: m_locked lets just the first call after a lock send the release, so
// the destructor does nothing more after a normal end.
void CCmdUMSLockDrive::release()
{
    m_driveState.stop();
    m_answer.stop();
    if (m_locked)
    {
        m_locked = false;
        static_cast<void>(m_sender.send(false));
    }
}

} // namespace UMSI
