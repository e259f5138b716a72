// The event that carries one message to one asynchronous receiver on the receiver's thread.
// It holds a reference to the message for as long as it lives, so a delivery that the framework
// drops (its receiver was destroyed first) does not leak the message.
//
// A burst of messages for one receiver thread waits as one queued event: a delivery posted
// while the last queued event of the same automaton is still waiting joins that event's batch
// (at most BATCH_LIMIT deliveries), in order, instead of taking a place of its own in the
// thread's bounded queue. A delivery joins through the message's own link (IMessage), so a
// burst takes one event from the pool and one wake-up of the receiver's thread, not one per
// message; only a message whose link is already in a batch (it went to several receivers)
// joins as an event of its own. The batch is built under the thread's queue lock and handed
// over whole when the head event is taken, so only the receiver's thread walks it.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/MSGI/IMessage.h"

#include <cstdint>

namespace MSGI
{

class IMsgReceiver;

class evMSGIReceive : public OMEventOf<11001>, private CDeliveryLink
{
    CMEMORYPOOL_DECLARE(evMSGIReceive)

public:
    evMSGIReceive(IMessage& message, IMsgReceiver& receiver);
    ~evMSGIReceive() override;
    evMSGIReceive(const evMSGIReceive&) = delete;
    evMSGIReceive& operator=(const evMSGIReceive&) = delete;

    // Deliveries one queued event carries at most.
    static constexpr uint32_t BATCH_LIMIT = 256;

    IMessage& getMessage() const { return *message; }
    IMsgReceiver& getReceiver() const { return *receiver; }
    uint32_t getBatchSize() const { return m_batchSize; }

    // Joins the delivery of message to receiver to the batch of last without an event, through
    // the message's own link, when last is a delivery with room and the link is free. Called
    // by the framework's queue under its lock (OMThread::joinLast), with the CJoin as item.
    struct CJoin
    {
        IMessage* message;
        IMsgReceiver* receiver;
    };
    static bool joinLink(OMEvent& last, void* join);
    // The merge function of the framework's queue: takes event into the batch of last, when
    // both are deliveries and the batch has room.
    static bool join(OMEvent& last, OMEvent& event);
    // Delivers the whole batch, in order, on the receiver's thread; each joined delivery lets
    // go of its message (and its event) on the way (the head belongs to the framework).
    void deliverBatch();

private:
    void append(CDeliveryLink& link);
    // Lets go of the chain from next on, delivering each message first when asked.
    static void drain(CDeliveryLink* next, bool deliver);

    // Only meaningful in the head of a batch.
    CDeliveryLink* m_tail = this;
    uint32_t m_batchSize = 1;
};

} // namespace MSGI
