/*
 * Asks the module once for its state and turns the matching answer into success or failure; a
 * timeout fails the command, while a stop only ends the wait.
 */
#include "embroidery/EMMI/CCmdEMMCheckModuleCalibratedState.h"

namespace EMMI
{

CCmdEMMCheckModuleCalibratedState::CCmdEMMCheckModuleCalibratedState() = default;
CCmdEMMCheckModuleCalibratedState::~CCmdEMMCheckModuleCalibratedState() = default;

void CCmdEMMCheckModuleCalibratedState::doExecute()
{
    m_wait.listen(*this);
    m_wait.expect(send());
    startTimeout(m_timeoutMs);
}

void CCmdEMMCheckModuleCalibratedState::onMessage(const CMsgEMMEbyModuleState& answer)
{
    if (!m_wait.accept(answer, isExecuting()))
        return;
    // State 0x0600 has bits 9 and 10 set and succeeds; 0x0200 has only bit 9 and fails.
    if (answer.isCalibrated())
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdEMMCheckModuleCalibratedState::onTimeout()
{
    m_wait.stop();
    if (isExecuting())
        notifyFailed();
}

void CCmdEMMCheckModuleCalibratedState::doStop()
{
    m_wait.stop();
}

} // namespace EMMI
