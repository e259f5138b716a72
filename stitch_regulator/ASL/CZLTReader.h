// The foot reader: hands the reply buffer of one foot command at a time to the stream reader of
// the UART point "uartZlt", watches the reply timeout, resets the UART device when something
// goes wrong and turns UART errors into retry decisions and hardware-error exceptions.
//
//     ROOT
//       Reader                 evASLResetUartDevice / stop the timer, deactivate and activate
//                                                     the device --> idle (the command is not told)
//                              evASLStreamErrorOccurred / stop the timer, stream error --> idle
//                              evASLDoPrepareTerminate --> terminationPrepared (final)
//         idle      -- evASLRead / stream reader's read --> reading
//         reading   (entry: the reply timer, periodic with the read's timeout; exit: stopped)
//                   -- evASLOnStreamReceived / callback's onStreamRead --> idle
//                   -- evASLTimeElapsed / queue a UART reset, callback's onTimeout --> idle
//                   evASLRead: a second read while one is outstanding, a broken invariant
//
// The stream-error counter counts UART errors across all commands and is cleared only when it
// reaches the limit (ON_STREAM_ERROR_RETRY_COUNTER_MAX of the configuration): while it is below
// the limit an error may be retried and is raised as information (severity 0), at the limit it
// is final and raised as an error (severity 1). Each error also resets the device.
//
// Made on the stitch-regulator subsystem's thread (its reply timer belongs to the thread that
// makes it) and used there; onStreamReceived and onUartError are called from the UART device's
// thread and only queue events made once (queued again for every notification).
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>
#include <string>

namespace IOPI
{
class IStreamReader;
class IUartDevice;
} // namespace IOPI

namespace ASL
{

class IZLTReaderCB;
class evASLOnStreamReceived;
class evASLStreamErrorOccurred;

class CZLTReader : public OMReactive, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 100;
    static constexpr int ERROR_CODES = 6;

    // A null thread is a broken invariant.
    explicit CZLTReader(OMThread* thread);
    // Drops the reader's queued events before its own events go.
    ~CZLTReader() override;

    // ON_STREAM_ERROR_RETRY_COUNTER_MAX of the stitch-regulator configuration; 0 makes every
    // error final.
    void setStreamErrorRetryLimit(uint16_t limit) { m_errorLimit = limit; }
    uint16_t getStreamErrorCount() const { return m_errorCount; }

    // As the writer's: "uartZlt" from the I/O point manager, its stream reader.
    bool connectUartDevice();
    void setUartDevice(IOPI::IUartDevice* device);
    bool isReady();

    void start(const SYMI::CStepTokenPtr& token);
    void prepareTerminate(const SYMI::CStepTokenPtr& token);

    // The buffer must stay valid until the read ends. A null callback is a broken invariant.
    void read(char* buffer, int length, IZLTReaderCB* callback, int timeoutMs = DEFAULT_TIMEOUT_MS);
    void resetUartDevice();
    // From the device: the requested bytes are in the buffer.
    void onStreamReceived();
    // From the device; a code outside 0 to 5 counts as 0.
    void onUartError(int code);

    // "IOPI::IUartDeviceCB::eError_Parity!" and so on; a code outside 0 to 5 names eError_None.
    static const char* errorName(int code);

private:
    void buildStates();
    void post(OMEvent* event);
    void receive(const MSGI::CMsgTimer& message) override;
    void doResetUartDevice();
    void streamError(int code);
    void raiseStreamError(int code, int severity);
    IZLTReaderCB* takeCallback();

    evASLOnStreamReceived* m_received;
    evASLStreamErrorOccurred* m_errors[ERROR_CODES];
    uint16_t m_errorCount = 0;
    uint16_t m_errorLimit = 0;
    int m_timeoutMs = DEFAULT_TIMEOUT_MS;
    IZLTReaderCB* m_callback = nullptr;
    IOPI::IStreamReader* m_stream = nullptr;
    IOPI::IUartDevice* m_device = nullptr;
};

} // namespace ASL
