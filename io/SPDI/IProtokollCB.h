// The client's callback of a serial-protocol channel: the protocol could not connect, a message
// arrived on the channel, the client's message was sent. Called on the protocol's thread;
// implementations only post an event to their own statechart.
#pragma once

namespace SPDI
{

class IProtokollCB
{
public:
    virtual ~IProtokollCB() = default;
    virtual void onConnectionFailed() = 0;
    // No client needs it.
    virtual void onIdle() {}
    virtual void onReceived() = 0;
    virtual void onSent() = 0;
};

} // namespace SPDI
