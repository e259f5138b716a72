// The base of every typed message.
//
// A message is a serialisable object with a process-wide serial number, an intrusive atomic
// reference count and the channel and sender of its last send. Message classes are declared
// with TMessage (pool, channel, sender, receiver and creator in a few lines); this base holds
// what all of them share. A message starts with no reference: whoever sends it hands it to the
// channel, which takes and drops its own; a component that keeps one holds it in a CMsgPtr.
// Any thread; one message may be read by several receiver threads at once, so handlers treat
// it as const.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <atomic>
#include <cstdint>

namespace MSGI
{

class IMsgChannel;
class IMsgReceiver;
class IMsgReceiverList;
class IMsgSender;

class IMessage : public SERI::IComplexType
{
public:
    IMessage();
    // Destroying a message that still has references is a broken invariant.
    ~IMessage() override;
    IMessage(const IMessage&) = delete;
    IMessage& operator=(const IMessage&) = delete;

    // Calls the typed receive of the receiver of this message's class.
    virtual void dispatchTo(IMsgReceiver& receiver) const = 0;
    // The static channel of the message's class.
    virtual IMsgChannel* getChannel() = 0;
    // Frees the message: back to its class's pool, or to the general heap.
    virtual void destroyMessage();
    // Hands the message to the channel's receivers (all, or only target). Classes that keep
    // their last message or deliver per key override it. Runs under the channel mutex.
    virtual bool deliverToReceivers(IMsgReceiverList& receivers, IMsgReceiver* target);
    // What a full queue does with the message is its class's property, stated here once:
    // - keepsState: it reports a state its receivers must end up knowing (its class keeps the
    //   last one). It is never dropped; behind a full queue it replaces its waiting twin, the
    //   message of its channel with the same state key for the same receiver, so the later
    //   value wins and one place serves a whole stream of changes.
    // - isDroppable: a repeatable input that outside activity can make in floods (packets,
    //   per-file reports, trace output, repeated sensor values). Past a small allowance behind
    //   a full queue it is dropped, counted, and the burst said once.
    // - neither (requests, responses, results, commands): it waits behind a full queue for as
    //   long as it takes.
    virtual bool keepsState() const { return false; }
    virtual bool isDroppable() const { return false; }
    // Which state of its channel a state report tells (a parameter's id, a key code); the
    // class's one state by default.
    virtual int64_t getStateKey() const { return 0; }
    // Trace lines of a delivery and of a send; called only when the zone is at Info.
    virtual void traceReceive(IMsgReceiver& receiver);
    virtual void traceSend();

    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    void addRef();
    void release();
    int32_t getReferenceCount() const;

    // Records the channel the message enters and when; traces the send at Info level.
    void stampChannel(IMsgChannel& channel);
    // Delivery to one receiver, on the thread that handles it.
    void deliverTo(IMsgReceiver& receiver);

    // Microseconds since the message last entered a channel.
    int32_t getAge() const;
    uint32_t getSerialNumber() const { return m_serialNumber; }
    IMsgSender* getSender() const { return m_sender.load(std::memory_order_relaxed); }
    void setSender(IMsgSender* sender) { m_sender.store(sender, std::memory_order_relaxed); }
    int64_t getSendTime() const { return m_sendTime.load(std::memory_order_relaxed); }
    // The channel of the last send; null before the first.
    IMsgChannel* getSentChannel() const { return m_channel.load(std::memory_order_relaxed); }
    bool isPooled() const { return m_pooled; }
    // Creators of heap messages clear it, so destroyMessage frees to the heap.
    void setPooled(bool pooled) { m_pooled = pooled; }

private:
    bool m_pooled = true;
    // A kept message may be sent again while receivers of its last send still read it.
    std::atomic<IMsgChannel*> m_channel{nullptr};
    std::atomic<IMsgSender*> m_sender{nullptr};
    uint16_t m_objectId = 0;
    int32_t m_refCount = 0;
    std::atomic<int64_t> m_sendTime{0};
    uint32_t m_serialNumber = 0;
};

} // namespace MSGI
