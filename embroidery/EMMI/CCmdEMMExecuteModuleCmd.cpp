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
    if (m_doneReceiver == nullptr)
    {
        m_doneReceiver =
            std::make_unique<TCmdAnswerReceiver<CMsgEMMEbyModuleCmdDone, CCmdEMMExecuteModuleCmd>>(
                *this);
        m_stateReceiver =
            std::make_unique<TCmdAnswerReceiver<CMsgEMMEbyModuleState, CCmdEMMExecuteModuleCmd>>(
                *this);
        m_hoopReceiver =
            std::make_unique<TCmdAnswerReceiver<CMsgEMMEbyHoopStatus, CCmdEMMExecuteModuleCmd>>(
                *this);
    }
    else
    {
        m_doneReceiver->registerAtChannel();
        m_stateReceiver->registerAtChannel();
        m_hoopReceiver->registerAtChannel();
    }
    m_request.start(send(m_command, m_data));
}

void CCmdEMMExecuteModuleCmd::onAnswer(const CMsgEMMEbyModuleCmdDone& done)
{
    answer(done.getMsgId(), done.getResult());
}

void CCmdEMMExecuteModuleCmd::onAnswer(const CMsgEMMEbyModuleState& state)
{
    answer(state.getMsgId(), state.getCmdDone());
}

void CCmdEMMExecuteModuleCmd::onAnswer(const CMsgEMMEbyHoopStatus& status)
{
    if (status.getMovingStatus() == HOOP_AT_REST)
        answer(status.getMsgId(), true);
    else if (status.getMovingStatus() == HOOP_MOVE_FAILED)
        answer(status.getMsgId(), false);
}

void CCmdEMMExecuteModuleCmd::answer(int32_t msgId, bool successful)
{
    if (!isExecuting() || !m_request.isAnsweredBy(msgId))
        return;
    unregister();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdEMMExecuteModuleCmd::doStop()
{
    unregister();
}

void CCmdEMMExecuteModuleCmd::unregister()
{
    if (m_doneReceiver == nullptr)
        return;
    m_doneReceiver->unregisterFromChannel();
    m_stateReceiver->unregisterFromChannel();
    m_hoopReceiver->unregisterFromChannel();
}

} // namespace EMMI
