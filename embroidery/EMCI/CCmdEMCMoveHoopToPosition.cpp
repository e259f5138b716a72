/*
 * Each execution sends at most one move request, then ends on the accepted report or the timeout,
 * with m_wait deciding which report counts.
 */
#include "embroidery/EMCI/CCmdEMCMoveHoopToPosition.h"

#include "serialisation/TCSI/ETraceLevel.h"

namespace EMCI
{

CCmdEMCMoveHoopToPosition::CCmdEMCMoveHoopToPosition() = default;

CCmdEMCMoveHoopToPosition::CCmdEMCMoveHoopToPosition(int32_t cmdId, int32_t timeOut)
    : m_cmdId(cmdId), m_timeOut(timeOut)
{
}

CCmdEMCMoveHoopToPosition::~CCmdEMCMoveHoopToPosition() = default;

void CCmdEMCMoveHoopToPosition::doExecute()
{
    // A default-constructed command has timeout 0 and fails here, even without a module.
    if (m_timeOut <= 0)
    {
        notifyFailed();
        return;
    }
    if (EMMI::CMsgEMMMoveHoopToDefinedPosition::getReceiverCount() == 0)
    {
        trace("No embroidery module took the request: hoop not moved", TCSI::eWarning);
        notifySuccessful();
        return;
    }
    // Tested after the receiver count, so CmdId 7 fails only where something receives the request.
    if (m_cmdId < 1 || m_cmdId > 3)
    {
        notifyFailed();
        return;
    }
    // Listening starts before the send, so a quick answer finds its receiver.
    m_wait.listen(*this);
    startTimeout(m_timeOut);
    m_wait.expect(send(m_cmdId - 1));
}

void CCmdEMCMoveHoopToPosition::onMessage(const EMMI::CMsgEMMEbyModuleMoved& answer)
{
    if (!m_wait.accept(answer, isExecuting()))
        return;
    if (answer.getCmdDone())
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdEMCMoveHoopToPosition::onTimeout()
{
    m_wait.stop();
    // A timeout that arrives once the command has ended reports nothing.
    if (isExecuting())
        notifyFailed();
}

void CCmdEMCMoveHoopToPosition::doStop()
{
    m_wait.stop();
}

} // namespace EMCI
