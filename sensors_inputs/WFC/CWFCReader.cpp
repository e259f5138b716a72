#include "sensors_inputs/WFC/CWFCReader.h"

#include "io/IOPI/ICommunicationChannel.h"
#include "platform/oxf/OMState.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/WFC/IWFCReaderCB.h"
#include "sensors_inputs/WFC/WFCEvents.h"
#include "sensors_inputs/WFC/WFCTraceZone.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <utility>

namespace WFC
{

CWFCReader::CWFCReader(OMThread* thread) : OMReactive(thread)
{
    setShouldDelete(false);

    OMLeafState& disconnected = root().leaf("disconnected");
    OMOrState& reader = root().orState("Reader");
    OMLeafState& idle = reader.leaf("idle");
    OMLeafState& reading = reader.leaf("reading");
    OMLeafState& terminationPrepared = root().leaf("terminationPrepared");

    // Entered at the start and after every disconnection: a channel that serves one peer per
    // activation listens for the next one.
    disconnected.onEntry([this] { activateChannel(); }).on<evWFCChannelConnected>(reader);
    reader
        .on<evWFCResetChannel>(reader,
                               [this] {
                                   abort(m_current);
                                   TCSI_ASSERT(m_channel != nullptr && m_channel->deactivate());
                                   activateChannel();
                               })
        // The link went with the reads: their requesters are told, so nothing waits for ever.
        .on<evWFCChannelDisconnected>(disconnected,
                                      [this] {
                                          abort(m_current);
                                          abort(m_queued);
                                      })
        .on<evWFCPrepareTerminate>(terminationPrepared);
    idle.onEntry([this] {
            if (m_current.callback == nullptr && m_queued.callback != nullptr)
                m_current = std::exchange(m_queued, SRead{});
            // Also a read made while there was no connection.
            if (m_current.callback != nullptr)
                post(new evWFCReadData());
        })
        .on<evWFCReadData>(reading, [this] {
            static_cast<void>(m_channel->receive(m_current.buffer, m_current.length));
        });
    reading
        .on<evWFCDataReceived>(idle,
                               [this](evWFCDataReceived& e) {
                                   m_current.length = 0;
                                   IWFCReaderCB* callback =
                                       std::exchange(m_current.callback, nullptr);
                                   if (callback != nullptr)
                                       callback->onReadDone(e.received);
                               })
        .on<evWFCReadData>(reading);
}

CWFCReader::~CWFCReader()
{
    cancelEvents();
}

void CWFCReader::post(OMEvent* event)
{
    TCSI_ASSERT_TEXT(event != nullptr && send(event), "a wireless reader event was refused");
}

void CWFCReader::setChannel(IOPI::ICommunicationChannel* channel, std::string name)
{
    m_channel = channel;
    m_channelName = std::move(name);
}

void CWFCReader::activateChannel()
{
    TCSI_ASSERT(m_channel != nullptr);
    if (!m_channel->activate())
        WFC::trace(TCSI::eError, "channel \"" + m_channelName +
                                     "\" refused its activation; the wireless link stays passive");
}

void CWFCReader::abort(SRead& read)
{
    IWFCReaderCB* callback = std::exchange(read, SRead{}).callback;
    if (callback != nullptr)
        callback->onReadAborted();
}

void CWFCReader::read(char* buffer, uint32_t length, IWFCReaderCB* callback)
{
    TCSI_ASSERT_TEXT(callback != nullptr, "a wireless read without a requester");
    TCSI_ASSERT_TEXT(length != 0, "a wireless read of no bytes");
    if (m_current.callback == nullptr)
    {
        m_current = SRead{buffer, length, callback};
        post(new evWFCReadData());
    }
    else if (m_queued.callback == nullptr)
        m_queued = SRead{buffer, length, callback};
}

void CWFCReader::initialize(SYMI::CStepTokenPtr token)
{
    if (!startBehavior())
        token.get()->fail();
}

void CWFCReader::prepareTerminate(SYMI::CStepTokenPtr token)
{
    post(new evWFCPrepareTerminate(token));
}

void CWFCReader::onChannelConnected()
{
    post(new evWFCChannelConnected());
}

void CWFCReader::onChannelDisconnected()
{
    post(new evWFCChannelDisconnected());
}

void CWFCReader::processChannelReceived(int received)
{
    post(new evWFCDataReceived(received));
}

void CWFCReader::onChannelClosed()
{
    // The current read is aborted on the wireless thread, in the event's handling.
    post(new evWFCResetChannel());
}

} // namespace WFC
