#include "embroidery/EMMI/CCmdEMMCheckModuleCalibratedState.h"

namespace EMMI
{

CCmdEMMCheckModuleCalibratedState::CCmdEMMCheckModuleCalibratedState() = default;
CCmdEMMCheckModuleCalibratedState::~CCmdEMMCheckModuleCalibratedState() = default;

void CCmdEMMCheckModuleCalibratedState::doExecute()
{
    if (m_receiver == nullptr)
        m_receiver = std::make_unique<CStateReceiver>(*this);
    else
        m_receiver->registerAtChannel();
    m_request.start(send());
    startTimeout(m_timeoutMs);
}

void CCmdEMMCheckModuleCalibratedState::onAnswer(const CMsgEMMEbyModuleState& answer)
{
    if (!isExecuting() || !m_request.isAnsweredBy(answer.getMsgId()))
        return;
    unregister();
    if (answer.isCalibrated())
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdEMMCheckModuleCalibratedState::onTimeout()
{
    unregister();
    if (isExecuting())
        notifyFailed();
}

void CCmdEMMCheckModuleCalibratedState::doStop()
{
    unregister();
}

void CCmdEMMCheckModuleCalibratedState::unregister()
{
    if (m_receiver != nullptr)
        m_receiver->unregisterFromChannel();
}

} // namespace EMMI
