// The statechart events of the wireless foot control, each class from a pool of 8 named after
// it; evWFCChannelSent is also made once by the writer and posted again and again.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>

namespace WFC
{

class IWFCCommand;

// An event without arguments, from its own pool.
#define WFC_PLAIN_EVENT(name, id)                                                                  \
    class name : public OMEventOf<id>                                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(name)                                                                  \
    };

// Carries a copy of the termination step's token, released with the event once it was taken.
class evWFCPrepareTerminate : public OMEventOf<27001>
{
    CMEMORYPOOL_DECLARE(evWFCPrepareTerminate)

public:
    explicit evWFCPrepareTerminate(const SYMI::CStepTokenPtr& token) : m_token(token) {}
    const SYMI::CStepTokenPtr& getToken() const { return m_token; }

private:
    SYMI::CStepTokenPtr m_token;
};

WFC_PLAIN_EVENT(evWFCChannelConnected, 27002)
WFC_PLAIN_EVENT(evWFCChannelDisconnected, 27003)

class evWFCReaderDone : public OMEventOf<27004>
{
    CMEMORYPOOL_DECLARE(evWFCReaderDone)

public:
    explicit evWFCReaderDone(int32_t received) : received(received) {}
    const int32_t received;
};

WFC_PLAIN_EVENT(evWFCCommandExecuted, 27005)
WFC_PLAIN_EVENT(evWFCChannelSent, 27006)

// The bytes stay the requester's until its onWriteDone.
class evWFCChannelWrite : public OMEventOf<27007>
{
    CMEMORYPOOL_DECLARE(evWFCChannelWrite)

public:
    evWFCChannelWrite(const char* buffer, uint32_t length) : buffer(buffer), length(length) {}
    const char* const buffer;
    const uint32_t length;
};

WFC_PLAIN_EVENT(evWFCResetChannel, 27008)

class evWFCDataReceived : public OMEventOf<27009>
{
    CMEMORYPOOL_DECLARE(evWFCDataReceived)

public:
    explicit evWFCDataReceived(int32_t received) : received(received) {}
    const int32_t received;
};

WFC_PLAIN_EVENT(evWFCReadData, 27010)
WFC_PLAIN_EVENT(evWFCCommandExecutionFailed, 27011)

class evWFCExecuteCommand : public OMEventOf<27012>
{
    CMEMORYPOOL_DECLARE(evWFCExecuteCommand)

public:
    explicit evWFCExecuteCommand(IWFCCommand* command) : command(command) {}
    IWFCCommand* const command;
};

#undef WFC_PLAIN_EVENT

} // namespace WFC
