#include "sensors_inputs/WFC/CWFCReader.h"

#include "io/IOPI/ICommunicationChannel.h"
#include "platform/oxf/OMState.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/WFC/IWFCReaderCB.h"
#include "sensors_inputs/WFC/WFCEvents.h"
#include "sensors_inputs/WFC/WFCTraceZone.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstring>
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
    disconnected.onEntry([this] { activateChannel(); })
        .on<evWFCChannelConnected>(reader)
        // A port another program holds may be free later: asked again until it listens.
        .timeout(2, RETRY_MS, [this, &disconnected] {
            if (m_activationRefused)
                transitionTo(disconnected);
        });
    reader
        .on<evWFCResetChannel>(reader,
                               [this] {
                                   abort(m_current);
                                   m_blockBegin = m_blockEnd = 0;
                                   TCSI_ASSERT(m_channel != nullptr && m_channel->deactivate());
                                   activateChannel();
                               })
        // The link went with the reads: their requesters are told, so nothing waits for ever.
        // What the peer sent and nobody read went with it.
        .on<evWFCChannelDisconnected>(disconnected,
                                      [this] {
                                          abort(m_current);
                                          abort(m_queued);
                                          m_blockBegin = m_blockEnd = 0;
                                      })
        .on<evWFCPrepareTerminate>(terminationPrepared);
    idle.onEntry([this] {
            if (m_current.callback == nullptr && m_queued.callback != nullptr)
                m_current = std::exchange(m_queued, SRead{});
            // Also a read made while there was no connection.
            if (m_current.callback != nullptr)
                post(new evWFCReadData());
        })
        .on<evWFCReadData>(reading, [this] { fetch(); });
    reading
        .on<evWFCDataReceived>([this, &idle, &reading](evWFCDataReceived& e) {
            // SERVED: the read ended on what the block held already.
            if (m_blocks && e.received != SERVED)
            {
                m_blockEnd += static_cast<uint32_t>(e.received > 0 ? e.received : 0);
                if (!take())
                {
                    transitionTo(reading, [this] { receiveBlock(); });
                    return;
                }
            }
            const int received = m_blocks ? static_cast<int>(m_current.filled) : e.received;
            transitionTo(idle, [this, received] {
                IWFCReaderCB* callback = std::exchange(m_current, SRead{}).callback;
                if (callback != nullptr)
                    callback->onReadDone(received);
            });
        })
        .on<evWFCReadData>(reading)
        .timeout(1, SILENCE_MS, [this] { dropSilentPeer(); });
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
    // Set while the channel is not active yet (it refuses settings afterwards).
    m_blocks = m_channel != nullptr &&
               m_channel->configure(IOPI::ICommunicationChannel::RECEIVE_WHAT_ARRIVED, 1);
    if (m_blocks)
        m_block.resize(BLOCK);
}

void CWFCReader::fetch()
{
    if (!m_blocks)
    {
        static_cast<void>(m_channel->receive(m_current.buffer, m_current.length));
        return;
    }
    if (take())
        post(new evWFCDataReceived(SERVED));
    else
        receiveBlock();
}

bool CWFCReader::take()
{
    SRead& read = m_current;
    const uint32_t available = m_blockEnd - m_blockBegin;
    if (available == 0)
        return false;
    const char* begin = m_block.data() + m_blockBegin;
    if (read.accepted != nullptr)
    {
        // The bytes before the first accepted one are nobody's: the whole block is scanned.
        const char* end = begin + available;
        const char* found = std::find_first_of(begin, end, read.accepted,
                                               read.accepted + std::strlen(read.accepted));
        m_skipped += static_cast<uint64_t>(found - begin);
        m_blockBegin += static_cast<uint32_t>(found - begin);
        if (found == end)
            return true;
        read.buffer[0] = *found;
        read.filled = 1;
        ++m_blockBegin;
        return true;
    }
    const uint32_t count = std::min(available, read.length - read.filled);
    std::memcpy(read.buffer + read.filled, begin, count);
    read.filled += count;
    m_blockBegin += count;
    return read.filled == read.length;
}

void CWFCReader::receiveBlock()
{
    m_blockBegin = m_blockEnd = 0;
    static_cast<void>(m_channel->receive(m_block.data(), BLOCK));
}

void CWFCReader::dropSilentPeer()
{
    WFC::trace(TCSI::eWarning, "the receiver on channel \"" + m_channelName +
                                   "\" sent nothing for " + std::to_string(SILENCE_MS) +
                                   " ms while its bytes were awaited: it is let go, so that the "
                                   "next receiver is served");
    // The disconnection that follows aborts the reads and listens for the next receiver.
    static_cast<void>(m_channel->deactivate());
}

void CWFCReader::activateChannel()
{
    TCSI_ASSERT(m_channel != nullptr);
    m_activationRefused = !m_ending && !m_channel->activate();
    if (!m_activationRefused)
        m_refusalSaid = false;
    else if (!std::exchange(m_refusalSaid, true))
        WFC::trace(TCSI::eError, "channel \"" + m_channelName +
                                     "\" refused its activation; it is asked again every " +
                                     std::to_string(RETRY_MS) + " ms until it listens");
}

void CWFCReader::abort(SRead& read)
{
    IWFCReaderCB* callback = std::exchange(read, SRead{}).callback;
    if (callback != nullptr)
        callback->onReadAborted();
}

void CWFCReader::read(char* buffer, uint32_t length, IWFCReaderCB* callback, const char* accepted)
{
    TCSI_ASSERT_TEXT(callback != nullptr, "a wireless read without a requester");
    TCSI_ASSERT_TEXT(length != 0, "a wireless read of no bytes");
    TCSI_ASSERT_TEXT(accepted == nullptr || length == 1, "a wireless read skips to one byte");
    if (m_current.callback == nullptr)
    {
        m_current = SRead{buffer, length, callback, accepted};
        post(new evWFCReadData());
    }
    else if (m_queued.callback == nullptr)
        m_queued = SRead{buffer, length, callback, accepted};
}

void CWFCReader::initialize(SYMI::CStepTokenPtr token)
{
    if (!startBehavior())
        token.get()->fail();
}

void CWFCReader::prepareTerminate(SYMI::CStepTokenPtr token)
{
    // Called on the wireless thread before the events of the channel's last disconnection are
    // taken: the channel, whose callback goes, is not asked to listen again.
    m_ending = true;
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
