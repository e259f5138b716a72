/*
 * Builds, delivers and tears down batches of message deliveries carried by chained events. The
 * static join functions change a waiting batch through its head, whose tail pointer and batch size
 * describe the whole chain. Each used slot owns one message reference, which the event's
 * destructor gives back; delivering a slot releases nothing.
 */
#include "runtime/MSGI/evMSGIReceive.h"

#include "runtime/MSGI/IMessage.h"

#include <utility>

namespace MSGI
{

CMEMORYPOOL_DEFINE(evMSGIReceive, 50000)

evMSGIReceive::evMSGIReceive(IMessage& message, IMsgReceiver& receiver)
{
    m_slots[0] = CDelivery{&message, &receiver};
    message.addRef();
}

// A batch the framework drops (its automaton went first) releases every message it holds.
evMSGIReceive::~evMSGIReceive()
{
    releaseSlots();
    drain(std::exchange(m_next, nullptr), false);
}

void evMSGIReceive::deliverSlots()
{
    for (uint32_t i = 0; i < m_used; ++i)
        m_slots[i].message->deliverTo(*m_slots[i].receiver);
}

void evMSGIReceive::releaseSlots()
{
    for (uint32_t i = 0; i < m_used; ++i)
        m_slots[i].message->release();
    m_used = 0;
}

void evMSGIReceive::drain(evMSGIReceive* next, bool deliver)
{
    while (next != nullptr)
    {
        // Unlinking comes first: the destructor drains whatever still hangs on m_next, so deleting
        // a linked event would also delete the events this loop has yet to visit.
        evMSGIReceive* after = std::exchange(next->m_next, nullptr);
        if (deliver)
            next->deliverSlots();
        delete next;
        next = after;
    }
}

bool evMSGIReceive::joinDelivery(OMEvent& last, void* delivery)
{
    if (last.getId() != Id)
        return false;
    auto& head = static_cast<evMSGIReceive&>(last);
    evMSGIReceive& tail = *head.m_tail;
    // With five slots, the sixth delivery is refused here even though the batch limit is far off;
    // it then needs an event of its own, passed to join.
    if (head.m_batchSize >= BATCH_LIMIT || tail.m_used >= SLOTS)
        return false;
    const CDelivery& joined = *static_cast<const CDelivery*>(delivery);
    joined.message->addRef();
    tail.m_slots[tail.m_used++] = joined;
    ++head.m_batchSize;
    return true;
}

bool evMSGIReceive::join(OMEvent& last, OMEvent& event)
{
    if (last.getId() != Id || event.getId() != Id)
        return false;
    auto& head = static_cast<evMSGIReceive&>(last);
    auto& joined = static_cast<evMSGIReceive&>(event);
    // A batch of 254 takes an event with two used slots (256) but refuses one with three (257).
    if (head.m_batchSize + joined.m_used > BATCH_LIMIT)
        return false;
    // The joined event must not head a chain itself: only its own slots are counted, and it
    // becomes the tail.
    head.m_tail->m_next = &joined;
    head.m_tail = &joined;
    head.m_batchSize += joined.m_used;
    return true;
}

bool evMSGIReceive::replaceTwin(OMEvent& last, void* replacement)
{
    if (last.getId() != Id)
        return false;
    auto& state = *static_cast<CReplacement*>(replacement);
    IMsgChannel* const channel = state.message->getChannel();
    const int64_t key = state.message->getStateKey();
    for (auto* event = &static_cast<evMSGIReceive&>(last); event != nullptr; event = event->m_next)
    {
        for (uint32_t i = 0; i < event->m_used; ++i)
        {
            CDelivery& slot = event->m_slots[i];
            if (slot.receiver != state.receiver || !slot.message->keepsState() ||
                slot.message->getChannel() != channel || slot.message->getStateKey() != key)
                continue;
            state.message->addRef();
            // The new message keeps the old one's place in the delivery order. The old message's
            // reference passes to the caller through replaced, so it is not released here.
            state.replaced = std::exchange(slot.message, state.message);
            return true;
        }
    }
    return false;
}

void evMSGIReceive::deliverBatch()
{
    // The head's own slots are older than those of the chained events, so they go first.
    deliverSlots();
    drain(std::exchange(m_next, nullptr), true);
}

} // namespace MSGI
