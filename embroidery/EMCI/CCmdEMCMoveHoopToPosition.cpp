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
    if (m_cmdId < 1 || m_cmdId > 3)
    {
        notifyFailed();
        return;
    }
    if (m_receiver == nullptr)
        m_receiver = std::make_unique<CMoveHoopToPositionReceiver>(*this);
    else
        m_receiver->registerAtChannel();
    startTimeout(m_timeOut);
    m_request.start(send(m_cmdId - 1));
}

void CCmdEMCMoveHoopToPosition::onAnswer(const EMMI::CMsgEMMEbyModuleMoved& answer)
{
    if (!isExecuting())
    {
        unregister();
        return;
    }
    if (!m_request.isAnsweredBy(answer.getMsgId()))
        return;
    unregister();
    if (answer.getCmdDone())
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdEMCMoveHoopToPosition::onTimeout()
{
    unregister();
    if (isExecuting())
        notifyFailed();
}

void CCmdEMCMoveHoopToPosition::doStop()
{
    unregister();
}

void CCmdEMCMoveHoopToPosition::unregister()
{
    if (m_receiver != nullptr)
        m_receiver->unregisterFromChannel();
}

} // namespace EMCI
