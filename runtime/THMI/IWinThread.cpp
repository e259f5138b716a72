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
    if (winThread == nullptr || s_winThreadInstance != nullptr)
        TCSI::assertionFailed("?", 0);
    s_winThreadInstance = winThread;
}

IWinThread* IWinThread::getInstance()
{
    if (s_winThreadInstance == nullptr)
        TCSI::assertionFailed("?", 0);
    return s_winThreadInstance;
}

bool IWinThread::hasInstance()
{
    return s_winThreadInstance != nullptr;
}

void IWinThread::stopInstance()
{
    IWinThread* winThread = getInstance();
    winThread->stop();
    s_winThreadInstance = nullptr;
}

} // namespace THMI
