/*
 * Calls from the commands and notifications from the device become events on one queue, and the
 * handlers set up in buildStates do the reading, resetting and reporting. A read stores its
 * callback and timeout in members; its event then moves the statechart to reading, where a reply,
 * an expiry or a UART error takes the callback and ends the read. A device must be set before the
 * first read or reset is handled, since both handlers assert it.
 */
#include "stitch_regulator/ASL/CZLTReader.h"

#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IStreamReader.h"
#include "io/IOPI/IUartDevice.h"
#include "io/IOPI/IUartDeviceCB.h"
#include "platform/oxf/OMFinalState.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/EXMI/CTAV_HwError.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/IZLTReaderCB.h"

namespace ASL
{

CZLTReader::CZLTReader(OMThread* thread) : OMReactive(thread), m_received(new evASLOnStreamReceived)
{
    TCSI_ASSERT(thread != nullptr);
    // Owned by the controller: reaching the final state does not delete it.
    setShouldDelete(false);
    m_received->setDeleteAfterConsume(false);
    for (int code = 0; code < ERROR_CODES; ++code)
    {
        // One reusable event per code lets onUartError pass the code on without making a new event
        // on the device's thread.
        m_errors[code] = new evASLStreamErrorOccurred(code);
        m_errors[code]->setDeleteAfterConsume(false);
    }
    buildStates();
}

CZLTReader::~CZLTReader()
{
    stopTimer();
    // The queue may still hold m_received or one of the error events, so it is emptied before they
    // are deleted.
    cancelEvents();
    delete m_received;
    for (evASLStreamErrorOccurred* error : m_errors)
        delete error;
}

void CZLTReader::buildStates()
{
    OMOrState& reader = root().orState("Reader");
    OMLeafState& idle = reader.leaf("idle");
    OMLeafState& reading = reader.leaf("reading");
    OMFinalState& terminationPrepared = root().finalState("terminationPrepared");

    // Handled on the outer state, so a reset is accepted while idle as well as while reading;
    // leaving reading stops the timer through its exit action.
    reader.on<evASLResetUartDevice>(
        [this, &idle] { transitionTo(idle, [this] { doResetUartDevice(); }); });
    reader.on<evASLStreamErrorOccurred>([this, &idle](evASLStreamErrorOccurred& e) {
        const int code = e.code;
        transitionTo(idle, [this, code] { streamError(code); });
    });
    reader.on<evASLDoPrepareTerminate>(terminationPrepared);

    idle.on<evASLRead>([this, &reading](evASLRead& e) {
        transitionTo(reading, [this, &e] {
            TCSI_ASSERT(m_stream != nullptr);
            m_stream->read(e.buffer, static_cast<uint32_t>(e.length));
        });
    });
    // A reply after the timeout or a reset, and an expiry already on its way, find the reader
    // idle: the command has been told already.
    idle.on<evASLOnStreamReceived>([] {});
    idle.on<evASLTimeElapsed>([] {});

    reading.onEntry([this] {
        const bool started = startPeriodicTimer(static_cast<unsigned>(m_timeoutMs));
        TCSI_ASSERT_TEXT(started, "the foot reader's reply timer did not start");
    });
    reading.onExit([this] { stopTimer(); });
    reading.on<evASLOnStreamReceived>([this, &idle] {
        transitionTo(idle, [this] {
            if (IZLTReaderCB* callback = takeCallback())
                callback->onStreamRead();
        });
    });
    reading.on<evASLTimeElapsed>([this, &idle] {
        transitionTo(idle, [this] {
            // Queued before the callback runs, so the reset stands ahead of a read the callback
            // may queue for a retry. The other way round, the reset would arrive in reading and
            // drop the new read back to idle without telling its command.
            resetUartDevice();
            if (IZLTReaderCB* callback = takeCallback())
                callback->onTimeout();
        });
    });
    reading.on<evASLRead>([this, &idle] {
        transitionTo(idle,
                     [] { TCSI_FAIL("a second read from the foot while one is outstanding"); });
    });
}

void CZLTReader::post(OMEvent* event)
{
    // Once terminated the statechart takes nothing more; before, a refusal is a broken invariant.
    if (!send(event))
        TCSI_ASSERT_TEXT(isTerminated(), "the foot reader's queue refused an event");
}

IZLTReaderCB* CZLTReader::takeCallback()
{
    // Cleared before the callback is called: a callback that starts the next read from inside its
    // notification keeps the pointer that read has just stored.
    IZLTReaderCB* callback = m_callback;
    m_callback = nullptr;
    return callback;
}

void CZLTReader::receive(const MSGI::CMsgTimer&)
{
    post(new evASLTimeElapsed);
}

bool CZLTReader::connectUartDevice()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    IOPI::IUartDevice* device =
        points != nullptr ? IOPI::IUartDevice::castFrom(points->getIOPoint("uartZlt")) : nullptr;
    if (device == nullptr)
        return false;
    setUartDevice(device);
    return true;
}

