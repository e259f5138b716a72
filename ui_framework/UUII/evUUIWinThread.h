// The events of the window thread (ids 28401 to 28405), all addressed to the thread's own
// statechart. Each has a pool of its own named after it, except evUUITerminateWinThread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

namespace UUII
{

class IUUIWinMsgAdapter;
struct CPegMessage;

class evUUIStartWinLoop : public OMEventOf<28401>
{
    CMEMORYPOOL_DECLARE(evUUIStartWinLoop)

public:
    evUUIStartWinLoop(IUUIWinMsgAdapter* adapter, const SYMI::CStepTokenPtr& token)
        : adapter(adapter), token(token)
    {
    }
    IUUIWinMsgAdapter* adapter;
    SYMI::CStepTokenPtr token;
};

class evUUITerminateWinThread : public OMEventOf<28402>
{
};

class evUUIPegMessage : public OMEventOf<28403>
{
    CMEMORYPOOL_DECLARE(evUUIPegMessage)

public:
    explicit evUUIPegMessage(CPegMessage* node) : node(node) {}
    CPegMessage* node;
};

class evUUITerminateWinLoop : public OMEventOf<28404>
{
    CMEMORYPOOL_DECLARE(evUUITerminateWinLoop)
};

class evUUIPrepareTerminateWinLoop : public OMEventOf<28405>
{
    CMEMORYPOOL_DECLARE(evUUIPrepareTerminateWinLoop)

public:
    explicit evUUIPrepareTerminateWinLoop(const SYMI::CStepTokenPtr& token) : token(token) {}
    SYMI::CStepTokenPtr token;
};

} // namespace UUII
