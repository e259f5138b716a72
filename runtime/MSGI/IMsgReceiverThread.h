// The thread a message receiver belongs to, and the small reactive object that brings messages
// onto it.
//
// A receiver is bound to the framework thread that constructs it; its delivery priority is that
// thread's priority as the thread directory reports it, fixed at construction. Asynchronous
// delivery posts an evMSGIReceive to the automaton, a stateless reactive object on the
// receiver's thread whose take-event hook hands the message to the receiver there; deliveries
// posted while the automaton's last event still waits join it, so a burst takes one place in
// the thread's bounded queue (evMSGIReceive). It is the
// virtual base of every receiver, so a component that receives several message classes has one
// thread binding and one automaton for all of them.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "serialisation/TCSI/CDropCounter.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class OMThread;

namespace MSGI
{

class IMessage;
class IMsgReceiver;

class IMsgReceiverThread
{
public:
    class CAutomaton : public OMReactive
    {
    public:
        CAutomaton(OMThread* thread, const IMsgReceiverThread& owner);
        ~CAutomaton() override;

        // Events of one automaton that may wait behind a full queue with droppable messages.
        static constexpr uint32_t LATE_LIMIT = 64;

        // Queues the message for the receiver on the automaton's thread. A full event queue
        // never ends the machine, and what it does is the message class's property
        // (IMessage::keepsState, isDroppable): a state replaces its twin waiting behind the
        // queue or waits there itself, a message that is not droppable waits there, and a
        // droppable one waits while fewer than LATE_LIMIT events of the automaton wait so.
        // Beyond that, or when the thread's late list is full too, the message is dropped,
        // counted, and the burst said once, naming the thread, the receiver and the count.
        void postMessage(IMessage& message, IMsgReceiver& receiver);
        // Messages the full queue made the automaton drop.
        uint64_t getDroppedCount() const { return m_dropped.getTotal(); }

    protected:
        bool takeEvent(OMEvent& event) override;

    private:
        void noteQueued();

        const IMsgReceiverThread& m_owner;
        TCSI::CDropCounter m_dropped;
        std::atomic<uint32_t> m_late{0};
    };

    // Binds to the calling thread; no framework thread there, or the framework's main thread,
    // is a broken invariant.
    IMsgReceiverThread();
    virtual ~IMsgReceiverThread();
    IMsgReceiverThread(const IMsgReceiverThread&) = delete;
    IMsgReceiverThread& operator=(const IMsgReceiverThread&) = delete;

    void post(IMessage& message, IMsgReceiver& receiver);
    // Moves the automaton to another thread; the delivery priority stays.
    void setThread(OMThread* thread);

    OMThread* getThread() const { return m_thread.load(std::memory_order_relaxed); }
    uint32_t getPriority() const { return m_priority; }
    // Messages dropped for this receiver because its thread's queue was full.
    uint64_t getDroppedCount() const { return m_automaton->getDroppedCount(); }
    // The concrete receiver class's name, made on first request (traces only).
    const std::string& getName() const;

private:
    mutable std::once_flag m_nameOnce;
    mutable std::string m_name;
    std::atomic<OMThread*> m_thread{nullptr};
    uint32_t m_priority = 0;
    std::unique_ptr<CAutomaton> m_automaton;
};

} // namespace MSGI
