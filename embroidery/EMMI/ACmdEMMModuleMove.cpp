#include "embroidery/EMMI/ACmdEMMModuleMove.h"

#include "serialisation/TCSI/ETraceLevel.h"

namespace EMMI
{

ACmdEMMModuleMove::ACmdEMMModuleMove() = default;
ACmdEMMModuleMove::~ACmdEMMModuleMove() = default;

void ACmdEMMModuleMove::doExecute()
{
    if (CMsgEMMMoveEbyModule::getReceiverCount() == 0)
    {
        trace("No embroidery module takes the move", TCSI::eWarning);
        notifyFailed();
        return;
    }
    if (m_receiver == nullptr)
        m_receiver = std::make_unique<CMovedReceiver>(*this);
    else
        m_receiver->registerAtChannel();
    m_request.start(sendRequest());
}

void ACmdEMMModuleMove::onAnswer(const CMsgEMMEbyModuleMoved& answer)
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

void ACmdEMMModuleMove::doStop()
{
    unregister();
}

void ACmdEMMModuleMove::unregister()
{
    if (m_receiver != nullptr)
        m_receiver->unregisterFromChannel();
}

} // namespace EMMI
