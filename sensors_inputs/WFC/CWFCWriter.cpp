#include "sensors_inputs/WFC/CWFCWriter.h"

#include "io/IOPI/ICommunicationChannel.h"
#include "platform/oxf/OMState.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/WFC/IWFCWriterCB.h"
#include "sensors_inputs/WFC/WFCEvents.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace WFC
{

CWFCWriter::CWFCWriter(OMThread* thread) : OMReactive(thread), m_sentEvent(new evWFCChannelSent())
{
    setShouldDelete(false);
    m_sentEvent->setDeleteAfterConsume(false);

    OMLeafState& disconnected = root().leaf("disconnected");
    OMOrState& writer = root().orState("Writer");
    OMLeafState& idle = writer.leaf("idle");
    OMLeafState& writing = writer.leaf("writing");
    OMLeafState& terminationPrepared = root().leaf("terminationPrepared");

    // Nobody takes a write now; its requester may write again after the connection.
    disconnected.on<evWFCChannelConnected>(writer).on<evWFCChannelWrite>(
        [this] { m_pendingCallback = nullptr; });
    // The link went with the write: it is dropped, so the next connection starts afresh.
    writer.on<evWFCChannelDisconnected>(disconnected, [this] { m_pendingCallback = nullptr; })
        .on<evWFCPrepareTerminate>(terminationPrepared);
    idle.on<evWFCChannelWrite>(writing, [this](evWFCChannelWrite& e) {
        TCSI_ASSERT(m_channel != nullptr);
        static_cast<void>(m_channel->send(e.buffer, e.length));
    });
    writing
        .on<evWFCChannelSent>(idle,
                              [this] {
                                  IWFCWriterCB* callback = m_pendingCallback;
                                  m_pendingCallback = nullptr;
                                  if (callback != nullptr)
                                      callback->onWriteDone();
                              })
        .on<evWFCChannelWrite>(writing);
}

CWFCWriter::~CWFCWriter()
{
    cancelEvents();
    delete m_sentEvent;
}

void CWFCWriter::post(OMEvent* event)
{
    TCSI_ASSERT_TEXT(event != nullptr && send(event), "a wireless writer event was refused");
}

void CWFCWriter::write(const char* buffer, uint32_t length, IWFCWriterCB* callback)
{
    TCSI_ASSERT_TEXT(callback != nullptr, "a wireless write without a requester");
    TCSI_ASSERT_TEXT(m_pendingCallback == nullptr, "a second wireless write while one is pending");
    m_pendingCallback = callback;
    post(new evWFCChannelWrite(buffer, length));
}

void CWFCWriter::initialize(SYMI::CStepTokenPtr token)
{
    if (!startBehavior())
        token.get()->fail();
}

void CWFCWriter::prepareTerminate(SYMI::CStepTokenPtr token)
{
    post(new evWFCPrepareTerminate(token));
}

void CWFCWriter::onChannelConnected()
{
    post(new evWFCChannelConnected());
}

void CWFCWriter::onChannelDisconnected()
{
    post(new evWFCChannelDisconnected());
}

void CWFCWriter::onChannelSent()
{
    post(m_sentEvent);
}

} // namespace WFC
