// The wireless foot control's writer: turns the commands' write requests into sends on the
// radio receiver's channel, one at a time.
//
//     ROOT
//       disconnected (default)   ChannelConnected -> Writer
//                                ChannelWrite: the write is dropped (nobody can take it)
//       Writer                   ChannelDisconnected: the pending write is dropped -> disconnected
//                                PrepareTerminate -> terminationPrepared
//         idle (default)         ChannelWrite: channel send -> writing
//         writing                ChannelSent: the requester's onWriteDone -> idle
//                                ChannelWrite -> writing again (not sent)
//       terminationPrepared
//
// Made by the controller on the wireless foot control's thread, where every event is taken; the
// channel's notifications arrive as events through CChannelCB.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>

namespace IOPI
{
class ICommunicationChannel;
}

namespace WFC
{

class IWFCWriterCB;
class evWFCChannelSent;

class CWFCWriter : public OMReactive
{
public:
    explicit CWFCWriter(OMThread* thread);
    ~CWFCWriter() override;

    // A write while one is pending, or a null callback: broken invariant. The buffer stays the
    // caller's until onWriteDone.
    void write(const char* buffer, uint32_t length, IWFCWriterCB* callback);
    void setChannel(IOPI::ICommunicationChannel* channel) { m_channel = channel; }
    bool resolveRelations() { return true; }
    // Starts the statechart; a refusal fails the token.
    void initialize(SYMI::CStepTokenPtr token);
    void prepareTerminate(SYMI::CStepTokenPtr token);

    // The channel's notifications, from any thread.
    void onChannelConnected();
    void onChannelDisconnected();
    void onChannelSent();
    void onChannelClosed() {}

private:
    void post(OMEvent* event);

    IOPI::ICommunicationChannel* m_channel = nullptr;
    IWFCWriterCB* m_pendingCallback = nullptr;
    evWFCChannelSent* m_sentEvent;
};

} // namespace WFC
