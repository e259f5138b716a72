// The wireless foot control's reader: turns the commands' read requests into receives on the
// radio receiver's channel, with room for one more request waiting (a third is dropped).
//
//     ROOT
//       disconnected (default)   (entry: activate the channel, so that it serves a peer)
//                                ChannelConnected -> Reader
//       Reader                   ResetChannel (the channel closed): abort the current read,
//                                deactivate and activate the channel -> Reader again
//                                ChannelDisconnected: abort both reads -> disconnected
//                                PrepareTerminate -> terminationPrepared
//         idle (default)         (entry: the queued read becomes current; a current read starts)
//                                ReadData: channel receive -> reading
//         reading                DataReceived: the requester's onReadDone -> idle
//                                ReadData -> reading again (no receive)
//       terminationPrepared
//
// A channel that refuses its activation (a busy port: another program, a second machine on the
// same PC) leaves the link passive with an error trace naming the channel. Made by the
// controller on the wireless foot control's thread, where every event is taken and every
// requester is told; the channel's notifications arrive as events through CChannelCB.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>
#include <string>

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
    explicit CWFCReader(OMThread* thread);
    ~CWFCReader() override;

    // A null callback or a length of 0: broken invariant. The buffer is the reader's until the
    // requester is told.
    void read(char* buffer, uint32_t length, IWFCReaderCB* callback);
    // The channel and its name (for the traces).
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

private:
    struct SRead
    {
        char* buffer = nullptr;
        uint32_t length = 0;
        IWFCReaderCB* callback = nullptr;
    };

    void post(OMEvent* event);
    void activateChannel();
    // Tells the requester of the read that it ended without data and forgets it.
    static void abort(SRead& read);

    IOPI::ICommunicationChannel* m_channel = nullptr;
    std::string m_channelName;
    SRead m_current;
    SRead m_queued;
};

} // namespace WFC
