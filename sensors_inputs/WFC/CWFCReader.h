// The wireless foot control's reader: turns the commands' read requests into receives on the
// radio receiver's channel, with room for one more request waiting (a third is dropped).
//
//     ROOT
//       disconnected (default)   (entry: activate the channel, so that it serves a peer)
//                                ChannelConnected -> Reader
//                                after RETRY_MS, the activation refused: -> disconnected again
//       Reader                   ResetChannel (the channel closed): abort the current read,
//                                deactivate and activate the channel -> Reader again
//                                ChannelDisconnected: abort both reads -> disconnected
//                                PrepareTerminate -> terminationPrepared
//         idle (default)         (entry: the queued read becomes current; a current read starts)
//                                ReadData: fetch (from the block, else channel receive) -> reading
//         reading                DataReceived: the read complete, the requester's onReadDone
//                                -> idle; else receive more -> reading again
//                                ReadData -> reading again (no receive)
//                                after SILENCE_MS: the peer is let go (channel deactivated)
//       terminationPrepared
//
// The channel serves one peer at a time, so a peer that sends nothing while the machine waits
// for its bytes (one that never answers the handshake, or one that stays connected and idle)
// would keep every other receiver out: after SILENCE_MS without a byte it is let go, which makes
// the channel listen for the next one.
//
// Where the channel can deliver what has arrived (RECEIVE_WHAT_ARRIVED), the reader receives in
// blocks of BLOCK bytes and serves the requests from its block, so a burst costs one receive
// per block rather than one per byte; a one-byte read that waits for certain bytes (the
// distribution byte) skips the others a block at a time and ends empty when a block held none.
// A channel that cannot is asked for exactly the bytes of each request.
//
// A channel that refuses its activation (a busy port: another program, a second machine on the
// same PC) is asked again every RETRY_MS until it listens; the first refusal of a row is said in
// an error trace naming the channel. Once the reader is asked to terminate, the channel is not
// activated any more. Made by the
// controller on the wireless foot control's thread, where every event is taken and every
// requester is told; the channel's notifications arrive as events through CChannelCB.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace IOPI
{
class ICommunicationChannel;
}

namespace WFC
{

class IWFCReaderCB;

class CWFCReader : public OMReactive
{
public:
    // A peer that sends nothing this long while bytes are awaited is let go.
    static constexpr uint32_t SILENCE_MS = 5000;
    // Bytes received at once where the channel delivers what has arrived.
    static constexpr uint32_t BLOCK = 4096;
    // A channel that refused its activation is asked again this much later.
    static constexpr uint32_t RETRY_MS = 1000;

    explicit CWFCReader(OMThread* thread);
    ~CWFCReader() override;

    // A null callback or a length of 0: broken invariant. The buffer is the reader's until the
    // requester is told. With accepted (a one-byte read only), bytes not in it are skipped where
    // the reader receives in blocks: the read ends with the first accepted byte, or with 0 bytes
    // once a block held none.
    void read(char* buffer, uint32_t length, IWFCReaderCB* callback,
              const char* accepted = nullptr);
    // The channel and its name (for the traces); asks the channel to deliver what has arrived.
    void setChannel(IOPI::ICommunicationChannel* channel, std::string name);
    bool resolveRelations() { return true; }
    // Starts the statechart (which activates the channel); a refusal to start fails the token.
    void initialize(SYMI::CStepTokenPtr token);
    void prepareTerminate(SYMI::CStepTokenPtr token);

    // The channel's notifications, from any thread.
    void onChannelConnected();
    void onChannelDisconnected();
    void processChannelReceived(int received);
    void onChannelClosed();

    // Whether the reader receives in blocks (the channel delivers what has arrived).
    bool readsBlocks() const { return m_blocks; }
    // Bytes skipped while waiting for accepted bytes, since the start.
    uint64_t getSkippedBytes() const { return m_skipped; }

private:
    struct SRead
    {
        char* buffer = nullptr;
        uint32_t length = 0;
        IWFCReaderCB* callback = nullptr;
        const char* accepted = nullptr;
        uint32_t filled = 0;
    };

    // The count of the data-received event the reader posts itself for a read that ended on
    // what its block held.
    static constexpr int32_t SERVED = -1;

    void post(OMEvent* event);
    // Asks the channel to listen for a peer (not once terminating); a refusal is remembered for
    // the retry and said when it is the first of a row.
    void activateChannel();
    // The current read is served from the block, or the channel is asked for bytes.
    void fetch();
    // Moves bytes of the block into the current read; true when it is complete.
    bool take();
    void receiveBlock();
    void dropSilentPeer();
    // Tells the requester of the read that it ended without data and forgets it.
    static void abort(SRead& read);

    IOPI::ICommunicationChannel* m_channel = nullptr;
    std::string m_channelName;
    SRead m_current;
    SRead m_queued;
    // The channel refused the last activation; the refusal was said.
    bool m_activationRefused = false;
    bool m_refusalSaid = false;
    // Asked to terminate: the channel is left as it is.
    bool m_ending = false;
    bool m_blocks = false;
    std::vector<char> m_block;
    uint32_t m_blockBegin = 0;
    uint32_t m_blockEnd = 0;
    uint64_t m_skipped = 0;
};

} // namespace WFC
