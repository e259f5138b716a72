#include "runtime/MSGI/evMSGIReceive.h"

#include <utility>

namespace MSGI
{

CMEMORYPOOL_DEFINE(evMSGIReceive, 50000)

evMSGIReceive::evMSGIReceive(IMessage& message, IMsgReceiver& receiver)
    : CDeliveryLink{&message, &receiver, nullptr}
{
    message.addRef();
}

// A batch the framework drops (its automaton went first) releases every message it holds.
evMSGIReceive::~evMSGIReceive()
{
    message->release();
    drain(std::exchange(next, nullptr), false);
}

void evMSGIReceive::drain(CDeliveryLink* link, bool deliver)
{
    while (link != nullptr)
    {
        // Read before the link is given back: a sender may take it again at once.
        CDeliveryLink* after = std::exchange(link->next, nullptr);
        IMessage* message = link->message;
        if (deliver)
            message->deliverTo(*link->receiver);
        if (link == &message->m_batchLink)
        {
            message->m_batchLinkTaken.store(false, std::memory_order_release);
            message->release();
        }
        else
        {
            delete static_cast<evMSGIReceive*>(link);
        }
        link = after;
    }
}

void evMSGIReceive::append(CDeliveryLink& link)
{
    m_tail->next = &link;
    m_tail = &link;
    ++m_batchSize;
}

bool evMSGIReceive::joinLink(OMEvent& last, void* join)
{
    if (last.getId() != Id)
        return false;
    auto& head = static_cast<evMSGIReceive&>(last);
    if (head.m_batchSize >= BATCH_LIMIT)
        return false;
    const CJoin& delivery = *static_cast<const CJoin*>(join);
    IMessage& message = *delivery.message;
    // Acquires the link from the receiver thread that gave it back last.
    if (message.m_batchLinkTaken.exchange(true, std::memory_order_acquire))
        return false;
    // The batch's reference, taken before the receiver's thread can see the link.
    message.addRef();
    message.m_batchLink = CDeliveryLink{&message, delivery.receiver, nullptr};
    head.append(message.m_batchLink);
    return true;
}

bool evMSGIReceive::join(OMEvent& last, OMEvent& event)
{
    if (last.getId() != Id || event.getId() != Id)
        return false;
    auto& head = static_cast<evMSGIReceive&>(last);
    if (head.m_batchSize >= BATCH_LIMIT)
        return false;
    head.append(static_cast<evMSGIReceive&>(event));
    return true;
}

void evMSGIReceive::deliverBatch()
{
    message->deliverTo(*receiver);
    drain(std::exchange(next, nullptr), true);
}

} // namespace MSGI
