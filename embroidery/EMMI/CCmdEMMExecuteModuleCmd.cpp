/*
 * Sends one command word and lets three types of answer end the command, whichever settles it
 * first. Each onMessage overload reduces its message to a success flag and hands it to the shared
 * answer(), which checks the request number, stops all the waits and reports the outcome.
 */
#include "embroidery/EMMI/CCmdEMMExecuteModuleCmd.h"

#include "serialisation/TCSI/ETraceLevel.h"

namespace EMMI
{

CCmdEMMExecuteModuleCmd::CCmdEMMExecuteModuleCmd() = default;

CCmdEMMExecuteModuleCmd::CCmdEMMExecuteModuleCmd(const std::string& command,
                                                 const std::string& data)
    : m_command(command), m_data(data)
{
}

CCmdEMMExecuteModuleCmd::~CCmdEMMExecuteModuleCmd() = default;

void CCmdEMMExecuteModuleCmd::doExecute()
{
    if (CMsgEMMExecuteEbyModuleCmd::getReceiverCount() == 0)
    {
        trace("No embroidery module takes the command", TCSI::eWarning);
        notifyFailed();
        return;
    }
    // The module may answer with any of the three message types, so each has its own wait, and all
    // three later get the same request number.
    m_doneWait.listen(*this);
    m_stateWait.listen(*this);
    m_hoopWait.listen(*this);
    startTimeout(MODULE_ANSWER_TIMEOUT_MS);
    const uint32_t request = send(m_command, m_data);
    m_doneWait.expect(request);
    m_stateWait.expect(request);
    m_hoopWait.expect(request);
}

void CCmdEMMExecuteModuleCmd::onMessage(const CMsgEMMEbyModuleCmdDone& done)
{
    answer(done, done.getResult());
}

void CCmdEMMExecuteModuleCmd::onMessage(const CMsgEMMEbyModuleState& state)
{
    answer(state, state.getCmdDone());
}

void CCmdEMMExecuteModuleCmd::onMessage(const CMsgEMMEbyHoopStatus& status)
{
    // Status 1, a moving hoop, matches neither branch, so the command goes on waiting for a later
    // answer or the timeout.
    if (status.getMovingStatus() == HOOP_AT_REST)
        answer(status, true);
    else if (status.getMovingStatus() == HOOP_MOVE_FAILED)
        answer(status, false);
}

template <class Msg> void CCmdEMMExecuteModuleCmd::answer(const Msg& answer, bool successful)
{
    // m_doneWait can stand in for the other two waits here because doExecute gave all three the
    // same request number.
    if (!isExecuting() || !m_doneWait.isAnsweredBy(answer.getMsgId()))
        return;
    stopWaiting();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdEMMExecuteModuleCmd::onTimeout()
{
    stopWaiting();
    if (isExecuting())
        notifyFailed();
}

void CCmdEMMExecuteModuleCmd::doStop()
{
    stopWaiting();
}

void CCmdEMMExecuteModuleCmd::stopWaiting()
{
    m_doneWait.stop();
    m_stateWait.stop();
    m_hoopWait.stop();
}

} // namespace EMMI
