// The message bus: a statechart on the bus thread (the "MSB" manager's thread) that offers each
// bus message to the registered handlers that accept it.
//
// sendMsg only posts the message to the bus thread. Handlers stand in one list ordered by
// descending priority; a newcomer goes ahead of those of its own priority, so with the
// machine's single priority the most recently registered handler is offered a message first
// and the bridge to the typed channels, registered when the bus is built, last.
//
// The list is guarded by the bus's recursive mutex, held for a whole delivery: a subscription
// from another thread waits until the message has been offered to everybody, and no handler is
// offered a message after its unsubscription has returned. The walk goes over a snapshot of the
// list, so a handler may subscribe or unsubscribe handlers (itself included) from inside its
// handle operation on the bus thread: one that left during the walk is skipped, one that joined
// gets the next message.
//
// Messages that arrive before the bus is initialised are held in order and delivered when it
// enters Idle, ahead of everything posted later. A message the bus thread's queue has no room
// for is counted and let go, the first of a burst said on the error output and the boot log;
// the machine goes on.
#pragma once

#include "platform/oxf/OMOSMutex.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSBI/IMsgBus.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class OMLeafState;
class OMThread;

namespace MSBI
{
class IMsg;
class IMsgHandler;
} // namespace MSBI

namespace MSB
{

class CBus2Channel;

class CMsgBus : public OMReactive, public MSBI::IMsgBus
{
public:
    // Builds the bus on the thread, then the bridge, which subscribes first. Runs on that thread
    // (the bridge's receivers belong to the constructing thread).
    explicit CMsgBus(OMThread* thread);
    // Deletes the bridge (it unsubscribes), drops the handlers without telling them and
    // releases the messages still held.
    ~CMsgBus() override;

    void sendMsg(MSBI::IMsg* message) override;
    void subscribeMsgHandler(MSBI::IMsgHandler* handler, int priority) override;
    void unsubscribeMsgHandler(MSBI::IMsgHandler* handler) override;

    // The handlers in delivery order. Any thread.
    std::vector<MSBI::IMsgHandler*> getHandlers() const;
    // Messages held until the bus is initialised.
    uint32_t getHeldCount() const;
    // Messages the bus thread's queue refused since the bus was made.
    uint32_t getRefusedCount() const { return m_refused.load(); }
    CBus2Channel& getBridge() { return *m_bridge; }

protected:
    // Holds the messages that arrive before Idle; the rest goes to the states.
    bool takeEvent(OMEvent& event) override;

private:
    struct SEntry
    {
        int32_t priority;
        MSBI::IMsgHandler* handler;
        // Tells an entry from a later one of the same handler.
        uint32_t serial;
    };

    void deliver(MSBI::IMsg& message);
    void deliverHeld();
    bool isStillSubscribed(const SEntry& entry) const;

    mutable OMOSMutex m_mutex;
    std::unique_ptr<CBus2Channel> m_bridge;
    std::list<SEntry> m_handlers;
    uint32_t m_nextSerial = 1;
    // Changes with every change of the list, so a walk only checks entries when it must.
    uint32_t m_listVersion = 0;
    std::vector<SEntry> m_walk;
    std::vector<MSBI::IMsg*> m_held;
    OMLeafState* m_idle = nullptr;
    std::atomic<uint32_t> m_refused{0};
    // A refusal of this burst has been said; the bus clears it when its queue has emptied.
    std::atomic<bool> m_refusalSaid{false};
};

} // namespace MSB
