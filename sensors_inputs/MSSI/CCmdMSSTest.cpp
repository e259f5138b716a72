/*
 * Runs the exchange in two phases told apart by m_waiting: first for the set message, then for the
 * delayed answer. The receiver feeds onSet, and onTimeout serves both phases.
 */
#include "sensors_inputs/MSSI/CCmdMSSTest.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSSI
{

void CCmdMSSTest::CMSSSetReceiver::receive(const CMsgMSSSet& message)
{
    TCSI_ASSERT(m_command != nullptr);
    m_command->onSet(message);
}

CCmdMSSTest::CCmdMSSTest() = default;

CCmdMSSTest::~CCmdMSSTest() = default;

void CCmdMSSTest::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "State", m_state);
    SERI::declare(context, "Result", m_result);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "WaitMs", m_waitMs);
    SERI::declare(context, "WaitState", m_waitState);
}

void CCmdMSSTest::doExecute()
{
    // Made here so that it receives on the session's thread.
    if (!m_receiver)
        m_receiver = std::make_unique<CMSSSetReceiver>(this);
    m_waiting = true;
    if (m_timeoutMs == 0)
        m_timeoutMs = 10;
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdMSSTest::onSet(const CMsgMSSSet& message)
{
    // The receiver outlives an execution, so messages can arrive while the command is not running.
    if (!isExecuting())
        return;
    if (message.getState() != m_state)
    {
        if (!m_waitState)
            notifyFailed();
        return;
    }
    // Kept because the final answer in onTimeout must name the same message as this echo.
    m_matchedId = static_cast<int32_t>(message.getSerialNumber());
    CMsgMSSResult::CMsgMSSResultSender::send(m_matchedId, m_state);
    // A negative WaitMs takes neither branch: m_waiting stays true, so a running TimeoutMs later
    // fails the command without sending Result.
    if (m_waitMs == 0)
    {
        notifySuccessful();
    }
    else if (m_waitMs > 0)
    {
        m_waiting = false;
        startTimeout(m_waitMs);
    }
}

void CCmdMSSTest::onTimeout()
{
    if (!isExecuting())
        return;
    if (m_waiting)
    {
        notifyFailed();
        return;
    }
    CMsgMSSResult::CMsgMSSResultSender::send(m_matchedId, m_result);
    notifySuccessful();
}

} // namespace MSSI
