// The event that carries one message to one asynchronous receiver on the receiver's thread.
// It holds a reference to the message for as long as it lives, so a delivery that the framework
// drops (its receiver was destroyed first) does not leak the message.
//
// A burst of messages for one receiver thread waits as one queued event: a delivery posted
// while the last queued event of the same automaton is still waiting joins that event's batch
// (at most BATCH_LIMIT deliveries), in order, instead of taking a place of its own in the
// thread's bounded queue. The batch is built under the thread's queue lock and handed over
// whole when the head event is taken, so only the receiver's thread walks it.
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
    evMSGIReceive(IMessage& message, IMsgReceiver& receiver);
    ~evMSGIReceive() override;
    evMSGIReceive(const evMSGIReceive&) = delete;
    evMSGIReceive& operator=(const evMSGIReceive&) = delete;

    // Deliveries one queued event carries at most.
    static constexpr uint32_t BATCH_LIMIT = 256;

    IMessage& getMessage() const { return *m_message; }
    IMsgReceiver& getReceiver() const { return *m_receiver; }
    // The deliveries that joined this one, in posting order.
    evMSGIReceive* getNext() const { return m_next; }
    uint32_t getBatchSize() const { return m_batchSize; }

    // The merge function of the framework's queue: takes event into the batch of last, when
    // both are deliveries and the batch has room.
    static bool join(OMEvent& last, OMEvent& event);
    // Delivers the whole batch, in order, on the receiver's thread; the joined events are
    // deleted on the way (the head belongs to the framework).
    void deliverBatch();

private:
    // Deletes the chain from next on, delivering each message first when asked.
    static void drain(evMSGIReceive* next, bool deliver);

    IMessage* m_message;
    IMsgReceiver* m_receiver;
    evMSGIReceive* m_next = nullptr;
    // Only meaningful in the head of a batch.
    evMSGIReceive* m_tail = this;
    uint32_t m_batchSize = 1;
};

} // namespace MSGI
