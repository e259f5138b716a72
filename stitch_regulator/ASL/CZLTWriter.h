// The foot writer: hands the request bytes of one foot command at a time to the stream writer
// of the UART point "uartZlt" and tells the command when they are out.
//
//     ROOT
//       Writer                 evASLDoPrepareTerminate --> terminationPrepared (final)
//         idle      -- evASLWrite / stream writer's write --> writing
//         writing   -- evASLOnStreamSent / callback's onStreamWritten --> idle
//                   evASLWrite: a second write while one is outstanding, a broken invariant
//
// Runs on the stitch-regulator subsystem's thread; only onStreamSent is called from the UART
// device's thread, and it only queues the writer's one notification event (made once and queued
// again for every notification, so it may wait twice).
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"

namespace IOPI
{
class IStreamWriter;
class IUartDevice;
} // namespace IOPI

namespace ASL
{

class IZLTWriterCB;
class evASLOnStreamSent;

class CZLTWriter : public OMReactive
{
public:
    static constexpr const char* UART_POINT = "uartZlt";

    // A null thread is a broken invariant.
    explicit CZLTWriter(OMThread* thread);
    // Drops the writer's queued events before its notification event goes.
    ~CZLTWriter() override;

    // Looks up "uartZlt" at the I/O point manager and takes its stream writer; false when there
    // is no manager, no such point or it is no UART device.
    bool connectUartDevice();
    // The device (and its stream writer) to use; the controller's tests give their own.
    void setUartDevice(IOPI::IUartDevice* device);
    IOPI::IUartDevice* getUartDevice() const { return m_device; }
    bool isReady();

    // Starts the behaviour; fails the step when it does not start.
    void start(const SYMI::CStepTokenPtr& token);
    void prepareTerminate(const SYMI::CStepTokenPtr& token);

    // The data must stay valid until the write is reported. A null callback, or a write while
    // one is outstanding, is a broken invariant.
    void write(const char* data, int length, IZLTWriterCB* callback);
    // The bytes are out (from the device), or a command releases a write that will not complete.
    void onStreamSent();

    bool isWriteOutstanding() const { return m_callback != nullptr; }

private:
    void buildStates();
    void post(OMEvent* event);

    evASLOnStreamSent* m_sent;
    IZLTWriterCB* m_callback = nullptr;
    IOPI::IStreamWriter* m_stream = nullptr;
    IOPI::IUartDevice* m_device = nullptr;
};

} // namespace ASL
