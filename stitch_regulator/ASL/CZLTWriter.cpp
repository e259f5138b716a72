/*
 * Turns a write call into a queued event, lets the statechart pass the bytes to the stream writer,
 * and reports back once the sent notification has been handled. m_callback doubles as the mark of
 * an outstanding write: it is set in write and cleared when the statechart leaves writing for
 * idle. A device must be set before the first write is handled.
 */
#include "stitch_regulator/ASL/CZLTWriter.h"

#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IStreamWriter.h"
#include "io/IOPI/IUartDevice.h"
#include "platform/oxf/OMFinalState.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/IZLTWriterCB.h"

namespace ASL
{

CZLTWriter::CZLTWriter(OMThread* thread) : OMReactive(thread), m_sent(new evASLOnStreamSent)
{
    TCSI_ASSERT(thread != nullptr);
    // Owned by the controller: reaching the final state does not delete it.
    setShouldDelete(false);
    m_sent->setDeleteAfterConsume(false);
    buildStates();
}

CZLTWriter::~CZLTWriter()
{
    // m_sent may still be queued, even more than once, so the queue has to let go of it before it
    // is deleted.
    cancelEvents();
    delete m_sent;
}

void CZLTWriter::buildStates()
{
    OMOrState& writer = root().orState("Writer");
    OMLeafState& idle = writer.leaf("idle");
    OMLeafState& writing = writer.leaf("writing");
    OMFinalState& terminationPrepared = root().finalState("terminationPrepared");

    writer.on<evASLDoPrepareTerminate>(terminationPrepared);

    idle.on<evASLWrite>([this, &writing](evASLWrite& e) {
        transitionTo(writing, [this, &e] {
            TCSI_ASSERT(m_stream != nullptr);
            m_stream->write(e.data, e.length);
        });
    });
    // A stray notification (a release while nothing was written) changes nothing.
    idle.on<evASLOnStreamSent>([] {});

    writing.on<evASLOnStreamSent>([this, &idle] {
        transitionTo(idle, [this] {
            IZLTWriterCB* callback = m_callback;
            // Cleared before the call because write asserts that no callback is stored; a callback
            // may therefore start the next write directly from onStreamWritten.
            m_callback = nullptr;
            if (callback != nullptr)
                callback->onStreamWritten();
        });
    });
    writing.on<evASLWrite>(
        [] { TCSI_FAIL("a second write to the foot while one is outstanding"); });
}

void CZLTWriter::post(OMEvent* event)
{
    // Once terminated the statechart takes nothing more; before, a refusal is a broken invariant.
    if (!send(event))
        TCSI_ASSERT_TEXT(isTerminated(), "the foot writer's queue refused an event");
}

bool CZLTWriter::connectUartDevice()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    IOPI::IUartDevice* device =
        points != nullptr ? IOPI::IUartDevice::castFrom(points->getIOPoint(UART_POINT)) : nullptr;
    if (device == nullptr)
        return false;
    setUartDevice(device);
    return true;
}

void CZLTWriter::setUartDevice(IOPI::IUartDevice* device)
{
    m_device = device;
    // Without a device the stream is null as well, which makes isReady false; an evASLWrite
    // handled in that state breaks the assertion in idle.
    m_stream = device != nullptr ? device->getStreamWriter() : nullptr;
}

bool CZLTWriter::isReady()
{
    return m_stream != nullptr && m_stream->isReady();
}

void CZLTWriter::start(const SYMI::CStepTokenPtr& token)
{
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

void CZLTWriter::prepareTerminate(const SYMI::CStepTokenPtr& token)
{
    post(new evASLDoPrepareTerminate(token));
}

void CZLTWriter::write(const char* data, int length, IZLTWriterCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    // onStreamSent merely queues its event, so a write released that way still counts as
    // outstanding until the statechart has handled it. A repeated command must not call write
    // before then.
    TCSI_ASSERT_TEXT(m_callback == nullptr, "a write to the foot while one is outstanding");
    m_callback = callback;
    post(new evASLWrite(data, length));
}

void CZLTWriter::onStreamSent()
{
    post(m_sent);
}

} // namespace ASL
