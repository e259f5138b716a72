// The common part of every communication channel point: its flags, its callback and the order
// of operations, enforced under one re-entrant lock.
//
// A channel is activated (a callback must be set) and then waits for its peer; once connected
// one receive and one send may be pending at a time, each completing later through the
// callback. A receive or send of 0 bytes completes at once, inside the call. Losing the peer
// clears every flag and reports onDisconnected; the user activates again for the next peer.
// Every public operation and every completion runs under the lock, so the callback is called
// with it held (callbacks must not block; they post to their own statechart). The concrete
// channel supplies the do-operations and reports its completions through the notify-operations.
// A completion that finds no callback (removed while a request was out) or no request pending
// is dropped: the user that let its callback go ends, and nothing waits for it.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "io/IOPI/ICommunicationChannel.h"

#include <cstdint>

namespace IOPI
{

class ICommunicationChannelCB;

class CCommunicationChannelAbstract : public ICommunicationChannel
{
public:
    CCommunicationChannelAbstract() = default;
    ~CCommunicationChannelAbstract() override = default;

    // When active: doDeactivate, then inactive; true. Otherwise false.
    bool deactivate() override;
    // With a callback set and not active: doActivate; true when the channel now waits for its
    // peer, false when it could not (the concrete channel traced why).
    bool activate() override;
    int getKind() override { return 0; }
    bool open() override { return true; }
    bool receive(char* buffer, uint32_t length) override;
    bool setCallback(ICommunicationChannelCB* callback) override;
    bool send(const char* data, uint32_t length) override;
    bool configure(int32_t key, int32_t value) override;
    bool removeCallback(ICommunicationChannelCB* callback) override;

    bool isActive();
    bool isConnected();

protected:
    virtual void doDeactivate() = 0;
    virtual bool doActivate() = 0;
    virtual void doReceive(char* buffer, uint32_t length) = 0;
    virtual void doSend(const char* data, uint32_t length) = 0;
    virtual bool doConfigure(int32_t, int32_t) { return false; }

    // Completions of the concrete channel, each with the lock held.
    void notifyConnected();
    void notifyDisconnected();
    void notifyDataReceived(uint32_t count);
    void notifyDataSent(uint32_t count);

    CMutex& getLock() { return m_lock; }

private:
    CMutex m_lock;
    bool m_connected = false;
    bool m_active = false;
    bool m_receivePending = false;
    bool m_sendPending = false;
    ICommunicationChannelCB* m_callback = nullptr;
};

} // namespace IOPI
