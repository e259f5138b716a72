// The event that carries messages to asynchronous receivers on the receivers' thread. It holds a
// reference to each message it carries for as long as it lives, so a delivery that the framework
// drops (its receiver was destroyed first) does not leak the message.
//
// A burst of messages for one receiver thread waits as one queued event: a delivery posted
// while the last queued event of the same automaton is still waiting joins that event's batch
// (at most BATCH_LIMIT deliveries), in order, instead of taking a place of its own in the
// thread's bounded queue. An event has room for SLOTS deliveries; a delivery joins a free slot
// of the batch's last event without an event of its own (joinDelivery), and only when that one
// is full does it come with an event of its own, chained behind it (join). The batch is built
// under the thread's queue lock and handed over whole when the head event is taken, so only
// the receiver's thread walks it.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>

namespace MSGI
{

class IMessage;
class IMsgReceiver;

class evMSGIReceive : public OMEventOf<11001>
{
    CMEMORYPOOL_DECLARE(evMSGIReceive)

public:
    // One message for one receiver.
    struct CDelivery
    {
        IMessage* message;
        IMsgReceiver* receiver;
    };

    evMSGIReceive(IMessage& message, IMsgReceiver& receiver);
    ~evMSGIReceive() override;
    evMSGIReceive(const evMSGIReceive&) = delete;
    evMSGIReceive& operator=(const evMSGIReceive&) = delete;

    // Deliveries one queued event carries at most.
    static constexpr uint32_t BATCH_LIMIT = 256;
    // Deliveries one event holds itself (its own and those that joined it without an event).
    static constexpr uint32_t SLOTS = 5;

    // Whether the event was queued behind a full queue (IMsgReceiverThread counts those).
    bool isLate() const { return m_late; }
    void setLate() { m_late = true; }

    // The delivery the event was made for.
    IMessage& getMessage() const { return *m_slots[0].message; }
    IMsgReceiver& getReceiver() const { return *m_slots[0].receiver; }
    // The next event of the batch, in posting order.
    evMSGIReceive* getNext() const { return m_next; }
    // Deliveries of the whole batch (only meaningful in its head).
    uint32_t getBatchSize() const { return m_batchSize; }
    // Deliveries this event holds itself.
    uint32_t getSlotCount() const { return m_used; }

    // Join functions of the framework's queue (OMThread::joinLast): takes the delivery
    // (a CDelivery) into a free slot of the batch of last, when last is a delivery and the
    // batch has room; the message gains a reference then.
    static bool joinDelivery(OMEvent& last, void* delivery);
    // The merge function of the framework's queue: takes event into the batch of last, when
    // both are deliveries and the batch has room.
    static bool join(OMEvent& last, OMEvent& event);
    // A state report for a receiver, offered to the waiting batches (OMThread::joinLate).
    // replaced is the twin it took the place of: the caller releases it outside the queue's
    // lock.
    struct CReplacement
    {
        IMessage* message;
        IMsgReceiver* receiver;
        IMessage* replaced = nullptr;
    };
    // Join function: puts the state (a CReplacement) in place of its twin in the batch of last,
    // the delivery of a message of the same channel and state key to the same receiver; the
    // message gains a reference then.
    static bool replaceTwin(OMEvent& last, void* replacement);
    // Delivers the whole batch, in order, on the receiver's thread; the chained events are
    // deleted on the way (the head belongs to the framework).
    void deliverBatch();

private:
    // Delivers the event's own slots, in order.
    void deliverSlots();
    // Releases the messages of the event's own slots.
    void releaseSlots();
    // Deletes the chain from next on, delivering each event's slots first when asked.
    static void drain(evMSGIReceive* next, bool deliver);

    // What a lone delivery reads, its first slot included, lies within the event's first line
    // (the block's in-use flag just ahead of it): the event is made on one processor and taken on
    // another, and every line of it moves between them.
    uint32_t m_used = 1;
    // Only meaningful in the head of a batch.
    uint32_t m_batchSize = 1;
    evMSGIReceive* m_next = nullptr;
    evMSGIReceive* m_tail = this;
    bool m_late = false;
    CDelivery m_slots[SLOTS];
};

} // namespace MSGI
