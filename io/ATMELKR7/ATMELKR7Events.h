// The events of the microcontroller link's chart, each class from a pool of 8.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

namespace ATMELKR7
{

class evATMELStartPolling : public OMEventOf<4801>
{
    CMEMORYPOOL_DECLARE(evATMELStartPolling)
};
class evATMELStopPolling : public OMEventOf<4802>
{
    CMEMORYPOOL_DECLARE(evATMELStopPolling)
};
class evATMELDataReceived : public OMEventOf<4803>
{
    CMEMORYPOOL_DECLARE(evATMELDataReceived)
};
class evATMELHookTurnedOut : public OMEventOf<4804>
{
    CMEMORYPOOL_DECLARE(evATMELHookTurnedOut)
};
class evATMELHookTurnedIn : public OMEventOf<4805>
{
    CMEMORYPOOL_DECLARE(evATMELHookTurnedIn)
};
class evATMELTimerReceived : public OMEventOf<4806>
{
    CMEMORYPOOL_DECLARE(evATMELTimerReceived)
};

} // namespace ATMELKR7
