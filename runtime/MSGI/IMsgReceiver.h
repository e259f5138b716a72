// The receiving end of one message channel.
//
// A receiver registers with its channel for its lifetime (or between registerAtChannel and
// unregisterFromChannel) and is offered every message of the channel in priority order. An
// asynchronous receiver (the default) gets each message as an event on its own thread; a
// synchronous one handles it at once on the sender's thread, under the channel mutex. Messages
// from its own sender are never offered to it. Message classes nest a typed receiver
// (TMsgReceiver) whose typed receive the component overrides.
//
// Destroy a receiver on its own thread: the events still queued for it are dropped with it.
#pragma once

#include "runtime/MSGI/IMsgReceiverThread.h"

#include <atomic>

namespace MSGI
{

class IMessage;
class IMsgChannel;
class IMsgSender;

class IMsgReceiver : public virtual IMsgReceiverThread
{
public:
    // Registers at the channel when one is given. typedFor is given only by the typed receiver
    // of a message class (TMsgReceiver), as the class's channel: the message then reaches its
    // typed receive without a search of the receiver's class.
    explicit IMsgReceiver(IMsgChannel* channel, const IMsgChannel* typedFor = nullptr);
    ~IMsgReceiver() override;

    // The generic entry, on the handling thread: the message calls the typed receive.
    virtual void receive(IMessage& message);
    // On the sending thread, under the channel's delivery: a message that is not droppable could
    // not be queued for this receiver (its thread's queue and the late list behind it are full,
    // or the thread stops). A receiver whose sender waits for an answer gives it here; it must
    // touch nothing of its own thread's state.
    virtual void onRefused(IMessage& /*message*/) {}

    // Offered a message by the channel: false for a message from the own sender; otherwise
    // handles it at once (synchronous) or queues it to the own thread, and true.
    bool accept(IMessage& message);

    void setOwnSender(IMsgSender* sender) { m_ownSender.store(sender, std::memory_order_relaxed); }
    void setSynchronous(bool synchronous)
    {
        m_synchronous.store(synchronous, std::memory_order_relaxed);
    }
    bool isSynchronous() const { return m_synchronous.load(std::memory_order_relaxed); }
    // The value to pass as target of an addressed send.
    IMsgReceiver* getAddress() { return this; }
    // The delivery priority, read by the channel without touching the virtual base (see
    // m_home).
    uint32_t getPriority() const { return m_home->getPriority(); }
    IMsgChannel* getChannel() const { return m_channel; }
    // The channel of the message class whose typed receiver this is (see the constructor), or
    // null.
    const IMsgChannel* getTypedFor() const { return m_typedFor; }

    // Registration with the channel given at construction; both may be repeated.
    void registerAtChannel();
    void unregisterFromChannel();

private:
    std::atomic<IMsgSender*> m_ownSender{nullptr};
    std::atomic<bool> m_synchronous{false};
    // The thread binding, taken before the receiver registers: a receiver made while its message
    // class is in flight can be offered a message by another thread while the constructors of
    // the classes derived from it still run, and reaching the virtual base through the object
    // would read what those constructors are writing.
    IMsgReceiverThread* const m_home;
    IMsgChannel* m_channel;
    const IMsgChannel* const m_typedFor;
};

} // namespace MSGI
