// The statechart events of the stitch-regulator subsystem, ids 8201 to 8241, written once.
//
// Every class takes its instances from a pool named after it: 8 blocks, 16 for the UART error
// event (six of which the foot reader holds for good); an empty pool serves from the heap and
// says so by name. Events that carry a step token keep a copy of it until the framework deletes
// the event after its receiver took (or refused) it, so the step completes only then. Events
// with arguments keep them as public fields in the order of their constructor. A class is
// declared in one line:
//
//     ASL_EVENT(evASLDoStart, 8227)                       // no arguments
//     ASL_TOKEN_EVENT(evASLDoPrepareTerminate, 8210)      // a step token
//     ASL_EVENT_POOL(evASLDoStart, 8)                     // in the source file
//
// Events are made on any thread and deleted on the receiver's thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>
#include <utility>

namespace ASL
{

class CZltCommand;
class IModeCB;
class IZLTFootCB;

// An event that holds the step token of the phase step that queued it.
template <uint16_t ID> class TAslTokenEvent : public OMEventOf<ID>
{
public:
    TAslTokenEvent() = default;
    explicit TAslTokenEvent(SYMI::CStepTokenPtr token) : m_token(std::move(token)) {}
    const SYMI::CStepTokenPtr& getToken() const { return m_token; }

private:
    SYMI::CStepTokenPtr m_token;
};

// A command with the callback of the caller it runs for.
template <uint16_t ID> class TAslCommandEvent : public OMEventOf<ID>
{
public:
    TAslCommandEvent() = default;
    TAslCommandEvent(CZltCommand* c, IZLTFootCB* cb) : command(c), callback(cb) {}
    CZltCommand* command = nullptr;
    IZLTFootCB* callback = nullptr;
};

} // namespace ASL

#define ASL_EVENT(Name, ID)                                                                        \
    class Name : public OMEventOf<ID>                                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
    };

#define ASL_TOKEN_EVENT(Name, ID)                                                                  \
    class Name : public ASL::TAslTokenEvent<ID>                                                    \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
    public:                                                                                        \
        using TAslTokenEvent::TAslTokenEvent;                                                      \
    };

#define ASL_COMMAND_EVENT(Name, ID)                                                                \
    class Name : public ASL::TAslCommandEvent<ID>                                                  \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
    public:                                                                                        \
        using TAslCommandEvent::TAslCommandEvent;                                                  \
    };

// An event with one value argument, kept in the field `field`.
#define ASL_VALUE_EVENT(Name, ID, Type, field)                                                     \
    class Name : public OMEventOf<ID>                                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
    public:                                                                                        \
        Name() = default;                                                                          \
        explicit Name(Type value) : field(value) {}                                                \
        Type field{};                                                                              \
    };

#define ASL_EVENT_POOL(Name, blocks) CMEMORYPOOL_DEFINE(Name, blocks)

namespace ASL
{

// Sew command 1 (flag 0) or 2 (flag 1) of the sewing request.
ASL_VALUE_EVENT(evASLStartSewing, 8201, uint8_t, flag)
ASL_EVENT(evASLStopSewing, 8202)
ASL_EVENT(evASLOnStreamReceived, 8203)
ASL_EVENT(evASLOnStreamSent, 8204)

class evASLRead : public OMEventOf<8205>
{
    CMEMORYPOOL_DECLARE(evASLRead)
public:
    evASLRead() = default;
    evASLRead(char* b, int l) : buffer(b), length(l) {}
    char* buffer = nullptr;
    int length = 0;
};

class evASLWrite : public OMEventOf<8206>
{
    CMEMORYPOOL_DECLARE(evASLWrite)
public:
    evASLWrite() = default;
    evASLWrite(const char* d, int l) : data(d), length(l) {}
    const char* data = nullptr;
    int length = 0;
};

// The end of a command's run: the runner ends a run only on the end of the command it runs.
ASL_VALUE_EVENT(evASLOnCommandExecuted, 8207, CZltCommand*, command)
ASL_COMMAND_EVENT(evASLExecuteCommand, 8208)
ASL_COMMAND_EVENT(evASLAddToCmdList, 8209)
ASL_TOKEN_EVENT(evASLDoPrepareTerminate, 8210)
// The three ends of a command's run carry the command that reported it, where the reporter
// named it (null otherwise).
ASL_VALUE_EVENT(evASLCommandDone, 8211, const CZltCommand*, command)
ASL_VALUE_EVENT(evASLCommandFailed, 8212, const CZltCommand*, command)
// 'a' application firmware, 'p' bootloader.
ASL_VALUE_EVENT(evASLModeIs, 8213, char, mode)
ASL_VALUE_EVENT(evASLCommandTimeout, 8214, const CZltCommand*, command)
ASL_EVENT(evASLApplicationStarted, 8215)
ASL_VALUE_EVENT(evASLOnRunToPositionDone, 8216, int, value)
ASL_EVENT(evASLFabricNotMoved, 8217)
ASL_TOKEN_EVENT(evASLTestZltSensor, 8218)
ASL_TOKEN_EVENT(evASLDoPrepareModeChange, 8219)
ASL_VALUE_EVENT(evASLResolutionIs, 8220, int, resolution)

class evASLxyDataIs : public OMEventOf<8221>
{
    CMEMORYPOOL_DECLARE(evASLxyDataIs)
public:
    evASLxyDataIs() = default;
    evASLxyDataIs(int px, int py) : x(px), y(py) {}
    int x = 0;
    int y = 0;
};

ASL_TOKEN_EVENT(evASLDoStopTestZltSensor, 8222)
ASL_COMMAND_EVENT(evASLOnCommandTimeout, 8223)
ASL_COMMAND_EVENT(evASLOnCommandFailed, 8224)
ASL_VALUE_EVENT(evASLLedIsOn, 8225, bool, on)
ASL_EVENT(evASLDownloadIsNecessary, 8226)
ASL_EVENT(evASLDoStart, 8227)
ASL_EVENT(evASLdoStartDownload, 8228)
ASL_EVENT(evASLStartZLTTest, 8229)
ASL_TOKEN_EVENT(evASLDoEnterStitchRegulatorMode, 8230)
ASL_EVENT(evASLMainDriveBlocked, 8231)
// The UART error code, 0 to 5.
ASL_VALUE_EVENT(evASLStreamErrorOccurred, 8232, int, code)
ASL_EVENT(evASLResetUartDevice, 8233)
ASL_VALUE_EVENT(evASLGetMode, 8234, IModeCB*, callback)
ASL_EVENT(evASLSetSecuringStitches, 8235)
ASL_EVENT(evASLTimeElapsed, 8236)
ASL_EVENT(evASLOnCommandCancelled, 8237)
ASL_EVENT(evASLCheckResult, 8238)
ASL_EVENT(evASLDownloadFailed, 8239)
ASL_EVENT(evASLSystemModeChanged, 8240)
// The service program asks for the foot's firmware to be replaced now.
ASL_EVENT(evASLDoServiceDownload, 8241)

// The pool blocks of every class but the UART error event.
inline constexpr uint16_t kEventPoolBlocks = 8;
inline constexpr uint16_t kStreamErrorPoolBlocks = 16;

} // namespace ASL
