/*
 * Keeps the one window thread provider as a plain pointer; once stopInstance has cleared it,
 * setInstance accepts a provider again.
 */
#include "runtime/THMI/IWinThread.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace THMI
{

namespace
{
IWinThread* s_winThreadInstance = nullptr;
}

void IWinThread::setInstance(IWinThread* winThread)
{
    TCSI_ASSERT(winThread != nullptr && s_winThreadInstance == nullptr);
    s_winThreadInstance = winThread;
}

IWinThread* IWinThread::getInstance()
{
    TCSI_ASSERT(s_winThreadInstance != nullptr);
    return s_winThreadInstance;
}

bool IWinThread::hasInstance()
{
    return s_winThreadInstance != nullptr;
}

void IWinThread::stopInstance()
{
    IWinThread* winThread = getInstance();
    // The provider stays registered while it stops, so getInstance still answers during the call.
    winThread->stop();
    s_winThreadInstance = nullptr;
}

} // namespace THMI
