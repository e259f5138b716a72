/*
 * Takes one module move from request to outcome: doExecute opens the wait and sends through the
 * derived class's sendRequest, then onMessage, onTimeout or doStop ends the wait.
 */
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
    // Listening and the timeout start before the request goes out; the serial number that
    // sendRequest returns then tells the wait which report to take.
    m_wait.listen(*this);
    startTimeout(MODULE_ANSWER_TIMEOUT_MS);
    m_wait.expect(sendRequest());
}

void ACmdEMMModuleMove::onMessage(const CMsgEMMEbyModuleMoved& answer)
{
    if (!m_wait.accept(answer, isExecuting()))
        return;
    if (answer.getCmdDone())
        notifySuccessful();
    else
        notifyFailed();
}

void ACmdEMMModuleMove::onTimeout()
{
    m_wait.stop();
    if (isExecuting())
        notifyFailed();
}

void ACmdEMMModuleMove::doStop()
{
    m_wait.stop();
}

} // namespace EMMI
