// A byte channel to a peer. activate opens it for a peer (a callback must be set), deactivate
// closes it. One receive and one send may be pending at a time.
#pragma once

#include "io/IOPI/IIOPoint.h"

#include <cstdint>

namespace IOPI
{

class ICommunicationChannelCB;

class ICommunicationChannel : public IIOPoint
{
public:
    static ICommunicationChannel* castFrom(IIOPoint* point);

    // configure(RECEIVE_WHAT_ARRIVED, 1): a receive completes as soon as bytes have arrived,
    // with those (at most its length), rather than once all of its length has; 0 takes that
    // back. A channel that cannot do it refuses the setting.
    static constexpr int32_t RECEIVE_WHAT_ARRIVED = 1;

    // Asks for exactly length bytes (see RECEIVE_WHAT_ARRIVED); onDataReceived later (at once
    // for 0 bytes). False while not connected or while a receive is pending.
    virtual bool receive(char* buffer, uint32_t length) = 0;
    // The one callback; false when one is set already; null is a broken invariant.
    virtual bool setCallback(ICommunicationChannelCB* callback) = 0;
    // Sends exactly length bytes; onDataSent later. False while not connected or sending.
    virtual bool send(const char* data, uint32_t length) = 0;
    // Refused while the channel is active.
    virtual bool configure(int32_t key, int32_t value) = 0;
    // The user tells the channel that the peer now connected completed the user's handshake: a
    // channel that serves one peer at a time keeps such a peer against newcomers.
    virtual void notePeerEstablished() {}
    // Clears the callback when it is the one set; null is a broken invariant.
    virtual bool removeCallback(ICommunicationChannelCB* callback) = 0;
};

} // namespace IOPI
