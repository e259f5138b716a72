// The base of every bus handler: the set of message ids it subscribed to and its registration
// at the bus.
//
// Ids 0 to 48 are message ids; a set bit 49 takes every message. The set may change on any
// thread, before or after registering, and is read by the bus thread at every delivery.
// dispatchMsg and getName stay for the concrete handler: a plain handler handles on the bus
// thread, CMsgBusClient on its own.
#pragma once

#include "runtime/MSBI/IMsgHandler.h"

#include <atomic>
#include <cstdint>

namespace MSBI
{

class CMsgHandler : public IMsgHandler
{
public:
    static constexpr int ID_COUNT = 50;
    static constexpr int ALL_MESSAGES = 49;

    CMsgHandler() = default;
    // Unsubscribes a registered handler while the bus still exists.
    ~CMsgHandler() override;
    CMsgHandler(const CMsgHandler&) = delete;
    CMsgHandler& operator=(const CMsgHandler&) = delete;

    // The id's bit, or else the all-messages bit. An id outside 0..49 is a broken invariant.
    bool acceptsId(int id) const override;
    // acceptsId of the message's id; a handler may narrow it.
    bool accepts(const IMsg& message) const override;
    // An id outside 0..49 is a broken invariant.
    void setSubscription(int id, bool on) override;

    // Registers at the bus with the priority (every handler of the machine uses 1). Without a
    // bus (before the bus subsystem is created, after it has terminated) a broken invariant.
    void registerAtMsgBus(int priority);
    void unregisterFromMsgBus();
    bool isRegistered() const { return m_registered.load(); }

private:
    std::atomic<uint64_t> m_subscriptions{0};
    std::atomic<bool> m_registered{false};
};

} // namespace MSBI
