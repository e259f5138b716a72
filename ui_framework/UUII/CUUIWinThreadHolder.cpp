/*
 * Hands out the window thread until the first stop, when an atomic exchange lets one caller end
 * it.
 */
#include "ui_framework/UUII/CUUIWinThreadHolder.h"

#include "ui_framework/UUII/CUUIWinThread.h"

namespace UUII
{

OMThread* CUUIWinThreadHolder::getThread()
{
    if (m_stopped.load())
        return nullptr;
    return CUUIWinThread::getInstance();
}

void CUUIWinThreadHolder::stop()
{
    if (m_stopped.exchange(true))
        return;
    // findInstance makes no thread just to end it.
    if (CUUIWinThread* thread = CUUIWinThread::findInstance())
        thread->terminateWinThread();
}

} // namespace UUII
