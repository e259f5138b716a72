// The callback of a communication channel; called on the channel's threads, or inside the
// call for a receive of 0 bytes.
#pragma once

#include <cstdint>

namespace IOPI
{

class ICommunicationChannelCB
{
public:
    virtual ~ICommunicationChannelCB() = default;
    virtual void onConnected() = 0;
    virtual void onDisconnected() = 0;
    // count: the bytes now in the receive buffer.
    virtual void onDataReceived(uint32_t count) = 0;
    virtual void onDataSent(uint32_t count) = 0;
    virtual void onChannelClosed() = 0;
};

} // namespace IOPI
