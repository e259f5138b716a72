// A bus handler that handles its messages on its own thread: a statechart with one state,
// Listening. On the bus thread dispatchMsg takes a reference to the message and posts it to the
// client as an evDispatchMsg; on the client's thread processMsg calls the typed handle
// operation and drops the reference. Derived clients implement getName and override the handle
// operations they need; they receive their messages in bus order, interleaved with their other
// events.
//
// When the client's event queue is full the message is not delivered to it (the bus goes on
// with the other handlers): the refusal is counted and handed to the queue-full hook, which
// the exception manager installs to raise its abort exception ("EventQueue is Full!" and the
// client's name).
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSBI/CMsgHandler.h"

#include <cstdint>

class OMThread;

namespace MSBI
{

// Carries one reference to a bus message to a client's thread; dropping the event drops it.
class evDispatchMsg : public OMEventOf<10001>
{
    CSMALLOBJECTPOOL_DECLARE(evDispatchMsg)

public:
    // Takes over one reference the caller holds.
    explicit evDispatchMsg(IMsg* message) : m_message(message) {}
    ~evDispatchMsg() override;

    IMsg* getMessage() const { return m_message; }

private:
    IMsg* m_message;
};

class CMsgBusClient : public OMReactive, public CMsgHandler
{
public:
    // What the hook is told: the text and the refusing client's name.
    using QueueFullHook = void (*)(const char* text, const char* clientName);
    static constexpr const char* QUEUE_FULL_TEXT = "EventQueue is Full!";

    explicit CMsgBusClient(OMThread* thread);
    ~CMsgBusClient() override;

    // Starting on the framework's main thread is a broken invariant.
    bool startBehavior() override;

    // On the bus thread: queues the message for the client's thread.
    void dispatchMsg(IMsg& message) override;

    // Installs the hook told of every refused message (null: none). Any thread. The hook runs
    // on the bus thread while the bus holds its lock: it may post (sendMsg), never wait for
    // the bus thread.
    static void setQueueFullHook(QueueFullHook hook);
    // Messages refused by full client queues since the start of the process.
    static uint32_t getRefusedCount();

protected:
    // For a client that draws its own chart: no state is made here; the client hands its
    // listening state to takeDispatches.
    struct COwnChart
    {
    };
    CMsgBusClient(OMThread* thread, COwnChart);
    // Lets the state take the dispatch events (processMsg).
    void takeDispatches(OMState& listening);

    // On the client's thread: the typed handle operation of the message.
    virtual void processMsg(IMsg& message);
};

} // namespace MSBI
