/*
 * Keeps one callback under a mutex and uses it up with the first report: it is taken out before
 * the call, so a second report or a later detach finds null.
 */
#include "io/UHD/IStepperCmdExecutor.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <utility>

namespace UHD
{

void IStepperCmdExecutor::setRampStrategy(IOPI::IStepperRampStrategyPtr strategy)
{
    (void)strategy;
    TCSI_ASSERT_TEXT(false, "executor without a stepper");
}

bool IStepperCmdExecutor::detach(IStepperCmdExecutorCB* callback)
{
    CMutexGuard guard(m_callbackMutex);
    if (m_callback != callback || callback == nullptr)
        return false;
    m_callback = nullptr;
    return true;
}

void IStepperCmdExecutor::keepCallback(IStepperCmdExecutorCB* callback)
{
    CMutexGuard guard(m_callbackMutex);
    m_callback = callback;
}

void IStepperCmdExecutor::reportDone()
{
    // Held during the call as well, so a detach from another thread returns only once the report
    // has ended.
    CMutexGuard guard(m_callbackMutex);
    if (IStepperCmdExecutorCB* callback = std::exchange(m_callback, nullptr))
        callback->executorDone();
}

void IStepperCmdExecutor::reportFailed()
{
    CMutexGuard guard(m_callbackMutex);
    if (IStepperCmdExecutorCB* callback = std::exchange(m_callback, nullptr))
        callback->executorFailed();
}

} // namespace UHD