void CZLTReader::setUartDevice(IOPI::IUartDevice* device)
{
    m_device = device;
    m_stream = device != nullptr ? device->getStreamReader() : nullptr;
}

bool CZLTReader::isReady()
{
    return m_stream != nullptr && m_stream->isReady();
}

void CZLTReader::start(const SYMI::CStepTokenPtr& token)
{
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

void CZLTReader::prepareTerminate(const SYMI::CStepTokenPtr& token)
{
    post(new evASLDoPrepareTerminate(token));
}

void CZLTReader::read(char* buffer, int length, IZLTReaderCB* callback, int timeoutMs)
{
    TCSI_ASSERT(callback != nullptr);
    // Both members change at once, while the event still waits in the queue, so the previous read
    // must have ended before this is called.
    m_callback = callback;
    m_timeoutMs = timeoutMs;
    post(new evASLRead(buffer, length));
}

void CZLTReader::resetUartDevice()
{
    post(new evASLResetUartDevice);
}

void CZLTReader::onStreamReceived()
{
    post(m_received);
}

void CZLTReader::onUartError(int code)
{
    post(m_errors[code >= 0 && code < ERROR_CODES ? code : 0]);
}

void CZLTReader::doResetUartDevice()
{
    TCSI_ASSERT(m_device != nullptr);
    m_device->deactivate();
    TCSI_ASSERT_TEXT(m_device->activate(), "the foot's UART device cannot be activated again");
}

void CZLTReader::streamError(int code)
{
    resetUartDevice();
    IZLTReaderCB* callback = takeCallback();
    // With a limit of 2 and a count of 0, the first two errors may be retried and bring the count
    // to 2; the third finds 2 > 2 false, is final and sets the count back to 0.
    if (m_errorLimit > m_errorCount)
    {
        if (callback != nullptr)
            callback->onStreamError(true);
        raiseStreamError(code, 0);
        ++m_errorCount;
    }
    else
    {
        if (callback != nullptr)
            callback->onStreamError(false);
        raiseStreamError(code, 1);
        m_errorCount = 0;
    }
}

const char* CZLTReader::errorName(int code)
{
    // Indexed by the device's error code, so the order matters. A larger ERROR_CODES needs a name
    // here too: a missing entry would be a null pointer, which raiseStreamError appends to a
    // string.
    static const char* const names[ERROR_CODES] = {
        "IOPI::IUartDeviceCB::eError_None!",  "IOPI::IUartDeviceCB::eError_Parity!",
        "IOPI::IUartDeviceCB::eError_Frame!", "IOPI::IUartDeviceCB::eError_Overrun!",
        "IOPI::IUartDeviceCB::eError_Break!", "IOPI::IUartDeviceCB::eError_BufferOverflow!"};
    return names[code >= 0 && code < ERROR_CODES ? code : 0];
}

void CZLTReader::raiseStreamError(int code, int severity)
{
    EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance();
    // Without an exception manager the error is not raised, but the callback has already had its
    // retry decision and the count still changes.
    if (exceptions == nullptr)
        return;
    const std::string text = std::string("Error: ZLT Serial Interface: ") + errorName(code);
    exceptions->throwException(new EXMI::CTAV_HwError(text.c_str(), severity));
}

} // namespace ASL
